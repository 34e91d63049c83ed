#!/usr/bin/env bash
# VESKA2 played by keys alone in a real window under Xvfb, the system
# pointer away from the window: the arrows move the game's arrow (drawn
# there) from cell to cell, Space opens the cell under it, F flags and
# unflags it, held down an arrow repeats; a whole game is won by keys and
# its record named with an F and a blank; the recording, replayed in
# veska2-headless, is the same won game. KEEP_SHOT=FILE keeps a picture of
# the won window.
# Arguments: VESKA2 veska2-headless.
set -euo pipefail
veska=$1 vheadless=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game=""
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work"/*.log 2>/dev/null || true; exit 1; }
mkdir "$work/run" "$work/again"
cd "$work/run"

"$veska" --record run.rep 2>>"$work/game.log" &
game=$!
find_window VESKA2 $game || fail "no VESKA2 window"
move_to_corner
veska_shown "the picture in the corner"
xdotool mousemove 900 700
key() { xdotool key --window "$win" "$@"; }
# arrow_at C R: the arrow's black tip at the centre of cell (C, R), its
# white inside below it.
arrow_at() { want $((256 + 16 * $1)) $((212 + 16 * $2)) '#000000' "$3" && want $((257 + 16 * $1)) $((214 + 16 * $2)) '#FFFFFF' "$3"; }

# The first arrow: the top-left cell, the system pointer being off the
# window; then one cell right and down.
key Right
arrow_at 0 0 "the arrow on the top-left cell after the first arrow key"
key Right Down
arrow_at 1 1 "the arrow on cell 1,1"
# F flags the cell (the flag's black foot on its covered face), F again
# unflags it.
key f
want 268 232 '#000000' "the flag on cell 1,1"
key f
want 268 232 '#C2C2C2' "cell 1,1 unflagged"
# Held down, an arrow repeats at the system's rate: from cell 1,1 to the
# right edge and no further.
xdotool windowfocus --sync "$win"
xdotool keydown Right
sleep 1.2
xdotool keyup Right
arrow_at 8 1 "the arrow at the right edge after a held arrow key"
key Left Left Left Left Left Left Left
arrow_at 1 1 "the arrow back on cell 1,1"
key space
wait_for "$wait_seconds" click_taken 1 1 || fail "Space did not open the cell under the arrow"

# The board, from the recording so far (beside its name until the end)
# replayed; then every click the win needs, by arrows and Space, each taken
# before the next.
{ cat .run.rep.??????; printf '# end\nwait 10\nboard\n'; } >"$work/so-far.rep"
"$vheadless" --dir "$work/again" "$work/so-far.rep" >"$work/first-board.txt" || fail "the partial run does not replay"
rm -f "$work/again"/*
[ "$(grep -c . "$work/first-board.txt")" = 9 ] || fail "no easy board after the first click"
at_c=1 at_r=1
while read -r c r; do
  keys=()
  while ((at_c < c)); do keys+=(Right) && at_c=$((at_c + 1)); done
  while ((at_c > c)); do keys+=(Left) && at_c=$((at_c - 1)); done
  while ((at_r < r)); do keys+=(Down) && at_r=$((at_r + 1)); done
  while ((at_r > r)); do keys+=(Up) && at_r=$((at_r - 1)); done
  key "${keys[@]}" space
  wait_for "$wait_seconds" click_taken "$c" "$r" || fail "Space on cell $c,$r opened nothing"
done < <(python3 "$here/plan_clicks.py" <"$work/first-board.txt")
dialog_shown "the new record's dialog"
xdotool type --window "$win" "F Lu"
want 289 268 '#000000' "the u of the name typed"
key Return
veska_shown "the new record's dialog closed"
if [ -n "${KEEP_SHOT:-}" ]; then
  window_place
  import -window root -crop "640x480+$X+$Y" +repage -depth 8 "$KEEP_SHOT"
fi
kill -TERM $game
wait $game || fail "VESKA2 ended with status $?"
game=""
grep -q '^press' run.rep && fail "the recording has presses: the keys played, not the mouse"
name=$(grep -E '^(type [FLu]|key 32)$' run.rep | tail -n 4 | tr '\n' ,)
[ "$name" = "type F,key 32,type L,type u," ] || fail "the name is not in the recording: $name"

# The recording replayed: the same won game, record and name.
sed '/^close$/,$d' run.rep >"$work/no-close.rep"
printf '# end\nwait 10\nstate\nrecords\n' >>"$work/no-close.rep"
"$vheadless" --dir "$work/again" "$work/no-close.rep" >"$work/end.txt" || fail "the run does not replay"
grep -q 'gameState=3 ' "$work/end.txt" || fail "the replayed game is not won: $(head -1 "$work/end.txt")"
sed -n 2p "$work/end.txt" | grep -q ' 46204c75' || fail "the replayed record's name is not F Lu: $(sed -n 2p "$work/end.txt")"
