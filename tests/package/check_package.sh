#!/usr/bin/env bash
# Builds tenvora_<version>_<arch>.deb from the build folder and checks what it installs.
# Usage: check_package.sh <build folder> <source folder> <version>
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
arch=$(dpkg --print-architecture)
deb="$work/out/tenvora_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no $deb"; }

# What it installs.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for want in /usr/bin/tenvora /usr/bin/tenvora-launch \
  /usr/share/applications/tenvora.desktop \
  /usr/share/icons/hicolor/scalable/apps/tenvora.svg \
  /usr/share/metainfo/org.tenvora.Tenvora.metainfo.xml \
  /usr/share/tenvora/help/Tenvora.htm /usr/share/tenvora/help/Vendor.txt; do
  grep -qx "$want" "$work/files" || { cat "$work/files"; fail "$want is not in the package"; }
done
# Only the program's own files: nothing of the build, the tests or a data folder.
if grep -Eiv '^/usr/(bin|share)/|/$' "$work/files" | grep -q .; then
  fail "files outside /usr/bin and /usr/share: $(grep -Eiv '^/usr/(bin|share)/|/$' "$work/files")"
fi
if grep -Eiq '_test|\.dat$|\.a$' "$work/files"; then fail "build or data files in the package"; fi

# Its dependencies: the libraries the program links (found by dpkg-shlibdeps) and the fonts
# its pages are laid out in.
depends=$(dpkg-deb -f "$deb" Depends)
for want in fonts-liberation libqt6widgets6 libqt6printsupport6 libc6; do
  grep -q "$want" <<<"$depends" || fail "Depends lacks $want: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = tenvora ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"

# The menu entry starts the installed launcher; the metainfo is valid and names this release.
dpkg-deb -x "$deb" "$work/root"
grep -qx 'Exec=/usr/bin/tenvora-launch' "$work/root/usr/share/applications/tenvora.desktop" ||
  fail "menu entry: $(grep Exec "$work/root/usr/share/applications/tenvora.desktop")"
metainfo="$work/root/usr/share/metainfo/org.tenvora.Tenvora.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo's newest release is not $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "the metainfo is not valid"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/tenvora.desktop" ||
    fail "the menu entry is not valid"
fi
"$work/root/usr/bin/tenvora" --version | grep -q "$version" || fail "the packaged program's version"
echo "package ok: $(basename "$deb"), $(wc -l <"$work/files") entries"
