#!/usr/bin/env bash
# Best-game replays in the headless runner, on a known game. The RawVF
# export of it: an easy board at 12:00:00, opened to
# the win in 29 clicks of 430 ms (press 40 ms after the move, release 90 ms
# after the press). Checked by hand in easy-win.rawvf: the board's mines
# are the `board` query's, the events count from the first left press
# (0.000 lc on column 5, row 5, pixel (72 72) from the board's corner), the
# last is the winning release 28 * 430 + 90 ms later, which is the Time.
# A bad replay exports nothing. A best game's replay that cannot be
# written is reported and the game goes on to its record, whose file is
# the same as when the replay was written. The export names only the
# player the replay typed.
set -euo pipefail
headless=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$headless" --dir "$work" --rawvf "$work/out.rawvf" "$here/rawvf/easy-win.rep"
diff -u "$here/rawvf/easy-win.rawvf" "$work/out.rawvf"
# A script that is no replay, and a replay cut short: no export, status 2.
printf 'wait 10\n' >"$work/plain.txt"
head -n 20 "$here/rawvf/easy-win.rep" >"$work/cut.rep"
for bad in plain.txt cut.rep; do
  status=0
  "$headless" --dir "$work" --rawvf "$work/bad.rawvf" "$work/$bad" 2>/dev/null || status=$?
  [ "$status" = 2 ] || { echo "$bad: status $status"; exit 1; }
  [ ! -e "$work/bad.rawvf" ] || { echo "$bad: exported"; exit 1; }
done

# The record's name typed after the win, then the close: once with the
# replay written, once where it cannot be (a folder of that name).
{ cat "$here/rawvf/easy-win.rep"; printf 'wait 200\ntype Bia\nwait 60\nkey enter\nwait 200\nclose\nwait 10\n'; } \
  >"$work/named.rep"
for dir in written refused; do
  mkdir "$work/$dir"
  [ $dir = refused ] && mkdir "$work/$dir/VESKA-1.REP"
  out=$("$headless" --dir "$work/$dir" "$work/named.rep" 2>"$work/$dir.err")
  [ "$out" = "exit 0" ] || { echo "$dir: $out"; cat "$work/$dir.err"; exit 1; }
done
[ ! -s "$work/written.err" ] || { cat "$work/written.err"; exit 1; }
grep -q "^VESKA2: cannot write .*VESKA-1.REP: " "$work/refused.err" || { cat "$work/refused.err"; exit 1; }
[ "$(wc -l <"$work/refused.err")" = 1 ] || { cat "$work/refused.err"; exit 1; }
cmp "$work/written/VESKA.CFG" "$work/refused/VESKA.CFG"
[ "$(stat -c %s "$work/written/VESKA.CFG")" = 71 ]
# The replay written is the game itself: replayed, with its record
# accepted, it writes itself again.
mkdir "$work/again"
{ cat "$work/written/VESKA-1.REP"; printf 'wait 200\ntype Bia\nwait 60\nkey enter\nwait 200\n'; } >"$work/accepted.rep"
"$headless" --dir "$work/again" "$work/accepted.rep" >/dev/null
cmp "$work/written/VESKA-1.REP" "$work/again/VESKA-1.REP"

# The RawVF Player is the name the replay itself typed for the record its
# game set: the named game's is Bia; its best-game replay, exported where
# that record already stands (a tie, nothing typed), names nobody.
mkdir "$work/named"
"$headless" --dir "$work/named" --rawvf "$work/named.rawvf" "$work/named.rep" >/dev/null
grep -qx 'Player: Bia' "$work/named.rawvf" || { grep Player "$work/named.rawvf"; exit 1; }
"$headless" --dir "$work/written" --rawvf "$work/tie.rawvf" "$work/written/VESKA-1.REP" >/dev/null
grep -qx 'Player: ' "$work/tie.rawvf" || { grep Player "$work/tie.rawvf"; exit 1; }
cmp "$work/written/VESKA.CFG" "$work/refused/VESKA.CFG"
