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
xdotool key --window "$win" shift
sleep 0.5
kill -0 $demo || { echo "Shift alone ended it"; exit 1; }
# The demo ends on the key press, before the release is sent to its window.
xdotool key --window "$win" a 2>/dev/null || true
for _ in $(seq 50); do kill -0 $demo 2>/dev/null || break; sleep 0.1; done
status=0; wait $demo || status=$?
[ "$status" = 0 ] || { echo "exit status $status"; exit 1; }
echo "window test passed"
