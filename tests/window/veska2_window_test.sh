#!/usr/bin/env bash
# VESKA2 in a real window under Xvfb: the desktop and the window appear at
# their places, the pointer starts where the system pointer is, clicks of
# every button, windows of any size, and every way the program can end
# writes the settings file.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
game=""
trap 'kill $game $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "$*"; cat "$work/game.log" 2>/dev/null || true; exit 1; }
# start [COMMAND...]: the game in the background (through COMMAND), its
# window found and its first picture shown; start_at_corner: moved to the
# corner of the screen.
start() {
  rm -f VESKA.CFG
  "$@" "$bin" 2>>"$work/game.log" &
  game=$!
  find_window VESKA2 $game || fail "no window"
  wait_for_file VESKA.CFG || fail "VESKA.CFG not created"
  veska_shown "the first picture"
}
start_at_corner() {
  start
  move_to_corner
  veska_shown "the picture in the corner"
}
# ended STATUS WHAT: the game ended with STATUS and wrote the 71 bytes.
ended() {
  wait_for_exit $game || fail "still running after $2"
  local status=0; wait $game || status=$?
  [ "$status" = "$1" ] || fail "exit status $status after $2, want $1"
  [ "$(stat -c %s VESKA.CFG)" = 71 ] || fail "VESKA.CFG not written after $2"
}

# The first window fills about 85 % of the desktop's work area at 4:3 (a
# whole scale of 2 or more where one fits, which no work area of this
# 1024x768 screen has room for): 836x627 with a panel, 680x510 in 800x600.
for area in "1024 740 836x627" "800 600 680x510"; do
  read -r w h size <<<"$area"
  set_work_area "$w" "$h"
  "$bin" 2>>"$work/game.log" &
  game=$!
  find_window VESKA2 $game || fail "no window"
  wait_for_size "$size" || fail "the first window in a work area of ${w}x$h: ${W}x$H, want $size"
  kill -TERM $game
  wait $game || fail "the game in a work area of ${w}x$h did not end well"
done
small_work_area

