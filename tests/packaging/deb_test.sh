#!/usr/bin/env bash
# The Debian package of the build tree: what it holds and what it needs.
set -euo pipefail
build=$1
(cd "$build" && cpack -G DEB >/dev/null 2>&1)
deb=$(ls -t "$build"/veska2_*.deb | head -n1)
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
fail() { echo "$*"; echo "$info"; exit 1; }
echo "$info" | grep -q '^ Package: veska2$' || fail "no package name"
echo "$info" | grep -q '^ Section: games$' || fail "no section"
# The library dependencies are worked out from the installed programs, not
# written by hand (libpng is not among them: only the test tools use it).
depends=$(echo "$info" | grep '^ Depends:')
for lib in libsdl2 libc6 libstdc++6; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
bin=$(echo "$contents" | grep -o ' ./usr/[a-z]*/VESKA2$' | grep -o './usr/[a-z]*' || true)
[ -n "$bin" ] || fail "the package lacks VESKA2"
for f in $bin/TIRMOL ./usr/libexec/veska2/veska2-menu ./usr/share/applications/net.veska.veska2.desktop \
         ./usr/share/icons/hicolor/128x128/apps/veska2.png ./usr/share/man/man6/VESKA2.6.gz ./usr/share/doc/veska2/copyright; do
  echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
done
echo "$contents" | grep -q "Exec=" && fail "odd contents"
grep -q '^Exec=/usr/libexec/veska2/veska2-menu$' <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/net.veska.veska2.desktop) ||
  fail "the menu entry in the package does not start /usr/libexec/veska2/veska2-menu"
echo "deb test passed: $deb"
