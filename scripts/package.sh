#!/usr/bin/env bash
# Builds the Debian package the way a distribution would and checks it:
#   the Release build with dpkg-buildflags' hardening (fortify, stack protector, PIE, bindnow),
#   no fallback to this checkout's assets, the font from fonts-dejavu-core, then cpack, then
#   lintian, desktop-file-validate and appstreamcli on what was built.
# Usage: scripts/package.sh [BUILD_DIR]   (default build-pkg; the .deb lands there)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-pkg}
scripts/install-deps.sh
missing=()
for p in help2man lintian desktop-file-utils appstream; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DASH_BUILD_TESTS=OFF -DASH_BUILD_BENCH=OFF \
      -DASH_WERROR=ON -DASH_SOURCE_ASSET_FALLBACK=OFF -DASH_SYSTEM_FONT=ON -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$BUILD" -j"$(nproc)"
rm -f "$BUILD"/ashgrove_*.deb
(cd "$BUILD" && cpack -G DEB)
deb=$(ls "$BUILD"/ashgrove_*.deb)
echo "package: $deb"

status=0
# --fail-on warning: a warning fails the build as an error does.
lintian --fail-on error,warning --info "$deb" || status=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
desktop-file-validate "$tmp"/usr/share/applications/*.desktop || status=1
appstreamcli validate --no-net --pedantic "$tmp"/usr/share/metainfo/*.metainfo.xml || status=1
# The build tree's path must not be in the installed game.
if grep -q "$(pwd)" "$tmp/usr/games/ashgrove"; then
  echo "package.sh: the executable names the build tree ($(pwd))"
  status=1
fi
[ $status -eq 0 ] && echo "package.sh: $deb is clean"
exit $status
