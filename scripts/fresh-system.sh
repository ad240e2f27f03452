#!/usr/bin/env bash
# Proves the package on a clean Debian 12: debootstrap makes a minimal root from the mirror apt
# is configured with here (read from apt's sources now, never stored in the repository), apt
# installs the .deb there with its dependencies, and the installed game runs headless: its
# version, a short bot run, the refusal without a display; then apt removes it.
# Usage (root): scripts/fresh-system.sh [PACKAGE.deb]   (default: build-pkg/ashgrove_*.deb,
# made by scripts/package.sh). Needs the network to the mirror; takes a few minutes, so CI
# does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-system.sh: run as root (debootstrap and chroot need it)" >&2
  exit 1
fi
deb=${1:-$(ls build-pkg/ashgrove_*.deb 2>/dev/null | head -n 1)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "fresh-system.sh: no package; run scripts/package.sh first" >&2
  exit 1
fi
command -v debootstrap > /dev/null || { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap; }

# The first binary-package mirror of apt's sources: deb822 files (URIs: / Types: deb) or
# one-line "deb URL bookworm main" entries.
mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS=""; FS="\n"} {
           deb=0; uri=""; suites=""
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^Types:/ && $i ~ /[ \t]deb([ \t]|$)/) deb=1
             if ($i ~ /^URIs:/) { split($i, a, /[ \t]+/); uri=a[2] }
             if ($i ~ /^Suites:/) suites=$i
           }
           if (deb && uri != "" && suites ~ /[ \t]bookworm([ \t]|$)/) { print uri; exit }
         }' "$f"
  done
  awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
}
MIRROR=$(mirror | head -n 1)
if [ -z "$MIRROR" ]; then
  echo "fresh-system.sh: no bookworm mirror in apt's sources" >&2
  exit 1
fi
echo "fresh-system: mirror $MIRROR"

root=$(mktemp -d /tmp/ashgrove-fresh.XXXXXX)
cleanup() {
  umount "$root/dev/pts" 2> /dev/null || true
  umount "$root/proc" 2> /dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$MIRROR" > "$root.debootstrap.log" 2>&1 ||
  { tail -20 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
echo "fresh-system: debootstrap $((SECONDS - start)) s, $(du -sm "$root" | cut -f1) MB"
mount -t proc proc "$root/proc"
mount -t devpts devpts "$root/dev/pts"
# apt's download user cannot reach a root-owned temporary tree; this root is thrown away anyway.
echo 'APT::Sandbox::User "root";' > "$root/etc/apt/apt.conf.d/90sandbox"
in_root() { chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME=/root LANG=C.UTF-8 "$@"; }

cp "$deb" "$root/tmp/ashgrove.deb"
t=$SECONDS
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/ashgrove.deb > /dev/null
echo "fresh-system: apt install $((SECONDS - t)) s, $(in_root dpkg-query -W -f='${binary:Package}\n' | wc -l) packages in the root"

in_root ashgrove --version
t=$SECONDS
in_root env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ashgrove --headless --autoplay --seed 3 --frames 6000 \
        --data-dir /root/ashgrove --report /root/report.json
python3 - "$root/root/report.json" $((SECONDS - t)) <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
bot = r.get("autoplay") or sys.exit("fresh-system: the report has no bot summary")
print(f"fresh-system: the bot played {r.get('frame')} frames in {sys.argv[2]} s:",
      {k: bot[k] for k in ("escaped", "escapeSeconds", "deaths", "books", "keys") if k in bot})
PY
[ -s "$root/root/ashgrove/ashgrove.log" ] && echo "fresh-system: the log file is written ($(wc -l < "$root/root/ashgrove/ashgrove.log") lines)"
# Drawn by the installed game with the system's font and Mesa's software driver (past the first
# start's brightness screen, so the picture is the menu).
mkdir -p "$root/root/menu"
echo '{"BrightSet": 1}' > "$root/root/menu/prefs.json"
in_root env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ashgrove --frames 40 --strict \
        --data-dir /root/menu --screenshot /root/menu.png
[ "$(head -c 4 "$root/root/menu.png" | tail -c 3)" = "PNG" ]
cp "$root/root/menu.png" "${FRESH_SHOT:-/tmp/ashgrove-fresh-menu.png}"
echo "fresh-system: the menu drawn in the window (offscreen): ${FRESH_SHOT:-/tmp/ashgrove-fresh-menu.png}"
set +e
t=$(date +%s%N)
out=$(in_root ashgrove --data-dir /root/ashgrove 2>&1)
status=$?
ms=$((($(date +%s%N) - t) / 1000000))
set -e
echo "fresh-system: without a display: exit $status in $ms ms: $(echo "$out" | grep -m1 'no display')"
[ $status -eq 2 ]
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ashgrove > /dev/null
[ ! -e "$root/usr/games/ashgrove" ] && [ ! -e "$root/usr/share/ashgrove" ]
echo "fresh-system: removed cleanly; all in $((SECONDS - start)) s"
