#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks what a desktop
# expects to find there; then starts VESKA2 through its menu entry's
# launcher under Xvfb, with a fresh home, and finds its VESKA.CFG in the
# player's own folder after it ends.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*"; exit 1; }

cmake --install "$build" --prefix "$prefix/usr" >/dev/null
for f in bin/VESKA2 bin/TIRMOL libexec/veska2/veska2-menu share/man/man6/VESKA2.6.gz share/man/man6/TIRMOL.6.gz share/doc/veska2/copyright \
         share/applications/net.veska.veska2.desktop share/applications/net.veska.tirmol.desktop \
         share/metainfo/net.veska.veska2.metainfo.xml share/metainfo/net.veska.tirmol.metainfo.xml; do
  [ -e "$prefix/usr/$f" ] || fail "not installed: $f"
done

version=$(grep -o 'project(veska2 VERSION [0-9.]*' "$(dirname "$0")/../../CMakeLists.txt" | grep -o '[0-9.]*$')
for p in VESKA2 TIRMOL; do
  [ "$("$prefix/usr/bin/$p" --version)" = "$p $version" ] || fail "$p --version"
  "$prefix/usr/bin/$p" --help | grep -q "^Usage: $p" || fail "$p --help"
  status=0; err=$("$prefix/usr/bin/$p" --frobnicate 2>&1 >/dev/null) || status=$?
  [ "$status" = 2 ] || fail "$p --frobnicate: status $status, want 2"
  case "$err" in *--frobnicate*) ;; *) fail "$p: the error does not name the argument: $err" ;; esac
  man -l "$prefix/usr/share/man/man6/$p.6.gz" >/dev/null 2>&1 || [ ! -x "$(command -v man)" ] || fail "$p.6.gz does not format"
done

desktop-file-validate "$prefix"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix"/usr/share/metainfo/*.xml >/dev/null ||
  appstreamcli validate --no-net "$prefix"/usr/share/metainfo/*.xml || fail "appstreamcli validate"
grep -q "^Exec=$prefix/usr/libexec/veska2/veska2-menu\$" "$prefix/usr/share/applications/net.veska.veska2.desktop" ||
  fail "the menu entry does not start the launcher"

for size in 16 32 48 64 128; do
  for icon in veska2 tirmol; do
    f=$prefix/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ "$(identify -format '%m %wx%h' "$f")" = "PNG ${size}x$size" ] || fail "$f: $(identify "$f")"
  done
done

# The menu launch, with XDG_DATA_HOME unset and then set.
. "$(dirname "$0")/../window/lib.sh"
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$prefix" "$work"' EXIT
home=$work/home
mkdir -p "$home"
for data in "" "$work/data"; do
  folder=${data:-$home/.local/share}/veska2
  (cd / && env HOME="$home" ${data:+XDG_DATA_HOME="$data"} "$prefix/usr/libexec/veska2/veska2-menu" 2>/dev/null) &
  launched=$!
  for _ in $(seq 100); do [ -f "$folder/VESKA.CFG" ] && break; sleep 0.1; done
  [ -f "$folder/VESKA.CFG" ] || fail "no VESKA.CFG in $folder"
  sleep 0.5
  pkill -TERM -f "^$prefix/usr/libexec/veska2/../../bin/VESKA2" || fail "the game is not running"
  wait $launched || fail "the game did not end well"
  [ "$(stat -c %s "$folder/VESKA.CFG")" = 71 ] || fail "VESKA.CFG in $folder not written"
done
echo "install test passed"
