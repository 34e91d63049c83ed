#!/usr/bin/env bash
# Replays under Xvfb: a game played to a record in the real window with
# --record (a settings change, the winning clicks, the name typed) replays
# in veska2-headless to the same screen, board, records and files; the best
# game's replay written at the record replays to that win and time; the
# window plays a replay by itself to its end without touching the files;
# TIRMOL's recorded run gives the same frame count and screen.
# Arguments: VESKA2 veska2-headless TIRMOL tirmol-headless.
set -euo pipefail
veska=$1 vheadless=$2 tirmol=$3 theadless=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game=""
trap 'kill $game $xvfb 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work"/*.log 2>/dev/null || true; exit 1; }
# answer REPLAY DIR QUERIES...: the replay with the queries after it, run
# in DIR.
answer() {
  local replay=$1 dir=$2
  shift 2
  { cat "$replay"; printf '%s\n' "$@"; } >"$work/asked.rep"
  "$vheadless" --dir "$dir" "$work/asked.rep"
}
# same_picture A B: the two pictures differ in no pixel.
same_picture() {
  local n
  # The window's picture has the pointer in it, the runner's shot not:
  # the pointer's corner is left out of both.
  convert "$1" -fill black -draw "rectangle 595,15 625,45" "$work/a.png"
  convert "$2" -fill black -draw "rectangle 595,15 625,45" "$work/b.png"
  n=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
  [ "$n" = 0 ] || fail "$1 and $2 differ in $n pixels"
}
mkdir "$work/run" "$work/again" "$work/best" "$work/watch"
cd "$work/run"

# ---- VESKA2: a run recorded in the window.
"$veska" --record run.rep 2>>"$work/game.log" &
game=$!
find_window VESKA2 $game || fail "no VESKA2 window"
move_to_corner
veska_shown "the picture in the corner"
# click X Y: a click as a hand makes it, the button held down for 80 ms
# (kept: the recording is of presses and releases at their own times).
click() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1 sleep 0.08 mouseup 1; }
# The settings twice: the medium level, then the easy one again, each
# accepted with Enter; the board keeps its corner at (248, 204).
for level in 1 0; do
  click 300 145
  dialog_shown "the settings dialog"
  click 280 $((214 + 15 * level))
  level_chosen $level "the level clicked"
  xdotool key --window "$win" Return
  veska_shown "the settings dialog closed"
