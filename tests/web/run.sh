#!/usr/bin/env bash
# The browser tests (or, with --bench, the measurements) against a built www folder:
#   tests/web/run.sh [--bench | --shots OUT-FOLDER] build-web/www
# Serves the folder on a free 127.0.0.1 port, installs playwright-core from the lockfile when
# missing, and runs node's test runner over tests/web/*.test.js.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
MODE=test SHOTS=""
case "${1:-}" in
  --bench) MODE=bench; shift ;;
  --shots) MODE=shots; SHOTS=$(cd "${2:?--shots needs a folder}" && pwd); shift 2 ;;
esac
WWW=$(cd "${1:?usage: run.sh [--bench] WWW-FOLDER}" && pwd)
[ -f "$WWW/index.html" ] || { echo "run.sh: no index.html in $WWW (scripts/web.sh builds it)" >&2; exit 1; }
[ -d "$HERE/node_modules/playwright-core" ] || (cd "$HERE" && npm ci --no-audit --no-fund --loglevel=error)
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export ASH_WEB_COUNT=$(mktemp)
python3 "$HERE/../../web/serve.py" --port "$PORT" --count "$ASH_WEB_COUNT" "$WWW" > /dev/null &
SERVER=$!
trap 'kill $SERVER 2>/dev/null; rm -f "$ASH_WEB_COUNT"' EXIT
for _ in $(seq 50); do (: > "/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break; sleep 0.1; done
export ASH_WEB_URL="http://127.0.0.1:$PORT/" ASH_WEB_WWW="$WWW"
export ASH_DESKTOP_GAME=${ASH_DESKTOP_GAME:-$HERE/../../build/app/ashgrove}
cd "$HERE"
case $MODE in
  bench) node bench.js ;;
  shots) node shots.js "$SHOTS" ;;
  # Each file is a browser drawing on the CPU: two at once only where there are cores for both.
  *) node --test --test-concurrency="${ASH_WEB_TEST_JOBS:-$(( $(nproc) > 4 ? 2 : 1 ))}" ./*.test.js ;;
esac
