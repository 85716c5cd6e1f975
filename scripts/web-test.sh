#!/usr/bin/env bash
# The browser test: builds the web page (scripts/web.sh), serves it on 127.0.0.1 and plays it in
# headless Chromium with a phone's viewport and touch (tests/web/browser_test.mjs, driven by
# puppeteer-core from the committed package-lock.json). Screenshots, the console and the frame
# times go to build-web/browser-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

out=build-web/browser-test
rm -rf "$out"
mkdir -p "$out"
python3 scripts/web-serve.py build-web 0 >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q "serving" "$out/server.log" && break
    sleep 0.1
done
url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$out/server.log")
# Without a GPU the page runs at a few frames a second on a small machine, where one step's wait
# can run out: a failed run is tried once more, and fails the test only when it fails again.
if ! node tests/web/browser_test.mjs "$url" "$out"; then
    echo "web-test: the browser test failed (above); trying it once more" >&2
    node tests/web/browser_test.mjs "$url" "$out"
fi
