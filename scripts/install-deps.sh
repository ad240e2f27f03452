#!/usr/bin/env bash
# Installs the Debian 12 packages Ashgrove needs to build, run and test. Nothing else is downloaded.
set -euo pipefail
PKGS=(build-essential cmake pkg-config
      libsdl2-dev libepoxy-dev libbullet-dev librecast-dev libopenal-dev libvorbis-dev
      libglm-dev nlohmann-json3-dev libstb-dev libtinygltf-dev libmeshoptimizer-dev libfmt-dev libcli11-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core python3
      xvfb xauth libgl1-mesa-dri mesa-utils glslang-tools
      clang-14 libclang-rt-14-dev llvm-14 dpkg-dev  # the sanitizer, fuzz and clang builds; cpack
      help2man gzip  # the man page made from --help
      gettext  # tools/i18n/extract.py and its check: xgettext, msgmerge, msgen, msgattrib
      blender)  # the model scripts (tools/models), and the test that the committed models are theirs
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
