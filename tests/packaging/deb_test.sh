#!/usr/bin/env bash
# The Debian package both ways: make deb (its contents and dependencies,
# the same bytes when made twice, the hardening seen in its programs) and
# dpkg-buildpackage from debian/ (the same files); lintian on both, when it
# is installed, with no error or warning.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

make -s -C "$source" deb DEBBUILD="$work/deb" JOBS="$(nproc 2>/dev/null || echo 2)" >"$work/make.log" 2>&1 ||
  { cat "$work/make.log"; fail "make deb failed"; }
deb=$(ls "$work"/deb/veska2_*.deb)
first=$(sha256sum <"$deb")
rm -f "$deb"
make -s -C "$source" deb DEBBUILD="$work/deb" >/dev/null 2>&1 || fail "make deb failed the second time"
[ "$(sha256sum <"$deb")" = "$first" ] || fail "make deb twice gave two different packages"

info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
grep -q '^ Package: veska2$' <<<"$info" || fail "no package name: $info"
grep -q '^ Section: games$' <<<"$info" || fail "no section: $info"
grep -q '^ Maintainer: .*example' <<<"$info" && fail "a placeholder maintainer: $info"
# The library dependencies are worked out from the installed programs, not
# written by hand (libpng for the headless runners' pictures).
depends=$(echo "$info" | grep '^ Depends:')
for lib in libsdl2 libc6 libstdc++6 libpng16; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
for f in ./usr/games/VESKA2 ./usr/games/TIRMOL "./usr/games/veska2 -> VESKA2" "./usr/games/tirmol -> TIRMOL" \
         ./usr/games/veska2-headless ./usr/games/tirmol-headless ./usr/share/man/man6/veska2-headless.6.gz \
         "./usr/share/man/man6/tirmol-headless.6.gz -> veska2-headless.6.gz" \
         ./usr/libexec/veska2/veska2-menu ./usr/libexec/veska2/veska2-message \
         ./usr/share/applications/net.veska.veska2.desktop ./usr/share/icons/hicolor/256x256/apps/veska2.png \
         ./usr/share/man/man6/VESKA2.6.gz "./usr/share/man/man6/veska2.6.gz -> VESKA2.6.gz" \
         ./usr/share/doc/veska2/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
# Installed-Size as dpkg-gencontrol counts it: each file and link in whole
# KiB rounded up, each folder 1, and 1 for DEBIAN.
size() { dpkg-deb --field "$1" Installed-Size; }
counted=$(dpkg-deb --contents "$deb" | awk '{ n += $1 ~ /^-/ ? int(($3 + 1023) / 1024) : 1 } END { print n + 1 }')
[ "$(size "$deb")" = "$counted" ] || fail "Installed-Size $(size "$deb"), its files take $counted KiB"
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
grep -qx 'Exec=/usr/libexec/veska2/veska2-menu' "$work/tree/usr/share/applications/net.veska.veska2.desktop" ||
  fail "the VESKA2 entry does not start /usr/libexec/veska2/veska2-menu"
grep -qx 'Exec=/usr/games/TIRMOL' "$work/tree/usr/share/applications/net.veska.tirmol.desktop" ||
  fail "the TIRMOL entry does not start /usr/games/TIRMOL"
grep -qx "game='/usr/games/VESKA2'" "$work/tree/usr/libexec/veska2/veska2-menu" || fail "the launcher does not start /usr/games/VESKA2"

# Built with Debian's hardening: bound at load time, position independent,
# the checked forms of the C library's functions, no compiler notes left.
for p in usr/games/VESKA2 usr/games/TIRMOL usr/games/veska2-headless usr/games/tirmol-headless \
         usr/libexec/veska2/veska2-message; do
  dynamic=$(readelf -d "$work/tree/$p")
  grep -q 'BIND_NOW' <<<"$dynamic" || fail "$p: not BIND_NOW"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$p: not PIE"
  grep -q '\.comment' <<<"$(readelf -S "$work/tree/$p")" && fail "$p: a .comment section"
done
grep -q ' U __.*_chk@' <<<"$(nm -D "$work/tree/usr/games/VESKA2")" || fail "VESKA2: no fortified calls"

lint() {
  command -v lintian >/dev/null 2>&1 || { echo "lintian not installed: $1 not looked at"; return 0; }
  local tags
  tags=$(lintian -EIL +pedantic "$1" 2>/dev/null | grep -E '^[EW]: ' || true)
  [ -z "$tags" ] || fail "lintian on $1: $tags"
}
lint "$deb"

# dpkg-buildpackage from a copy of the sources (it writes beside them).
if command -v dh >/dev/null 2>&1; then
  mkdir -p "$work/src/veska2"
  if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$source" ls-files -z | (cd "$source" && xargs -0 cp --parents -t "$work/src/veska2")
  else
    tar -C "$source" --exclude='./build*' --exclude=./node_modules -cf - . | tar -C "$work/src/veska2" -xf -
  fi
  (cd "$work/src/veska2" && dpkg-buildpackage -us -uc -b) >"$work/dpkg.log" 2>&1 ||
    { tail -40 "$work/dpkg.log"; fail "dpkg-buildpackage failed"; }
  other=$(ls "$work"/src/veska2_*.deb)
  list() { dpkg-deb --contents "$1" | awk '$6 != "./" { $3 = $4 = $5 = ""; print }' | sort; }  # modes, names, links
  diff <(list "$deb") <(list "$other") || fail "dpkg-buildpackage made another package than make deb"
  # The same files take about the same room (the programs' sizes differ by
  # a few bytes): a link counts once, not as the file it points to.
  [ $(($(size "$deb") - $(size "$other"))) -le 4 ] && [ $(($(size "$other") - $(size "$deb"))) -le 4 ] ||
    fail "Installed-Size: make deb says $(size "$deb"), dpkg-buildpackage $(size "$other")"
  lint "$other"
else
  echo "debhelper not installed: dpkg-buildpackage not tried"
fi
echo "deb test passed"