# Under the C locale too, the title reaches the window manager whole, in
# UTF-8.
start env LC_ALL=C LANG=C
[ "$(stat -c %s VESKA.CFG)" = 0 ] || fail "VESKA.CFG not created empty"
title=$(xprop -id "$win" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "VESKA2 — Quarvelintos"' ] || fail "the title under LANG=C: $title"
# The window's icon in every size a desktop asks for.
icons=$(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) " ] ||
  fail "the window's icons: $icons"
want 10 10 '#008200' "the desktop, colour 2"
want 380 122 '#000082' "the title bar, colour 4"
want 252 210 '#C2C2C2' "a covered cell's face, colour 9"
want 249 206 '#FFFFFF' "its light bevel"
# Another window over it and gone again: the part it covered shows the
# picture again.
convert -size 300x300 xc:'#FF0000' "$work/cover.png"
window_place
display -geometry "+$X+$Y" "$work/cover.png" &
cover=$!
want 10 10 '#FF0000' "the covering window"
kill $cover
wait $cover 2>/dev/null || true
want 10 10 '#008200' "the desktop after the covering window went"
want 249 206 '#FFFFFF' "the light bevel after the covering window went"
move_to_corner
veska_shown "the picture in the corner"

# A middle click and a turn of the wheel first: they must not stop the
# left button from working (they are taken before it: the pointer moved
# after them is drawn). Then a click on the top-left cell opens it: its
# face becomes the open look.
xdotool mousemove --window "$win" 300 300 click 2 click 4 click 5 mousemove --window "$win" 310 300
want 310 300 '#000000' "the pointer moved after a middle click and the wheel"
xdotool mousemove --window "$win" 256 212 click 1
xdotool mousemove --window "$win" 600 400
wait_for "$wait_seconds" click_taken 0 0 || fail "the cell did not open"
# A new game from the face; then a left press on the cell, a quick middle
# click while it is held, and the release over the cell: the cell opens.
xdotool mousemove --window "$win" 315 175 click 1
want 250 206 '#FFFFFF' "the face's new game: the cell covered again"
xdotool mousemove --window "$win" 256 212 mousedown 1 click 2 mouseup 1
xdotool mousemove --window "$win" 600 400
wait_for "$wait_seconds" click_taken 0 0 || fail "the cell did not open after a middle click with the left button held"
# The pointer is drawn where xdotool put it: its black tip.
xdotool mousemove --window "$win" 100 100
want 100 100 '#000000' "the pointer after a move"
want 101 102 '#FFFFFF' "the pointer after a move"
# The system pointer leaves the window: the game's arrow is not drawn (the
# game keeps its last place); back over the window it is again.
xdotool mousemove 900 700
want 100 100 '#008200' "no arrow after the pointer left the window"
xdotool mousemove --window "$win" 100 100
want 100 100 '#000000' "the arrow after the pointer came back"

# Windows smaller than the picture (no window manager enforces the minimum
# size here) show it scaled down; back at 640x480 it is whole again. At
# 1x1 there is no room for any picture, so nothing shows that the game has
# seen the size: it is given a few of its frames there.
for size in "600 479" "500 380" "1 1" "1000 700" "640 480"; do
  read -r w h <<<"$size"
  xdotool windowsize --sync "$win" "$w" "$h" >/dev/null 2>&1 || true
  if [ "$size" = "1 1" ]; then
    wait_for_size 1x1 || fail "the window is not 1x1"
    sleep 0.2 # kept: the game must run at a size with nothing to show
  else
    wait_for "$wait_seconds" shows_picture "$w" "$h" || fail "the picture at window size $size"
  fi
  kill -0 $game 2>/dev/null || fail "ended at window size $size"
done
want 380 122 '#000082' "the title bar after the resizes"

# The picture fills the window at 4:3: 1000x777 shows it 1000x750, from
# row 13; Ctrl+Alt+P shows it by whole pixels, 640x480 from 180,148.
xdotool mousemove --window "$win" 900 700
xdotool windowsize --sync "$win" 1000 777 >/dev/null 2>&1 || true
for at in "3 12 #000000 above" "3 13 #008200 top" "996 762 #008200 bottom-right" "996 763 #000000 below"; do
  read -r x y colour edge <<<"$at"
  want "$x" "$y" "$colour" "the $edge edge of the picture in 1000x777"
done
xdotool key --window "$win" ctrl+alt+p
for at in "179 400 #000000 left" "180 400 #008200 left" "819 400 #008200 right" "820 400 #000000 right" \
          "500 147 #000000 top" "500 148 #008200 top"; do
  read -r x y colour edge <<<"$at"
  want "$x" "$y" "$colour" "the $edge edge of the whole-pixel picture in 1000x777"
done
xdotool key --window "$win" ctrl+alt+p
want 179 400 '#008200' "the picture filling the window again"
xdotool windowsize --sync "$win" 640 480 >/dev/null 2>&1 || true

# The operating system's request to end (here SIGTERM; closing the window
# arrives the same way) saves the settings file like the close button.
xdotool mousemove --window "$win" 100 100
kill -TERM $game
ended 0 SIGTERM

# The pointer starts in the middle of the screen when the system pointer is
# not over the window (it is at 100,100 of the screen, the window opens in
# the middle of it)...
# A background job of a script starts with SIGINT ignored; a terminal's
# Ctrl+C reaches a program that has it at its default.
start env --default-signal=INT
want 320 240 '#000000' "the pointer's tip in the middle of the screen"
want 321 242 '#FFFFFF' "the pointer in the middle of the screen"
kill -INT $game
ended 0 SIGINT

# ... and where the system pointer is when it is over the window: put at
# 202,154 of the screen over a first window in the corner, it is at 10,10
# of the second, which opens in the middle. Then the terminal closes.
start_at_corner
helper=$game
xdotool mousemove --window "$win" 202 154
start
want 10 10 '#000000' "the pointer's tip where the system pointer is"
want 11 12 '#FFFFFF' "the pointer where the system pointer is"
kill -HUP $game
ended 0 SIGHUP
kill -TERM $helper
wait $helper || true

# Standard error a closed pipe: the first message (no sound device, at the
# first beep: a key the settings field refuses) is lost, not fatal.
# A digit typed after it shows that the key was taken.
rm -f VESKA.CFG
(SDL_AUDIODRIVER=none-such "$bin" 2>&1 | true) &
started() { game=$(pgrep -n -f "^$bin\$"); }
wait_for "$wait_seconds" started || fail "the game did not start"
find_window VESKA2 || fail "no window"
move_to_corner
veska_shown "the picture in the corner"
xdotool mousemove --window "$win" 300 145 click 1
dialog_shown "the settings dialog"
xdotool mousemove --window "$win" 280 300 click 1
field_focused 1 "the rows field"
xdotool type --window "$win" x1
want 275 295 '#000000' "the 1 typed after the refused x"
kill -0 $game 2>/dev/null || fail "a message to a closed pipe ended the game"
kill -TERM $game
wait_for_exit $game || fail "still running after SIGTERM"
[ "$(stat -c %s VESKA.CFG)" = 71 ] || fail "VESKA.CFG not written with stderr a closed pipe"

# With a window manager: the same sizes, refused below 640x480 or not, and
# the window manager's close.
if command -v openbox >/dev/null 2>&1; then
  # Its own keys: Alt+F4 closes, Super+M maximises.
  cat >"$work/rc.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="W-m"><action name="ToggleMaximize"/></keybind>
  </keyboard>
</openbox_config>
RC
  start_wm --config-file "$work/rc.xml"
  start_at_corner
  # given W H: the size asked for or, kept by the window manager, the
  # minimum size; shown with the picture filling it.
  given() { shows_picture "$1" "$2" || shows_picture $(($1 > 640 ? $1 : 640)) $(($2 > 480 ? $2 : 480)); }
  for size in "600 479" "500 380" "1000 700" "640 480"; do
    # No --sync: the window manager may keep the minimum size instead.
    read -r w h <<<"$size"
    xdotool windowsize "$win" "$w" "$h" >/dev/null 2>&1 || true
    wait_for "$wait_seconds" given "$w" "$h" || fail "the window at size $size under openbox"
    kill -0 $game 2>/dev/null || fail "ended at window size $size under openbox"
  done
  # Alt+Enter and F11 each switch full screen on and off.
  for key in alt+Return F11; do
    xdotool key --window "$win" $key
    wait_for_size 1024x768 || fail "$key did not switch to full screen"
    xdotool key --window "$win" $key
    wait_for_size 640x480 || fail "$key did not leave full screen"
  done
  # A maximised window is maximised again after full screen.
  maximised() { xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
  xdotool key --window "$win" super+m
  wait_for "$wait_seconds" maximised || fail "Super+M did not maximise the window"
  xdotool key --window "$win" F11
  wait_for_size 1024x768 || fail "F11 did not switch the maximised window to full screen"
  xdotool key --window "$win" F11
  wait_for "$wait_seconds" maximised || fail "the window was not maximised again after full screen: $(xprop -id "$win" _NET_WM_STATE)"
  # The window manager's close (Alt+F4 in openbox) asks the game to end.
  xdotool key --window "$win" alt+F4 2>/dev/null || true  # the window is gone before the key is up
  ended 0 "the window manager's close"
  stop_wm
else
  echo "openbox not installed: the window manager part skipped"
fi

# Another client destroys the window: the windowing library ends the
# process, after the settings file is written.
start_at_corner
xdotool windowclose "$win" >/dev/null 2>&1
ended 1 "the window was destroyed"

# The display goes away under the running game: the X server ends.
start_at_corner
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
ended 1 "the X server ended"
echo "window test passed"
