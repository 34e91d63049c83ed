#!/usr/bin/env bash
# TIRMOL in a real window under Xvfb: the worm runs in 4:3 with the border
# colour around it, Shift alone does not end it, a key does.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
demo=""
trap 'kill $demo $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*"; cat "$work/demo.log" 2>/dev/null || true; exit 1; }
# Colour 128, (14, 14, 28): the border around the picture and the
# background inside it.
border='#393971'
# shot FILE: the window as a picture.
shot() {
  window_place || return 1
  import -window root -crop "${W}x$H+$X+$Y" +repage "$1"
}
# moved_on SHOT: a picture taken now differs from SHOT (the worm moved).
moved_on() {
  shot "$work/now.png" && [ "$(compare -metric AE "$1" "$work/now.png" null: 2>&1 || true)" != 0 ]
}

"$bin" 2>"$work/demo.log" &
demo=$!
find_window TIRMOL $demo || fail "no window"
xdotool windowsize --sync "$win" 800 480 >/dev/null 2>&1 || true
# The border on the left margin of the 640x480 picture in an 800x480
# window, and the background inside it.
wait_for_size 800x480 || fail "the window is not 800x480"
wait_for "$wait_seconds" pixels_are 20 240 "$border" || fail "border: $(pixel 20 240)"
wait_for "$wait_seconds" pixels_are 100 10 "$border" || fail "background: $(pixel 100 10)"
# Stretched by a factor that is not a whole number (1000x700, and the full
# screen 1024x768): every window column shows the picture column it maps
# to, in two pictures taken while the worm moves. The border below the old
# size shows the picture was drawn at the new one.
check=$(dirname "$0")/stretch_check.py
move_to_corner
xdotool windowsize --sync "$win" 1000 700 >/dev/null 2>&1 || true
wait_for_size 1000x700 || fail "the window is not 1000x700"
wait_for "$wait_seconds" pixels_are 10 600 "$border" 990 600 "$border" || fail "no picture at 1000x700"
shot "$work/shot1.png"
python3 "$check" "$work/shot1.png" || exit 1
wait_for "$wait_seconds" moved_on "$work/shot1.png" || fail "the worm does not move"
mv "$work/now.png" "$work/shot2.png"
python3 "$check" "$work/shot2.png" || exit 1
# Full screen needs a window manager. The screen's right-hand column,
# beside the 1000x700 window until then, shows the background.
if command -v openbox >/dev/null 2>&1; then
  # shellcheck disable=SC2119 # openbox's own settings
  start_wm
  wait_for_managed
  xdotool key --window "$win" alt+Return
  wait_for_size 1024x768 || fail "Alt+Enter did not switch to full screen"
  wait_for "$wait_seconds" pixels_are 1015 10 "$border" || fail "no picture at full screen"
  shot "$work/full.png"
  python3 "$check" "$work/full.png" || exit 1
  xdotool key --window "$win" alt+Return
  windowed() { window_place && [ "${W}x$H" != 1024x768 ]; }
  wait_for "$wait_seconds" windowed || fail "Alt+Enter did not leave full screen"
  stop_wm
fi
xdotool windowsize --sync "$win" 800 480 >/dev/null 2>&1 || true
wait_for_size 800x480 || fail "the window is not 800x480 again"
# Shift alone: the demo still runs two pictures later.
xdotool key --window "$win" shift
for _ in 1 2; do
  shot "$work/then.png"
  wait_for "$wait_seconds" moved_on "$work/then.png" || fail "the worm stopped after Shift"
done
kill -0 $demo || fail "Shift alone ended it"
# The demo ends on the key press, before the release is sent to its window.
xdotool key --window "$win" a 2>/dev/null || true
wait_for_exit $demo || fail "still running after a key"
status=0; wait $demo || status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "window test passed"
