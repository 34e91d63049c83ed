#!/usr/bin/env bash
# VESKA2 in a real window under Xvfb: the desktop and the window appear at
# their places, a click opens a cell, closing the window writes the file.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cd "$work"
"$bin" 2>"$work/game.log" &
game=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^VESKA2$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; cat "$work/game.log"; exit 1; }
xdotool windowmove --sync "$win" 0 0 >/dev/null 2>&1 || true
sleep 1
[ -f VESKA.CFG ] && [ "$(stat -c %s VESKA.CFG)" = 0 ] || { echo "VESKA.CFG not created empty"; exit 1; }

# The window's picture origin on the root window.
eval "$(xdotool getwindowgeometry --shell "$win")"
ox=$X; oy=$Y
pixel() {  # screen pixel (x, y) of the game picture as #rrggbb
  import -window root -crop "1x1+$((ox + $1))+$((oy + $2))" -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
want() {
  local got; got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || { echo "pixel $1,$2: $got, want $3"; exit 1; }
}
want 10 10 '#008200'     # the desktop, colour 2
want 380 122 '#000082'   # the title bar, colour 4
want 252 210 '#C2C2C2'   # a covered cell's face, colour 9
want 249 206 '#FFFFFF'   # its light bevel

# A click on the top-left cell opens it: its face becomes the open look.
xdotool mousemove --window "$win" 256 212 click 1
sleep 0.5
xdotool mousemove --window "$win" 600 400
sleep 0.5
got=$(pixel 250 206)
[ "$got" != '#FFFFFF' ] || { echo "the cell did not open"; exit 1; }
# The pointer is drawn where xdotool put it: its black tip.
xdotool mousemove --window "$win" 100 100
sleep 0.5
want 100 100 '#000000'
want 101 102 '#FFFFFF'

# The operating system's request to end (here SIGTERM; closing the window
# arrives the same way) saves the settings file like the close button.
kill -TERM $game
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
status=0; wait $game || status=$?
[ "$status" = 0 ] || { echo "exit status $status"; cat "$work/game.log"; exit 1; }
[ "$(stat -c %s VESKA.CFG)" = 71 ] || { echo "VESKA.CFG not written"; exit 1; }
# Ctrl+C in the terminal does the same.
rm -f VESKA.CFG
# A background job of a script starts with SIGINT ignored; a terminal's
# Ctrl+C reaches a program that has it at its default.
env --default-signal=INT "$bin" 2>>"$work/game.log" &
game=$!
for _ in $(seq 100); do [ -f VESKA.CFG ] && break; sleep 0.05; done
sleep 0.5
kill -INT $game
status=0; wait $game || status=$?
[ "$status" = 0 ] || { echo "exit status $status after SIGINT"; cat "$work/game.log"; exit 1; }
[ "$(stat -c %s VESKA.CFG)" = 71 ] || { echo "VESKA.CFG not written after SIGINT"; exit 1; }
echo "window test passed"
