#!/usr/bin/env bash
# What the real programs do when their surroundings are hostile: standard
# error a pipe nobody reads, standard output and error closed, the display
# lost while a dialog is open, a bench log asked for by the environment.
# Usage: nothing_lost_window_test.sh VESKA2 TIRMOL VESKA2-HEADLESS TIRMOL-HEADLESS BENCH_LOG_BUILT(ON/OFF)
set -euo pipefail
bin=$1 tirmol=$2 headless=$3 tirmol_headless=$4 bench_built=$5
. "$(dirname "$0")/lib.sh"
game=""
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "$*"
  cat "$work/game.log" 2>/dev/null || true
  if [ -n "$game" ] && ! kill -0 "$game" 2>/dev/null; then
    local status=0
    wait "$game" 2>/dev/null || status=$?
    echo "(the game had ended with status $status)"
  fi
  xdpyinfo >/dev/null 2>&1 || echo "(the X server $display does not answer)"
  exit 1
}

# A bad argument, and no display, with standard error a pipe whose reader
# is gone: the usual status, not the end by SIGPIPE (141).
exec 3> >(true)
reader=$!
wait_for_exit $reader || fail "the pipe's reader did not end"
for b in "$bin" "$tirmol" "$headless" "$tirmol_headless"; do
  status=0
  "$b" --no-such-option 2>&3 >/dev/null || status=$?
  [ "$status" = 2 ] || fail "$b with a bad argument and a closed pipe: status $status, want 2"
done
for b in "$bin" "$tirmol"; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$b" 2>&3 >/dev/null || status=$?
  [ "$status" = 1 ] || fail "$b with no display and a closed pipe: status $status, want 1"
done
exec 3>&-

# start [ENV...]: the game in the background with the environment ENV, its
# window found, moved to the corner of the screen and showing its picture.
start() {
  env "$@" "$bin" 2>>"$work/game.log" &
  game=$!
  find_window VESKA2 $game || fail "no window"
  move_to_corner
  veska_shown "the picture in the corner"
}
# ended STATUS WHAT: the game ended with STATUS within 5 s.
ended() {
  wait_for_exit $game 5 || fail "still running 5 s after $2"
  local status=0; wait $game || status=$?
  [ "$status" = "$1" ] || fail "exit status $status after $2, want $1"
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
# settings_file WANT WHAT: level, columns, rows and mines as written.
settings_file() {
  [ "$(stat -c %s VESKA.CFG)" = 71 ] || fail "VESKA.CFG not written after $2"
  local got
  got=$(od -An -td2 -N8 VESKA.CFG | tr -s ' ' | sed 's/^ //')
  [ "$got" = "$1" ] || fail "VESKA.CFG holds $got after $2, want $1"
}
# new_display: a fresh X server where the last one was.
new_display() { start_xvfb; }

# Standard output and error closed, with messages forced: the file a named
# pipe (one at the start and one at the end) ...
rm -f VESKA.CFG
mkfifo VESKA.CFG
"$bin" >&- 2>&- &
game=$!
find_window VESKA2 $game || fail "no window with stdout and stderr closed"
veska_shown "the first picture with the file a pipe"
kill -TERM $game
ended 1 "SIGTERM with stdout and stderr closed and the file a pipe"
rm -f VESKA.CFG
# ... and no sound device at the first beep (a fourth digit in a field;
# the last digit changed after it shows it was taken).
SDL_AUDIODRIVER=none-such "$bin" >&- 2>&- &
game=$!
find_window VESKA2 $game || fail "no window with stdout and stderr closed"
move_to_corner
veska_shown "the picture in the corner"
click 300 145
dialog_shown "the settings dialog"
click 270 300
field_focused 1 "the rows field"
xdotool type --window "$win" 1234
xdotool key --window "$win" BackSpace
xdotool type --window "$win" 5
want 281 297 '#000000' "the rows field's 915"
want 286 296 '#F7EFE7' "the rows field's 915"
kill -TERM $game
ended 0 "SIGTERM after a message to a closed stderr"
# The rows field held 9: 915 rows, brought into range.
settings_file "3 9 24 10" "a message to a closed stderr"

# Every signal that would end the process ends the game as SIGTERM does:
# what the open dialog's close would apply is applied and saved, status 0
# (SIGQUIT dumps no core).
# (A background job of a script starts with SIGQUIT ignored; a terminal's
# Ctrl+\ reaches a program that has it at its default.)
for signal in QUIT USR1 USR2 ALRM VTALRM XCPU RTMIN+3; do
  rm -f VESKA.CFG
  start --default-signal=QUIT
  click 300 145
  dialog_shown "the settings dialog"
  click 270 229
  level_chosen 1 "Medio"
  kill -s "$signal" $game
  ended 0 "SIG$signal in the settings dialog"
  settings_file "1 16 16 40" "SIG$signal with Medio chosen"
done

# A signal the game was started with ignored (nohup's SIGHUP, a parent's
# SIGUSR1) stays ignored: the game goes on to open a dialog after them.
rm -f VESKA.CFG
(trap '' HUP USR1 && exec "$bin" 2>>"$work/game.log") &
game=$!
find_window VESKA2 $game || fail "no window with SIGHUP and SIGUSR1 ignored"
move_to_corner
veska_shown "the picture in the corner"
kill -s HUP $game
kill -s USR1 $game
click 300 145
dialog_shown "the settings dialog after the ignored signals"
kill -0 $game 2>/dev/null || fail "an ignored SIGHUP or SIGUSR1 ended the game"
kill -TERM $game
ended 0 "SIGTERM after the ignored signals"

# The display lost while a dialog is open ends as SIGTERM does: what the
# dialog's close would apply is applied and saved. The X server ends...
rm -f VESKA.CFG
start
click 300 145
dialog_shown "the settings dialog"
click 270 229
level_chosen 1 "Medio"
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
ended 1 "the X server ended in the settings dialog"
settings_file "1 16 16 40" "the X server ended with Medio chosen"
new_display

# ... or another client destroys the window, with a custom size typed.
rm -f VESKA.CFG
start
click 300 145
dialog_shown "the settings dialog"
click 270 300
field_focused 1 "the rows field"
xdotool key --window "$win" BackSpace
want 266 295 '#F7EFE7' "the rows field emptied"
xdotool type --window "$win" 12
want 267 297 '#000000' "the rows field's 12"
want 278 296 '#000000' "the rows field's 12"
xdotool windowclose "$win" >/dev/null 2>&1
ended 1 "the window destroyed in the settings dialog"
settings_file "3 9 12 10" "the window destroyed with a custom size typed"

# The best times open: nothing to apply, the file written all the same.
rm -f VESKA.CFG
start
click 350 145
best_times_shown "the best times"
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
ended 1 "the X server ended in the best times"
settings_file "0 9 9 10" "the X server ended in the best times"
new_display

# The bench log is only for builds made for the benchmarks.
rm -f VESKA.CFG
start VESKA_BENCH_LOG="$work/bench.log"
kill -TERM $game
ended 0 "SIGTERM with VESKA_BENCH_LOG set"
if [ "$bench_built" = ON ]; then
  [ -s "$work/bench.log" ] || fail "a bench build wrote no bench log"
else
  [ ! -e "$work/bench.log" ] || fail "a program built without the bench log wrote one"
fi
echo "nothing-lost window test passed"
