#!/usr/bin/env bash
# VESKA2's window in the C locale and in a UTF-8 one: the title reaches
# both of the window's names whole, and keys whose keysym the keymap lacks
# (mapped on a spare key code for the moment of the key, as xdotool, input
# methods and layout switches do) are taken as text without any fault in
# the windowing library. Run in the sanitizer build, a read past a buffer
# ends the game at once. The recording of a run whose VESKA.CFG is longer
# than the game's 71 bytes replays in the headless runner.
# Arguments: VESKA2 veska2-headless.
set -euo pipefail
bin=$1 headless=$2
. "$(dirname "$0")/lib.sh"
game=""
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "$*"; cat "$work/game.log" 2>/dev/null || true; exit 1; }

for locale in C C.UTF-8; do
  rm -f keys.rep
  # The second run finds the first one's file with 10 000 bytes more,
  # which the game keeps as they are.
  if [ $locale = C ]; then rm -f VESKA.CFG; else head -c 10000 /dev/zero >>VESKA.CFG; fi
  rm -rf found && mkdir found && { [ ! -e VESKA.CFG ] || cp VESKA.CFG found/; }
  : >"$work/game.log"
  env LC_ALL=$locale LANG=$locale "$bin" --record keys.rep 2>>"$work/game.log" &
  game=$!
  find_window VESKA2 $game || fail "no window under $locale"
  veska_shown "the first picture under $locale"
  # WM_NAME for older clients is written with the first picture; xprop
  # reads both names in UTF-8.
  names() {
    LC_ALL=C.UTF-8 xprop -id "$win" WM_NAME _NET_WM_NAME 2>/dev/null | tr '\n' '|'
  }
  want_names='WM_NAME(COMPOUND_TEXT) = "VESKA2 — Quarvelintos"|_NET_WM_NAME(UTF8_STRING) = "VESKA2 — Quarvelintos"|'
  titled() { [ "$(names)" = "$want_names" ]; }
  wait_for "$wait_seconds" titled || fail "the window's names under $locale: $(names)"

  # Keysyms that Xvfb's keymap lacks: ç, ö, ã, € (in the recording as the
  # code page's ç and ö, ã folded to a, € dropped), then a plain x.
  xdotool key --window "$win" ccedilla odiaeresis atilde EuroSign x
  # The recording is beside its name until the end.
  taken() { grep -qs '^type x$' .keys.rep.??????; }
  wait_for "$wait_seconds" taken || fail "the keys were not taken under $locale"
  # The game still answers: a click opens the top-left cell.
  xdotool mousemove --window "$win" 256 212 click 1 mousemove --window "$win" 600 400
  wait_for "$wait_seconds" click_taken 0 0 || fail "the cell did not open after the keys under $locale"
  kill -TERM $game
  wait_for_exit $game || fail "still running after SIGTERM under $locale"
  status=0
  wait $game || status=$?
  [ "$status" = 0 ] || fail "exit status $status under $locale"
  game=""
  ! grep -q 'Sanitizer' "$work/game.log" || fail "a fault under $locale"
  keys=$(grep -E '^(key|type) ' keys.rep | tr '\n' ' ')
  [ "$keys" = "key 135 key 148 type a type x " ] || fail "the keys recorded under $locale: $keys"
  # The recording replays where the run's file was as the run found it.
  out=$("$headless" --dir found keys.rep 2>>"$work/game.log") || fail "the recording under $locale does not replay"
  [ "$out" = "exit 0" ] || fail "the recording under $locale replays to '$out'"
done
echo "locale window test passed"
