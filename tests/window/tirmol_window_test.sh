#!/usr/bin/env bash
# TIRMOL in a real window under Xvfb: the worm runs in 4:3 with the border
# colour around it, Shift alone does not end it, a key does.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'kill $demo $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$bin" 2>"$work/demo.log" &
demo=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^TIRMOL$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; cat "$work/demo.log"; exit 1; }
xdotool windowsize --sync "$win" 800 480 >/dev/null 2>&1 || true
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"
pixel() { import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}'; }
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
