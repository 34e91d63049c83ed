#!/usr/bin/env bash
# TIRMOL in a real window under Xvfb: the worm runs in 4:3 with the border
# colour around it, Shift alone does not end it, a key does.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
demo=""
trap 'kill $demo $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

"$bin" 2>"$work/demo.log" &
demo=$!
find_window TIRMOL || { echo "no window"; cat "$work/demo.log"; exit 1; }
xdotool windowsize --sync "$win" 800 480 >/dev/null 2>&1 || true
sleep 1.5
# Colour 128 is (14, 14, 28): #39397: the border on the left margin of the
# 640x480 picture in an 800x480 window, and the background inside it.
[ "$(pixel 20 240)" = '#393971' ] || { echo "border: $(pixel 20 240)"; exit 1; }
[ "$(pixel 100 10)" = '#393971' ] || { echo "background: $(pixel 100 10)"; exit 1; }
# Stretched by a factor that is not a whole number (1000x700, and the full
# screen 1024x768): every window column shows the picture column it maps
# to, now, in two pictures taken while the worm moves.
check=$(dirname "$0")/stretch_check.py
xdotool windowmove --sync "$win" 0 0 >/dev/null 2>&1 || true
xdotool windowsize --sync "$win" 1000 700 >/dev/null 2>&1 || true
sleep 1
for shot in 1 2; do
  import -window root -crop 1000x700+0+0 +repage "$work/shot$shot.png"
  python3 "$check" "$work/shot$shot.png" || exit 1
  sleep 0.3
done
# Full screen needs a window manager.
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  xdotool key --window "$win" alt+Return
  for _ in $(seq 30); do
    [ "$(xdotool getwindowgeometry "$win" | grep -o '[0-9]*x[0-9]*$')" = 1024x768 ] && break
    sleep 0.1
  done
  sleep 0.5
  import -window root -crop 1024x768+0+0 +repage "$work/full.png"
  python3 "$check" "$work/full.png" || exit 1
  xdotool key --window "$win" alt+Return
  sleep 0.5
  kill $wm
  wait $wm 2>/dev/null || true
fi
xdotool windowsize --sync "$win" 800 480 >/dev/null 2>&1 || true
sleep 0.5
xdotool key --window "$win" shift
sleep 0.5
kill -0 $demo || { echo "Shift alone ended it"; exit 1; }
# The demo ends on the key press, before the release is sent to its window.
xdotool key --window "$win" a 2>/dev/null || true
for _ in $(seq 50); do kill -0 $demo 2>/dev/null || break; sleep 0.1; done
status=0; wait $demo || status=$?
[ "$status" = 0 ] || { echo "exit status $status"; exit 1; }
echo "window test passed"
