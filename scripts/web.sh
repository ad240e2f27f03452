#!/usr/bin/env bash
# The browser build (WebAssembly + WebGL 2) into build-web/www/, see docs/web.md.
#   scripts/web.sh                  build
#   scripts/web.sh --serve [PORT]   build, then serve build-web/www on 127.0.0.1 (default port 8021)
#   scripts/web.sh --test           build, then run the browser tests (tests/web, headless Chromium)
#   scripts/web.sh --bench          build, then measure download size, start time and frame times
#   scripts/web.sh --shots          build, then take docs/images/web-phone-*.png in Chromium
# The libraries (SDL2, Bullet, Recast/Detour, libogg, libvorbis, fmt) are built from Debian's own
# sources, the versions the desktop build links, into a prefix cached under
# ~/.cache/ashgrove-web/ (ASH_WEB_CACHE) and rebuilt only when missing or when a version changes.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ASH_WEB_BUILD:-$ROOT/build-web}
CACHE=${ASH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ashgrove-web}
JOBS=${ASH_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
MODE=build PORT=8021
case "${1:-}" in
  "") ;;
  --serve) MODE=serve; PORT=${2:-$PORT} ;;
  --test) MODE=test ;;
  --bench) MODE=bench ;;
  --shots) MODE=shots ;;
  -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 1 ;;
