#!/usr/bin/env bash
# VESKA2's window in the C locale and in a UTF-8 one: the title reaches
# both of the window's names whole, and keys whose keysym the keymap lacks
# (mapped on a spare key code for the moment of the key, as xdotool, input
# methods and layout switches do) are taken as text without any fault in
# the windowing library. Run in the sanitizer build, a read past a buffer
# ends the game at once.
set -euo pipefail
bin=$1
. "$(dirname "$0")/lib.sh"
game=""
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "$*"; cat "$work/game.log" 2>/dev/null || true; exit 1; }

for locale in C C.UTF-8; do
  rm -f VESKA.CFG keys.rep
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
  taken() { grep -q '^type x$' keys.rep; }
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
done
echo "locale window test passed"
