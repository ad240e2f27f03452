#!/usr/bin/env bash
# The browser tests (or, with --bench, the measurements) against a built www folder:
#   tests/web/run.sh [--bench] build-web/www
# Serves the folder on a free 127.0.0.1 port, installs playwright-core from the lockfile when
# missing, and runs node's test runner over tests/web/*.test.js.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BENCH=0
[ "${1:-}" = "--bench" ] && { BENCH=1; shift; }
WWW=$(cd "${1:?usage: run.sh [--bench] WWW-FOLDER}" && pwd)
[ -f "$WWW/index.html" ] || { echo "run.sh: no index.html in $WWW (scripts/web.sh builds it)" >&2; exit 1; }
[ -d "$HERE/node_modules/playwright-core" ] || (cd "$HERE" && npm ci --no-audit --no-fund --loglevel=error)
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$HERE/../../web/serve.py" --port "$PORT" "$WWW" > /dev/null &
SERVER=$!
trap 'kill $SERVER 2>/dev/null' EXIT
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$PORT/" > /dev/null && break; sleep 0.1; done
export ASH_WEB_URL="http://127.0.0.1:$PORT/"
cd "$HERE"
if [ $BENCH = 1 ]; then
  node bench.js
else
  node --test --test-concurrency="${ASH_WEB_TEST_JOBS:-2}" ./*.test.js
fi