esac
# emcc's JavaScript optimizer needs Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# ---- packages --------------------------------------------------------------------------------
# The -dev packages are the desktop build's: their source versions are the ones built here.
PKGS=(emscripten chromium ninja-build cmake pkg-config dpkg-dev python3 nodejs
      libsdl2-dev libbullet-dev librecast-dev libogg-dev libvorbis-dev libfmt-dev
      libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev libtinygltf-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's node carries npm separately; a node from elsewhere may bring its own.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# ---- the library prefix ----------------------------------------------------------------------
# source package, the -dev package whose version it is
LIBS=(libsdl2:libsdl2-dev bullet:libbullet-dev recastnavigation:librecast-dev libogg:libogg-dev
      libvorbis:libvorbis-dev fmtlib:libfmt-dev)
RECIPE=2  # bump when the way the libraries are built changes
key="recipe=$RECIPE emscripten=$(dpkg-query -W -f='${Version}' emscripten)"
for l in "${LIBS[@]}"; do key+=" ${l%%:*}=$(dpkg-query -W -f='${source:Version}' "${l#*:}")"; done
PREFIX="$CACHE/prefix-$(echo "$key" | sha256sum | cut -c1-12)"

src_dir() { find "$1" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -1; }

build_prefix() {
  local work="$CACHE/work-$$"
  rm -rf "$work"; mkdir -p "$work/src" "$work/build"
  trap 'rm -rf "$work"' RETURN
  # Debian 12 ships no deb-src lines: add them for the mirrors the machine already uses.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list 2>/dev/null; then
    echo "web.sh: adding deb-src lines for the configured mirror"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    elif grep -qs '^deb ' /etc/apt/sources.list; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    else
      echo "web.sh: no apt source to derive deb-src lines from" >&2; return 1
    fi
    $SUDO apt-get update
  fi
  local want=()
  for l in "${LIBS[@]}"; do want+=("${l%%:*}=$(dpkg-query -W -f='${source:Version}' "${l#*:}")"); done
  (cd "$work/src" && apt-get source -q "${want[@]}" > "$work/source.log" 2>&1) \
    || { cat "$work/source.log" >&2; echo "web.sh: apt-get source failed" >&2; return 1; }
  # Installed at its final place (the .pc files name it); versions.txt, written last, marks it whole.
  local out="$PREFIX"
  rm -rf "$out"
  lib() {  # lib NAME SOURCE-PACKAGE CMAKE-ARGS...
    local name=$1 dir; dir=$(src_dir "$work/src" "$2"); shift 2
    echo "web.sh: building $name ($(basename "$dir"))"
    local b="$work/build/$name"
    emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$out" -DCMAKE_FIND_ROOT_PATH="$out" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" "$@" > "$b.configure.log" 2>&1 \
      || { tail -30 "$b.configure.log" >&2; return 1; }
    ninja -C "$b" -j"$JOBS" install > "$b.build.log" 2>&1 || { tail -30 "$b.build.log" >&2; return 1; }
  }
  lib SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  lib Bullet bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON
  lib Recast recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  # libogg's type-size checks cannot run Emscripten's output: the wasm32 sizes are given.
  lib ogg libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF -DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 \
    -DINT32_SIZE=4 -DUINT32_SIZE=4 -DU_INT32_SIZE=4 -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 -DLONG_LONG_SIZE=8
  lib vorbis libvorbis
  lib fmt fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF
  echo "$key" > "$out/versions.txt"
}

mkdir -p "$CACHE"
exec 9> "$CACHE/lock"
flock 9  # two builds on one machine share the cache
if [ ! -f "$PREFIX/versions.txt" ]; then
  s=$SECONDS
  build_prefix
  echo "web.sh: libraries built in $((SECONDS - s)) s into $PREFIX"
  # A prefix of other versions (packages upgraded, a new recipe) is not used again, and a work
  # folder left by a killed build never is: both go, so the cache holds one prefix.
  for old in "$CACHE"/prefix-* "$CACHE"/work-*; do
    [ -e "$old" ] && [ "$old" != "$PREFIX" ] || continue  # (a pattern that matched nothing stays as written)
    echo "web.sh: removing $old"
    rm -rf "$old"
  done
else
  echo "web.sh: libraries from $PREFIX"
fi
flock -u 9

# ---- the game ----------------------------------------------------------------------------------
# Header-only libraries (glm, nlohmann-json, CLI11, stb, tinygltf) come from the machine's -dev
# packages; Emscripten looks only inside its find roots, so they are laid out in one (links, and
# copies of their CMake configs).
HOST=$BUILD/host
rm -rf "$HOST"; mkdir -p "$HOST/include" "$HOST/share/cmake"
for d in glm nlohmann CLI stb tiny_gltf.h; do ln -s "/usr/include/$d" "$HOST/include/$d"; done
for d in glm CLI11 nlohmann_json; do cp -r "/usr/share/cmake/$d" "$HOST/share/cmake/"; done
# pkg-config's answers stay in the CMake cache: a new library prefix starts it afresh.
if [ -f "$BUILD/game/CMakeCache.txt" ] && ! grep -q "^ASH_WEB_PREFIX:PATH=$PREFIX\$" "$BUILD/game/CMakeCache.txt"; then
  rm -f "$BUILD/game/CMakeCache.txt"
fi
s=$SECONDS
emcmake cmake -S "$ROOT" -B "$BUILD/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DASH_BUILD_TESTS=OFF -DASH_BUILD_BENCH=OFF -DASH_WERROR=ON \
  -DASH_WEB_PREFIX="$PREFIX" -DASH_WEB_HOST="$HOST" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
  ${ASH_CCACHE:+-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache} > "$BUILD/configure.log" 2>&1 \
  || { tail -40 "$BUILD/configure.log" >&2; echo "web.sh: configure failed ($BUILD/configure.log)" >&2; exit 1; }
ninja -C "$BUILD/game" -j"$JOBS" ashgrove > "$BUILD/build.log" 2>&1 \
  || { grep -E -A5 'error|Error' "$BUILD/build.log" | head -60 >&2; echo "web.sh: build failed ($BUILD/build.log)" >&2; exit 1; }
echo "web.sh: game compiled and linked in $((SECONDS - s)) s"

# ---- the page ----------------------------------------------------------------------------------
WWW=$BUILD/www
rm -rf "$WWW"; mkdir -p "$WWW"
cp "$BUILD/game/app/ashgrove."{js,wasm,data} "$WWW/"
# The asset packer names each pack with a random id (read only by a preload cache we do not use):
# named by its bytes instead, the same build gives the same page and version, and players do not
# download it again.
pack=$(sha256sum "$WWW/ashgrove.data" | cut -c1-32)
sed -i "s/\"package_uuid\":\"[^\"]*\"/\"package_uuid\":\"$pack\"/" "$WWW/ashgrove.js"
cp "$ROOT/web/index.html" "$ROOT/web/page.js" "$ROOT/web/manifest.webmanifest" "$WWW/"
# The icons: the desktop package's, at the sizes the manifest names.
for n in 192 512; do cp "$ROOT/packaging/icons/${n}x$n/ashgrove.png" "$WWW/icon-$n.png"; done
files=(index.html page.js ashgrove.js ashgrove.wasm ashgrove.data manifest.webmanifest icon-192.png icon-512.png)
version=$(cd "$WWW" && sha256sum "${files[@]}" | sha256sum | cut -c1-16)
list="[\"./\""; for f in "${files[@]}"; do list+=", \"$f\""; done; list+="]"
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|$list|" "$ROOT/web/sw.js" > "$WWW/sw.js"
# Served compressed where the browser takes it (web/serve.py); the .gz are what goes over the wire.
for f in "${files[@]}" sw.js; do gzip -9 -n -k "$WWW/$f"; done
raw=0 wire=0
for f in "${files[@]}"; do raw=$((raw + $(stat -c %s "$WWW/$f"))); wire=$((wire + $(stat -c %s "$WWW/$f.gz"))); done
kb() { echo "$(( ($1 + 512) / 1024 )) KiB"; }
echo "web.sh: build-web/www: version $version; first load $(kb $wire) compressed ($(kb $raw) raw):" \
  "wasm $(kb "$(stat -c %s "$WWW/ashgrove.wasm.gz")"), assets $(kb "$(stat -c %s "$WWW/ashgrove.data.gz")")," \
  "js $(kb "$(stat -c %s "$WWW/ashgrove.js.gz")")"

case $MODE in
  serve)
    echo "web.sh: serving on http://127.0.0.1:$PORT/ (Ctrl+C stops)"
    exec python3 "$ROOT/web/serve.py" --port "$PORT" "$WWW" ;;
  test) exec "$ROOT/tests/web/run.sh" "$WWW" ;;
  bench) exec "$ROOT/tests/web/run.sh" --bench "$WWW" ;;
  shots) exec "$ROOT/tests/web/run.sh" --shots "$ROOT/docs/images" "$WWW" ;;
esac