done
# The first click lays the mines; the recording so far (beside its name
# until the end), replayed, tells where they are.
click 256 212
wait_for "$wait_seconds" click_taken 0 0 || fail "the first click opened nothing"
[ ! -e run.rep ] || fail "the recording has its name before the end"
{ cat .run.rep.??????; printf '# end\nwait 10\nboard\n'; } >"$work/so-far.rep"
"$vheadless" --dir "$work/again" "$work/so-far.rep" >"$work/first-board.txt" || fail "the partial run does not replay"
rm -f "$work/again"/*
[ "$(grep -c . "$work/first-board.txt")" = 9 ] || fail "no easy board after the first click"
# Each click is taken before the next: its cell opens, the button's release
# seen (clicks faster than the game's ticks would run into each other).
while read -r c r; do
  click $((248 + 16 * c + 8)) $((204 + 16 * r + 8))
  wait_for "$wait_seconds" click_taken "$c" "$r" || fail "the click on cell $c,$r opened nothing"
done < <(python3 "$here/plan_clicks.py" <"$work/first-board.txt")
# The record's dialog: a name (its last letter shown), then Enter; the
# pointer is left in a corner of the desktop, and the window is shot.
dialog_shown "the new record's dialog"
xdotool type --window "$win" "Ana Lu"
want 305 268 '#000000' "the u of the name typed"
xdotool key --window "$win" Return
veska_shown "the new record's dialog closed"
xdotool mousemove --window "$win" 600 20
want 600 20 '#000000' "the pointer's tip in the corner"
want 601 22 '#FFFFFF' "the pointer in the corner"
window_place
import -window root -crop "640x480+$X+$Y" +repage -depth 8 "$work/window.png"
# The end: the operating system asks it to end (a `close` in the replay).
kill -TERM $game
wait $game || fail "VESKA2 ended with status $?"
game=""
[ -s VESKA-1.REP ] || fail "no best-game replay beside VESKA.CFG"
[ "$(stat -c %s VESKA.CFG)" = 71 ] || fail "VESKA.CFG is not 71 bytes"
[ "$(grep -c '^type [AnaLu]$' run.rep)" = 5 ] || fail "the name is not in the recording"
tail -n 3 run.rep | grep -q '^close$' || fail "the recording does not end with its close"

# The whole run in the headless runner: the same files.
out=$("$vheadless" --dir "$work/again" run.rep) || fail "the run does not replay"
[ "$out" = "exit 0" ] || fail "the replayed run ends with '$out'"
cmp VESKA.CFG "$work/again/VESKA.CFG" || fail "VESKA.CFG differs after the replay"
# ... and, stopped before its close, the same screen and a won board.
rm -f "$work/again"/*
sed '/^close$/,$d' run.rep >"$work/no-close.rep"
echo '# end' >>"$work/no-close.rep"
answer "$work/no-close.rep" "$work/again" "shot replayed.png" state records board >"$work/end.txt"
same_picture "$work/window.png" "$work/again/replayed.png"
grep -q 'gameState=3 ' "$work/end.txt" || fail "the replayed game is not won: $(head -1 "$work/end.txt")"
seconds=$(grep -o 'elapsedSeconds=[0-9]*' "$work/end.txt" | cut -d= -f2)
record=$(sed -n 2p "$work/end.txt" | cut -d' ' -f1)
[ "$record" = "$seconds" ] || fail "the replayed record $record is not the game's time $seconds"
[ "$(xxd -p -s 8 -l 2 VESKA.CFG)" = "$(printf '%02x%02x' $((seconds % 256)) $((seconds / 256)))" ] ||
  fail "VESKA.CFG's easy record is not $seconds"
sed -n 2p "$work/end.txt" | grep -q ' 416e61204c75' || fail "the replayed record's name is not Ana Lu"
won_board=$(tail -n 9 "$work/end.txt")
grep -q '\.' <<<"$won_board" && fail "covered cells left on the replayed board"

# ---- The best game's replay: from that game's board to the win, in a
# folder of its own; replayed there, its record accepted, it writes itself
# again, byte for byte.
cp VESKA-1.REP "$work/best.rep"
answer "$work/best.rep" "$work/best" state board "wait 200" "type Ana" "wait 60" "key enter" "wait 200" >"$work/best.txt"
grep -q "gameState=3 .* elapsedSeconds=$seconds " "$work/best.txt" ||
  fail "the best game's replay does not win in $seconds s: $(head -1 "$work/best.txt")"
[ "$(tail -n 9 "$work/best.txt")" = "$won_board" ] || fail "the best game's replay ends on another board"
cmp VESKA-1.REP "$work/best/VESKA-1.REP" || fail "the best game's replay, replayed, writes another replay"

# ---- Bad replays: one line naming the line, status 2, nothing written.
rm -rf "$work/bad" && mkdir "$work/bad"
head -c -20 VESKA-1.REP >"$work/cut.rep"
sed 's/^# version: .*/# version: 0.1/' VESKA-1.REP >"$work/old.rep"
for bad in cut old; do
  status=0
  "$vheadless" --dir "$work/bad" "$work/$bad.rep" >/dev/null 2>"$work/bad.err" || status=$?
  [ "$status" = 2 ] || fail "$bad replay: status $status"
  { [ "$(wc -l <"$work/bad.err")" = 1 ] && grep -q 'line [0-9]*:' "$work/bad.err"; } || fail "$bad replay: $(cat "$work/bad.err")"
  [ -z "$(ls "$work/bad")" ] || fail "$bad replay wrote files"
  status=0
  "$veska" --replay "$work/$bad.rep" 2>"$work/bad.err" || status=$?
  { [ "$status" = 2 ] && grep -q 'line [0-9]*:' "$work/bad.err"; } || fail "VESKA2 --replay of the $bad replay: $status"
done

# ---- Watching it in the window: it ends by itself, the files untouched.
cd "$work/watch"
cp ../run/VESKA.CFG .
before=$(md5sum VESKA.CFG)
timeout $((seconds + 30)) "$veska" --replay "$work/best.rep" 2>>"$work/game.log" || fail "--replay ended with status $?"
[ "$(md5sum VESKA.CFG)" = "$before" ] || fail "--replay changed VESKA.CFG"
[ "$(ls)" = VESKA.CFG ] || fail "--replay wrote files: $(ls)"

