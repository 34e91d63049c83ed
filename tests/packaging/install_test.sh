#!/usr/bin/env bash
# Installs the build tree under a relative prefix whose path holds a blank
# and a $, and checks what a desktop expects to find there; starts both
# menu entries as a desktop would (gio launch) under Xvfb; tries the menu
# launcher with the environments a session may give it; and uninstalls.
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "$*"; exit 1; }
. "$source/tests/window/lib.sh"
trap 'kill $xvfb 2>/dev/null || true; chmod -R u+w "$work"; rm -rf "$work"' EXIT
# The player: root reads and writes everywhere, so the folder tests run as
# nobody when the test runs as root.
# viewable WINDOW: the window is mapped and on the screen.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
as_player() {
  if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}
chmod 755 "$work"

cd "$work"
rel='pre fix $x/usr'
prefix=$work/$rel
# A folder that was there before the install stays after make uninstall.
mkdir -p "$prefix/share/man"
cmake --install "$build" --prefix "$rel" >/dev/null
for f in bin/VESKA2 bin/TIRMOL bin/veska2 bin/tirmol libexec/veska2/veska2-menu libexec/veska2/veska2-message \
         bin/veska2-headless bin/tirmol-headless share/man/man6/veska2-headless.6.gz share/man/man6/tirmol-headless.6.gz \
         share/man/man6/VESKA2.6.gz share/man/man6/TIRMOL.6.gz share/man/man6/veska2.6.gz share/man/man6/tirmol.6.gz \
         share/doc/veska2/copyright share/doc/veska2/changelog.gz \
         share/applications/net.veska.veska2.desktop share/applications/net.veska.tirmol.desktop \
         share/metainfo/net.veska.veska2.metainfo.xml share/metainfo/net.veska.tirmol.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done

version=$(grep -o 'project(veska2 VERSION [0-9.]*' "$source/CMakeLists.txt" | grep -o '[0-9.]*$')
for p in VESKA2 TIRMOL veska2 tirmol; do
  [ "$("$prefix/bin/$p" --version)" = "${p^^} $version" ] || fail "$p --version"
  grep -q "^Usage: ${p^^}" <<<"$("$prefix/bin/$p" --help)" || fail "$p --help"
  status=0; err=$("$prefix/bin/$p" --frobnicate 2>&1 >/dev/null) || status=$?
  [ "$status" = 2 ] || fail "$p --frobnicate: status $status, want 2"
  case "$err" in *--frobnicate*) ;; *) fail "$p: the error does not name the argument: $err" ;; esac
  man -l "$prefix/share/man/man6/$p.6.gz" >/dev/null 2>&1 || [ ! -x "$(command -v man)" ] || fail "$p.6.gz does not format"
done

# The runners the man pages name, installed and working.
for p in veska2-headless tirmol-headless; do
  [ "$("$prefix/bin/$p" --version)" = "$p $version" ] || fail "$p --version"
  grep -q "^usage: $p" <<<"$("$prefix/bin/$p" --help)" || fail "$p --help"
  [ "$(printf 'echo ok\n' | "$prefix/bin/$p")" = ok ] || fail "$p does not run a script"
  man -l "$prefix/share/man/man6/$p.6.gz" >/dev/null 2>&1 || [ ! -x "$(command -v man)" ] || fail "$p.6.gz does not format"
done

desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.xml >/dev/null ||
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml || fail "appstreamcli validate"
for app in veska2 tirmol; do
  class=$(grep '^StartupWMClass=' "$prefix/share/applications/net.veska.$app.desktop")
  [ "$class" = "StartupWMClass=${app^^}" ] || fail "net.veska.$app.desktop: $class"
  grep -q '^Name\[pt_BR\]=' "$prefix/share/applications/net.veska.$app.desktop" || fail "$app: no Portuguese name"
done

for size in 16 32 48 64 128 256; do
  for icon in veska2 tirmol; do
    f=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ "$(identify -format '%m %wx%h' "$f")" = "PNG ${size}x$size" ] || fail "$f: $(identify "$f")"
  done
done

# Both entries started as a desktop starts them: their windows appear. For
# VESKA2 the launcher runs it in the player's folder.
home=$work/home
mkdir -p "$home"
if command -v gio >/dev/null 2>&1; then
  for entry in "tirmol TIRMOL" "veska2 VESKA2"; do
    set -- $entry
    env -u XDG_DATA_HOME HOME="$home" gio launch "$prefix/share/applications/net.veska.$1.desktop" 2>"$work/gio.log" ||
      fail "gio launch $1: $(cat "$work/gio.log")"
    find_window "$2" || fail "$1: no window after gio launch"
    pid=$(xdotool getwindowpid "$win")
    [ "$(readlink "/proc/$pid/exe")" = "$prefix/bin/$2" ] || fail "$1: started $(readlink "/proc/$pid/exe")"
    kill -TERM "$pid"
    wait_for_exit "$pid" || fail "$1: still running after SIGTERM"
  done
  [ "$(stat -c %s "$home/.local/share/veska2/VESKA.CFG")" = 71 ] || fail "the menu's VESKA2 kept no records"
