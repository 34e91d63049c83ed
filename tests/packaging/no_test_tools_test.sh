#!/usr/bin/env bash
# The two programs build with only SDL2 and libpng: no GoogleTest, no tests;
# and make install works where there is no apt-get when what the build
# needs is there, with the programs in an absolute folder (/usr/games, as
# Debian has them) and DESTDIR; make uninstall takes it all away again.
set -euo pipefail
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }
cmake -S "$source" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_INSTALL_BINDIR=/usr/games >/dev/null
cmake --build "$dir/build" -j "$(nproc 2>/dev/null || echo 2)" --target VESKA2 TIRMOL >/dev/null
[ -x "$dir/build/VESKA2" ] && [ -x "$dir/build/TIRMOL" ] || fail "the programs were not built"
[ ! -e "$dir/build/tests" ] || fail "tests were configured"

# Every command of PATH but apt-get.
mkdir "$dir/bin"
IFS=: read -ra path <<<"$PATH"
for d in "${path[@]}"; do
  for c in "$d"/*; do
    name=${c##*/}
    case $name in apt-get) continue ;; esac
    [ -x "$c" ] && [ ! -e "$dir/bin/$name" ] && ln -s "$c" "$dir/bin/$name"
  done
done
PATH=$dir/bin make -s -C "$source" install BUILD="$dir/build" PREFIX=/usr DESTDIR="$dir/root" >"$dir/make.log" 2>&1 ||
  { cat "$dir/make.log"; fail "make install without apt-get failed"; }
root=$dir/root
for f in usr/games/VESKA2 usr/games/veska2 usr/games/TIRMOL usr/libexec/veska2/veska2-menu \
         usr/share/applications/net.veska.tirmol.desktop; do
  [ -e "$root/$f" ] || fail "not installed: $f"
done
# What the launcher and the entries start exists where they say.
game=$(sed -n "s/^game='\(.*\)'$/\1/p" "$root/usr/libexec/veska2/veska2-menu")
[ "$game" = /usr/games/VESKA2 ] && [ -x "$root$game" ] || fail "the launcher starts '$game'"
grep -qx 'Exec=/usr/games/TIRMOL' "$root/usr/share/applications/net.veska.tirmol.desktop" ||
  fail "the TIRMOL entry: $(grep Exec= "$root/usr/share/applications/net.veska.tirmol.desktop")"
grep -qx 'Exec=/usr/libexec/veska2/veska2-menu' "$root/usr/share/applications/net.veska.veska2.desktop" ||
  fail "the VESKA2 entry: $(grep Exec= "$root/usr/share/applications/net.veska.veska2.desktop")"

# A relative prefix, from the folder the install runs in.
(cd "$dir" && DESTDIR="$dir/rel" cmake --install build --prefix local >/dev/null)
grep -qx "Exec=$dir/local/libexec/veska2/veska2-menu" "$dir/rel$dir/local/share/applications/net.veska.veska2.desktop" ||
  fail "relative prefix: $(grep Exec= "$dir/rel$dir/local/share/applications/net.veska.veska2.desktop")"
[ -x "$dir/rel/usr/games/VESKA2" ] || fail "relative prefix: VESKA2 not in /usr/games"

# make uninstall takes the install's prefix: another is refused.
PATH=$dir/bin make -s -C "$source" uninstall BUILD="$dir/build" PREFIX=/usr DESTDIR="$dir/rel" >/dev/null 2>&1 &&
  fail "make uninstall PREFIX=/usr after an install to $dir/local was not refused"
[ -x "$dir/rel/usr/games/VESKA2" ] || fail "the refused make uninstall removed VESKA2"
PATH=$dir/bin make -s -C "$source" uninstall BUILD="$dir/build" PREFIX="$dir/local" DESTDIR="$dir/rel" >/dev/null
[ ! -e "$dir/rel/usr" ] || fail "left after make uninstall: $(cd "$dir/rel/usr" && find . | head)"
# The prefix too, which the install made.
[ ! -e "$dir/rel$dir/local" ] ||
  fail "left after make uninstall: $(cd "$dir/rel$dir" && find local | head)"
echo "built without the test tools, installed without apt-get"
