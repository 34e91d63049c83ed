#!/usr/bin/env bash
# VESKA2 in a real window under Xvfb: the desktop and the window appear at
# their places, a click opens a cell, closing the window writes the file.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
game=""
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
"$bin" 2>"$work/game.log" &
game=$!
find_window VESKA2 || { echo "no window"; cat "$work/game.log"; exit 1; }
xdotool windowmove --sync "$win" 0 0 >/dev/null 2>&1 || true
sleep 1
[ -f VESKA.CFG ] && [ "$(stat -c %s VESKA.CFG)" = 0 ] || { echo "VESKA.CFG not created empty"; exit 1; }

want() {
  local got; got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || { echo "pixel $1,$2: $got, want $3"; exit 1; }
}
want 10 10 '#008200'     # the desktop, colour 2
want 380 122 '#000082'   # the title bar, colour 4
want 252 210 '#C2C2C2'   # a covered cell's face, colour 9
want 249 206 '#FFFFFF'   # its light bevel

# A middle click and a turn of the wheel first: they must not stop the
# left button from working. Then a click on the top-left cell opens it: its
# face becomes the open look.
xdotool mousemove --window "$win" 300 300 click 2 click 4 click 5
sleep 0.3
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