else
  echo "gio not installed: the menu entries were not started"
fi

# The launcher with XDG_DATA_HOME unset, set, and relative (even looking
# like an option, with CDPATH set): a relative one is ignored. The game is
# found by its full path whatever the folder.
mkdir -p "$work/cwd" "$work/elsewhere/-data/veska2"
launch() {  # launch ENV...: the launcher with only ENV, from $work/cwd, its messages in launch.log
  (cd "$work/cwd" && exec env -i DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy "$@" \
     "$prefix/libexec/veska2/veska2-menu" 2>"$work/launch.log")
}
for data in "" "$work/data" "-data" "data"; do
  folder=$home/.local/share/veska2
  case $data in /*) folder=$data/veska2 ;; esac
  rm -rf "$folder"
  launch HOME="$home" CDPATH="$work/elsewhere" ${data:+XDG_DATA_HOME="$data"} &
  launched=$!
  wait_for_file "$folder/VESKA.CFG" || fail "XDG_DATA_HOME=$data: no VESKA.CFG in $folder"
  find_window VESKA2 || fail "XDG_DATA_HOME=$data: no window"
  veska_shown "XDG_DATA_HOME=$data: the game's first picture"
  kill -TERM "$(xdotool getwindowpid "$win")"
  wait $launched || fail "XDG_DATA_HOME=$data: the game did not end well"
  [ "$(stat -c %s "$folder/VESKA.CFG")" = 71 ] || fail "XDG_DATA_HOME=$data: VESKA.CFG in $folder not written"
  [ -z "$(ls -A "$work/cwd")" ] || fail "XDG_DATA_HOME=$data: the launcher wrote in the folder it was started in"
done

# No usable folder for the records: a message, status 1, no game, nothing
# written. Without HOME (env -i; as root this once wrote at the file
# system's root), with HOME=/ and with a relative one.
had_root_folder=$([ -e /.local/share/veska2 ] && echo yes || echo no)
for home_env in "" "HOME=/" "HOME=home"; do
  status=0
  (cd "$work/cwd" && exec env -i $home_env timeout 10 "$prefix/libexec/veska2/veska2-menu" 2>"$work/launch.log") ||
    status=$?
  err=$(cat "$work/launch.log")
  [ "$status" = 1 ] || fail "launcher with ${home_env:-no HOME}: status $status, want 1"
  case "$err" in *"absolute path"*) ;; *) fail "launcher with ${home_env:-no HOME}: message '$err'" ;; esac
  [ -z "$(ls -A "$work/cwd")" ] || fail "launcher with ${home_env:-no HOME}: wrote in the folder it was started in"
done
[ "$had_root_folder" = yes ] || [ ! -e /.local/share/veska2 ] || fail "the launcher made /.local/share/veska2"

# A records folder that cannot be made, or made but not written: the player
# is told in a message box (here answered with Enter) and on standard error.
mkdir -p "$work/locked/data/veska2"
chmod -R a-w "$work/locked"
for data in "$work/locked/more" "$work/locked/data"; do
  status=0
  as_player env -i DISPLAY="$DISPLAY" HOME="$home" XDG_DATA_HOME="$data" "$prefix/libexec/veska2/veska2-menu" \
    2>"$work/launch.log" &
  launched=$!
  find_window VESKA2 || fail "XDG_DATA_HOME=$data: no message box: $(cat "$work/launch.log")"
  [ "$(xdotool getwindowname "$win")" = VESKA2 ] || fail "XDG_DATA_HOME=$data: a window '$(xdotool getwindowname "$win")'"
  wait_for "$wait_seconds" viewable "$win" || fail "XDG_DATA_HOME=$data: the message box is not shown"
  [ "$(xprop -id "$win" WM_CLASS)" = 'WM_CLASS(STRING) = "VESKA2", "VESKA2"' ] ||
    fail "XDG_DATA_HOME=$data: the box's $(xprop -id "$win" WM_CLASS)"
  [ "$(readlink "/proc/$(xdotool getwindowpid "$win")/exe")" = "$prefix/libexec/veska2/veska2-message" ] ||
    fail "XDG_DATA_HOME=$data: the box's _NET_WM_PID is not its process's"
  xdotool key --window "$win" Return
  wait $launched || status=$?
  [ "$status" = 1 ] || fail "XDG_DATA_HOME=$data: status $status, want 1"
  grep -q "$data/veska2" "$work/launch.log" || fail "XDG_DATA_HOME=$data: the message does not name the folder"
  [ ! -e "$data/veska2/VESKA.CFG" ] || fail "XDG_DATA_HOME=$data: VESKA.CFG written"
done
# Without a display the message is on standard error only, at once.
status=0
as_player env -i HOME="$home" XDG_DATA_HOME="$work/locked/data" timeout 10 "$prefix/libexec/veska2/veska2-menu" \
  2>"$work/launch.log" || status=$?
[ "$status" = 1 ] || fail "a locked folder without a display: status $status, want 1"
grep -q "cannot be written" "$work/launch.log" || fail "a locked folder without a display: $(cat "$work/launch.log")"

# The game itself, started from the menu in a folder where it cannot keep
# its records: a message box says so (the game waits for the answer), and
# at the end, when the save fails, another; then status 1.
box_shown() {
  box=$(xdotool search --onlyvisible --name '^VESKA2$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ]
}
answer_box() {  # the message box titled VESKA2 is shown and answered with Enter
  local box=""
  wait_for "$wait_seconds" box_shown || return 1
  xdotool key --window "$box" Return
}
start_locked() {
  (cd "$work/locked/data/veska2" &&
     as_player env -i DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy "$prefix/bin/VESKA2" --from-menu 2>"$work/game.log") &
  game=$!
}
start_locked
# The box is the game's: its class and process, so that a task bar groups
# it with the game's window.
wait_for "$wait_seconds" box_shown || fail "no message box from the game that cannot keep its records"
[ "$(xprop -id "$box" WM_CLASS)" = 'WM_CLASS(STRING) = "VESKA2", "VESKA2"' ] || fail "the box's $(xprop -id "$box" WM_CLASS)"
pid=$(xdotool getwindowpid "$box") || fail "the box has no _NET_WM_PID"
[ "$(readlink "/proc/$pid/exe")" = "$prefix/bin/VESKA2" ] || fail "the box's _NET_WM_PID is $pid, not the game's"
answer_box || fail "no message box from the game that cannot keep its records: $(cat "$work/game.log")"
find_window VESKA2 || fail "the game did not go on after the message box"
kill -TERM "$(xdotool getwindowpid "$win")"
answer_box || fail "no message box when the game's save failed: $(cat "$work/game.log")"
status=0; wait $game || status=$?
[ "$status" = 1 ] || fail "the game that could not save: status $status, want 1"
grep -q 'VESKA.CFG' "$work/game.log" || fail "the game's message not on standard error: $(cat "$work/game.log")"
# A box never holds the game: SIGTERM while the failed save's box waits
# ends it (status 1), and after kill -9 no box is left on the screen.
for end in TERM KILL; do
  start_locked
  answer_box || fail "no message box at the start: $(cat "$work/game.log")"
  find_window VESKA2 || fail "the game did not go on after the message box"
  pid=$(xdotool getwindowpid "$win")
  kill -TERM "$pid"
  wait_for "$wait_seconds" box_shown || fail "no message box when the save failed"
  kill -s $end "$pid"
  wait_for_exit "$pid" 5 || fail "the game still runs 5 s after SIG$end with the box shown"
  status=0; wait $game || status=$?
  [ $end = KILL ] || [ "$status" = 1 ] || fail "SIGTERM with the box shown: status $status, want 1"
  no_box() { ! box_shown; }
  wait_for 5 no_box || fail "a message box is left after SIG$end of the game"
done

# make uninstall with another prefix than the install's is refused and
# removes nothing; with the install's it removes what was installed and the
# folders the install made, not the one that was there before.
count=$(find "$prefix" | wc -l)
status=0
make -s -C "$source" uninstall BUILD="$build" PREFIX="$work/other" >/dev/null 2>"$work/uninstall.log" || status=$?
[ "$status" != 0 ] || fail "make uninstall to another prefix was not refused"
grep -qF "was to $prefix, not to $work/other" "$work/uninstall.log" || fail "make uninstall: $(cat "$work/uninstall.log")"
[ "$(find "$prefix" | wc -l)" = "$count" ] || fail "make uninstall to another prefix removed files"
make -s -C "$source" uninstall BUILD="$build" PREFIX="$prefix" >/dev/null
left=$(cd "$prefix" && find . -mindepth 1)
[ "$left" = "$(printf './share\n./share/man')" ] || fail "left after make uninstall: $(head <<<"$left")"
# Staged under a DESTDIR, uninstalled from there only: without it (the
# system's own files at those paths) refused, nothing removed.
DESTDIR="$work/stage" cmake --install "$build" --prefix "$rel" >/dev/null
count=$(find "$work/stage" | wc -l)
status=0
make -s -C "$source" uninstall BUILD="$build" PREFIX="$prefix" >/dev/null 2>"$work/uninstall.log" || status=$?
[ "$status" != 0 ] || fail "make uninstall without the install's DESTDIR was not refused"
grep -qF "under DESTDIR='$work/stage'" "$work/uninstall.log" || fail "make uninstall: $(cat "$work/uninstall.log")"
[ "$(find "$work/stage" | wc -l)" = "$count" ] || fail "make uninstall without the DESTDIR removed files"
make -s -C "$source" uninstall BUILD="$build" PREFIX="$prefix" DESTDIR="$work/stage" >/dev/null
[ ! -e "$work/stage$prefix/bin" ] || fail "left under DESTDIR after make uninstall: $(cd "$work/stage$prefix" && find . | head)"
echo "install test passed"