# ---- TIRMOL: a run recorded in the window, ended by a key, replays to
# its end; cut where a screenshot of the window was taken, it shows the
# same frames per second in the corner.
cd "$work/run"
# Whole pixels: the window shows each screen pixel unsmoothed.
"$tirmol" --whole-pixels --record tirmol.rep 2>>"$work/game.log" &
game=$!
find_window TIRMOL $game || fail "no TIRMOL window"
# rate_shot: the corner with the rate shot, and the recording (beside its
# name until the end) cut there once it reaches past the shot; fails (to
# be shot again) when the shot lies across two of TIRMOL's seconds or in
# its first, before any rate.
cut_recording() {
  cut_status=0
  python3 "$here/tirmol_cut.py" .tirmol.rep.?????? "$before" "$after" tirmol.png >"$work/cut-tirmol.rep" ||
    cut_status=$?
  [ "$cut_status" != 4 ]
}
rate_shot() {
  window_place || return 1
  before=$(date +%H:%M:%S.%N)
  import -window root -crop "80x20+$X+$((Y + 460))" +repage -depth 8 "$work/rate.png"
  after=$(date +%H:%M:%S.%N)
  wait_for "$wait_seconds" cut_recording || fail "TIRMOL's recording does not reach the screenshot"
  [ "$cut_status" = 3 ] && return 1
  [ "$cut_status" = 0 ] || fail "cannot cut TIRMOL's recording"
}
wait_for "$wait_seconds" rate_shot || fail "no screenshot inside one of TIRMOL's seconds"
xdotool key --window "$win" x 2>/dev/null || true
wait $game || fail "TIRMOL ended with status $?"
game=""
grep -q '^type x$' tirmol.rep || fail "the key is not in TIRMOL's recording"
out=$("$theadless" tirmol.rep) || fail "TIRMOL's run does not replay"
[ "$out" = "exit 0" ] || fail "TIRMOL's replayed run ends with '$out'"
(cd "$work" && "$theadless" cut-tirmol.rep) >"$work/tirmol-state.txt" || fail "TIRMOL's cut recording does not replay"
rate=$(grep -o 'shownRate=[0-9]*' "$work/tirmol-state.txt" | cut -d= -f2)
[ "${rate:-0}" -gt 10 ] || fail "TIRMOL's replayed rate is $rate"
# The rate's first three characters, the window's picture being the
# screen stretched from 360 to 640 columns (column x shows x * 360 / 640).
convert "$work/rate.png" txt:- | tail -n +2 >"$work/rate-window.txt"
convert "$work/tirmol.png" -crop 45x20+0+460 +repage txt:- | tail -n +2 >"$work/rate-shot.txt"
python3 - "$work/rate-window.txt" "$work/rate-shot.txt" <<'PY' || fail "the window's rate is not the replayed $rate"
import re, sys
def pixels(name):
    p = {}
    for line in open(name):
        m = re.match(r"(\d+),(\d+):.*?(#[0-9A-F]{6})", line)
        if m:
            p[int(m[1]), int(m[2])] = m[3]
    return p
window, shot = pixels(sys.argv[1]), pixels(sys.argv[2])
bad = [(x, y) for x in range(42) for y in range(9, 19) if window[x, y] != shot[x * 360 // 640, y]]
sys.exit(1 if bad else 0)
PY
# ---- A recording onto a full disk: the fault named, the old recording
# kept, the game going on to its usual end. On a file system of the test's
# own, which only root can mount.
if [ "$(id -u)" = 0 ] && mkdir "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  trap 'kill $game $xvfb 2>/dev/null || true; umount "$work/full" 2>/dev/null || true
        [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
  echo "the last run, whole" >"$work/full/full.rep"
  dd if=/dev/zero of="$work/full/filler" bs=4096 2>/dev/null || true
  "$veska" --record "$work/full/full.rep" 2>"$work/full.err" &
  game=$!
  find_window VESKA2 $game || fail "no VESKA2 window for the recording on a full disk"
  veska_shown "the game recording onto a full disk"
  click 600 400
  wait_for "$wait_seconds" grep -q "No space left on device" "$work/full.err" ||
    fail "no word of the full disk: $(cat "$work/full.err")"
  kill -TERM $game
  wait $game || fail "VESKA2 recording onto a full disk ended with status $?"
  game=""
  grep -q "^VESKA2: cannot write the recording $work/full/full.rep: No space left on device; going on without it$" \
    "$work/full.err" || fail "the full disk's message: $(cat "$work/full.err")"
  [ "$(cat "$work/full/full.rep")" = "the last run, whole" ] || fail "the old recording was lost on the full disk"
  [ -z "$(find "$work/full" -name '.full.rep.*')" ] || fail "the unfinished recording was left on the full disk"
  umount "$work/full"
else
  echo "SKIPPED the recording onto a full disk: mounting a file system of the test's own needs root"
fi

frames=$(grep -o '^frames [0-9]*' tirmol.rep | awk '{n += $2} END {print n}')
echo "replays: VESKA2 game won in $seconds s, $(stat -c %s VESKA-1.REP) bytes of best-game replay," \
  "$(stat -c %s run.rep) of the run; TIRMOL $frames frames (shown rate $rate), $(stat -c %s tirmol.rep) bytes"
