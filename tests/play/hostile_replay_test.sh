#!/usr/bin/env bash
# Replays made to harm, given to the headless runner: each is refused
# before anything runs (status 2, one line naming the line, nothing
# written) or kept inside the runner's folder; no file outside it changes.
# The window's --replay (on SDL's display-less driver) refuses the same.
# The largest replay accepted runs, and the largest refused is refused,
# within a 1 GB address space (no limit in the sanitizer build, whose
# shadow memory needs far more); the largest accepted runs within five
# times its size as well.
# Arguments: veska2-headless, ON when it is the sanitizer build, VESKA2.
set -euo pipefail
headless=$1 sanitized=$2 veska=$3
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/err" 2>/dev/null || true
  exit 1
}
mkdir "$work/outside"
printf 'not to be touched\n' >"$work/outside/victim.png"
victim=$(md5sum <"$work/outside/victim.png")
header=$(head -n 4 "$here/rawvf/easy-win.rep")
# A best game's replay won, with the record's name typed after the win.
named() { cat "$here/rawvf/easy-win.rep"; printf 'wait 200\ntype Bia\nwait 60\nkey enter\nwait 200\n'; }

# make NAME: the replay of the case NAME, and what the folder holds first.
make() {
  case $1 in
    absolute) { named; echo "shot $work/outside/absolute.png"; } ;;
    parent) { named; echo "shot ../outside/parent.png"; } ;;
    settings) { named; echo "shot VESKA.CFG"; } ;;
    hidden) { named; echo "shot .png"; } ;;
    symlink)
      ln -s ../outside/victim.png "$work/dir/link.png"
      { named; echo "shot link.png"; }
      ;;
    hardlink)
      ln "$work/outside/victim.png" "$work/dir/link.png"
      { named; echo "shot link.png"; }
      ;;
    long-line) { named; echo "echo $(head -c 5000 /dev/zero | tr '\0' x)"; } ;;
    60MiB-type) {
      echo "$header"
      printf 'type '
      head -c $((60 << 20)) /dev/zero | tr '\0' a
      printf '\n# end\n'
    } ;;
  esac >"$work/case.rep"
}

# limited COMMAND...: COMMAND within an address space of `space` KiB, 1 GB
# unless set (in the folder of the case), its status in `status`, its
# standard error in err.
limited() {
  status=0
  (
    cd "$work/dir"
    [ "$sanitized" = ON ] || ulimit -v "${space:-1000000}"
    exec "$@"
  ) >/dev/null 2>"$work/err" || status=$?
}
# refused WHAT: status 2, one line naming the line, an empty folder.
refused() {
  [ "$status" = 2 ] || fail "$1: status $status, want 2"
  { [ "$(wc -l <"$work/err")" = 1 ] && grep -q ': line [0-9]*: ' "$work/err"; } || fail "$1: the message"
  [ -z "$(ls -A "$work/dir")" ] || fail "$1: wrote $(ls -A "$work/dir")"
}

# NAME WANT: WANT is "refused" (by the runner and the window) or
# "contained" (status 0, the shot a picture in the folder where link.png
# was).
while read -r name want; do
  rm -rf "$work/dir" && mkdir "$work/dir"
  make "$name"
  limited "$headless" --dir "$work/dir" "$work/case.rep"
  case $want in
    refused)
      refused "$name"
      limited "$veska" --replay "$work/case.rep"
      refused "$name in the window"
      ;;
    contained)
      [ "$status" = 0 ] || fail "$name: status $status, want 0"
      { [ ! -L "$work/dir/link.png" ] && file "$work/dir/link.png" | grep -q 'PNG image'; } ||
        fail "$name: no picture in the folder"
      [ "$(stat -c %h "$work/dir/link.png")" = 1 ] || fail "$name: the picture is still linked"
      ;;
  esac
  [ "$(md5sum <"$work/outside/victim.png")" = "$victim" ] || fail "$name: the file outside changed"
  [ "$(ls "$work/outside")" = victim.png ] || fail "$name: wrote $(ls "$work/outside") outside"
done <<'CASES'
absolute refused
parent refused
settings refused
hidden refused
symlink contained
hardlink contained
long-line refused
60MiB-type refused
CASES

# The largest replay accepted: 64 MiB of moves, each logged by the game,
# within five times its size of address space (the runner's program
# thread and its heap take some 70 MB of it of their own). Minutes of work
# in the sanitizer build, where no limit is set: left out.
if [ "$sanitized" = ON ]; then
  echo "hostile replays refused or contained (the largest one left out in the sanitizer build)"
  exit 0
fi
{
  echo "$header"
  (yes 'move 1 1' || true) | head -c $(((64 << 20) - 200)) | head -n -1
  echo '# end'
} >"$work/case.rep"
rm -rf "$work/dir" && mkdir "$work/dir"
space=$((5 * 64 << 10))
limited "$headless" --dir "$work/dir" "$work/case.rep"
[ "$status" = 0 ] || fail "the largest replay: status $status"
limited "$veska" --replay "$work/case.rep"
[ "$status" = 0 ] || fail "the largest replay in the window: status $status"
echo "hostile replays refused or contained"
