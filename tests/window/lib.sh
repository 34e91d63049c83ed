# Shared by the window tests: a virtual X server and a program's window.
# Sourced; sets work, xvfb and DISPLAY, and gives find_window and pixel.

work=$(mktemp -d)
display=${VESKA_TEST_DISPLAY:-:$((100 + RANDOM % 800))}
export DISPLAY=$display SDL_AUDIODRIVER=dummy
# The server that answers must be ours: a server of the same number that is
# still going away (the last test's) is waited for.
for _ in $(seq 5); do
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.2
  kill -0 $xvfb 2>/dev/null && break
  sleep 1
done

# find_window TITLE [PID]: sets win to the id of the program's window (of
# process PID when given).
find_window() {
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --all ${2:+--pid "$2"} --name "^$1( |\$)" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || return 1
}

# pixel X Y: the colour at (X, Y) of the window as #RRGGBB.
pixel() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
