#!/usr/bin/env bash
# The files the game writes besides VESKA.CFG's 71 bytes: a best game's
# replay is written beside its name and renamed over it, so that a kill at
# any moment leaves the old replay or the new one whole, a full disk leaves
# the old one and says why, and a link in its place is replaced, not
# written through. A recording may not take the name of a file the game
# keeps, nor wait on a named pipe.
# Arguments: veska2-headless, VESKA2; KILL_ROUNDS (environment) the number
# of kills (200 unless given).
set -euo pipefail
headless=$(realpath "$1")
veska2=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
mounted=""
cleanup() {
  [ -z "$mounted" ] || umount "$mounted" || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The known won game with its record named: it writes VESKA-1.REP.
{ cat "$here/rawvf/easy-win.rep"; printf 'wait 200\ntype Bia\nwait 60\nkey enter\nwait 200\nclose\nwait 10\n'; } \
  >"$work/named.rep"
mkdir "$work/first"
"$headless" --dir "$work/first" "$work/named.rep" >/dev/null
new="$work/first/VESKA-1.REP"
[ -s "$new" ] || fail "no replay written"
old="$work/old.rep"
printf '# VESKA2 replay\n# the last best game, whole\n' >"$old"

# ---- Killed at any moment: the old replay or the new, never a mix.
rounds=${KILL_ROUNDS:-200}
mkdir "$work/kill"
olds=0 news=0
for ((i = 0; i < rounds; i++)); do
  rm -f "$work/kill/VESKA.CFG" "$work/kill/".VESKA-1.REP.*
  cp "$old" "$work/kill/VESKA-1.REP"
  "$headless" --dir "$work/kill" "$work/named.rep" >/dev/null 2>&1 &
  pid=$!
  # Spread over the run (about 10 ms), its replay's write among them.
  sleep "0.00$((RANDOM % 10))"
  kill -9 $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if cmp -s "$work/kill/VESKA-1.REP" "$old"; then
    olds=$((olds + 1))
  elif cmp -s "$work/kill/VESKA-1.REP" "$new"; then
    news=$((news + 1))
  else
    fail "round $i: the replay is neither the old one nor the new one"
  fi
done
echo "kill -9 during the best game's save: $rounds rounds, $olds left the old replay, $news the new one, none torn"

# ---- A link planted in its place is replaced; its target is not touched.
mkdir "$work/link"
echo "someone else's file" >"$work/victim"
ln -s "$work/victim" "$work/link/VESKA-1.REP"
"$headless" --dir "$work/link" "$work/named.rep" >/dev/null
[ "$(cat "$work/victim")" = "someone else's file" ] || fail "the replay was written through the link"
[ ! -L "$work/link/VESKA-1.REP" ] && cmp -s "$work/link/VESKA-1.REP" "$new" || fail "the link was not replaced"

# ---- A full disk: the old replay stays, the fault is named. On a file
# system of the test's own, only root can mount one.
if [ "$(id -u)" = 0 ] && mkdir "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  mounted="$work/full"
  cp "$old" "$work/full/VESKA-1.REP"
  # Every page taken but one, for VESKA.CFG's 71 bytes.
  dd if=/dev/zero of="$work/full/filler" bs=4096 2>/dev/null || true
  truncate -s -4096 "$work/full/filler"
  out=$("$headless" --dir "$work/full" "$work/named.rep" 2>"$work/full.err") || true
  [ "$out" = "exit 0" ] || fail "on a full disk the game ended with '$out': $(cat "$work/full.err")"
  cmp -s "$work/full/VESKA-1.REP" "$old" || fail "on a full disk the old replay was lost"
  grep -q "VESKA-1.REP: No space left on device" "$work/full.err" || fail "no word of the full disk: $(cat "$work/full.err")"
  [ "$(stat -c %s "$work/full/VESKA.CFG")" = 71 ] || fail "VESKA.CFG not written on the nearly full disk"
  [ -z "$(find "$work/full" -name '.VESKA-1.REP.*')" ] || fail "the unfinished replay was left on the full disk"
  umount "$work/full"
  mounted=""
else
  echo "SKIPPED the full disk: mounting a file system of the test's own needs root"
fi

# ---- A recording may not take the game's files, and waits on nothing.
mkdir "$work/record" "$work/record/sub"
cd "$work/record"
cp "$work/first/VESKA.CFG" VESKA.CFG
cp "$new" VESKA-2.REP
ln -s "$work/record/VESKA.CFG" "$work/record/sub/link.rep"
mkfifo pipe.rep
for target in VESKA.CFG ./VESKA.CFG "$work/record/VESKA.CFG" VESKA-2.REP VESKA-3.REP VESKA.CFG.lock \
  VESKA.CFG.pending-abcdef .VESKA-1.REP.abcdef sub/link.rep pipe.rep; do
  before=$(sha1sum VESKA.CFG VESKA-2.REP)
  status=0
  timeout 10 "$veska2" --record "$target" 2>"$work/record.err" || status=$?
  [ "$status" = 2 ] || fail "--record $target: status $status (124: it hung): $(cat "$work/record.err")"
  grep -q "^VESKA2: cannot write the recording $target: " "$work/record.err" || fail "--record $target: $(cat "$work/record.err")"
  [ "$(sha1sum VESKA.CFG VESKA-2.REP)" = "$before" ] || fail "--record $target changed the game's files"
done
[ -p pipe.rep ] || fail "the named pipe was replaced"
# VESKA.CFG a named pipe: the recording's reading of it does not wait.
rm VESKA.CFG
mkfifo VESKA.CFG
status=0
timeout 10 "$veska2" --record run.rep 2>"$work/record.err" || status=$?
[ "$status" = 2 ] || fail "VESKA.CFG a named pipe: status $status (124: it hung)"
grep -q "cannot read VESKA.CFG for its line in the recording: not a regular file (a named pipe)" "$work/record.err" ||
  fail "VESKA.CFG a named pipe: $(cat "$work/record.err")"
[ ! -e run.rep ] && [ -z "$(find . -name '.run.rep.*')" ] || fail "a recording was begun"
echo "replay files: all cases kept"
