#!/usr/bin/env bash
# Builds the game for the web and serves it on this machine:
#
#   scripts/web.sh [--build-only] [PORT]     (default port 8080)
#
# Installs what is missing, builds the third-party libraries from Debian's source packages once
# (scripts/web-deps.sh, cached outside the repository), builds the page into build-web/
# (index.html, motoflip.js, motoflip.wasm, motoflip.data), prints its download size as a web
# server sends it (gzip), and serves build-web/ on http://127.0.0.1:PORT/ until stopped.
# MOTOFLIP_WEB_SETTINGS=FILE packages a settings.toml with the page (a login server, say).
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
if [[ "${1:-}" == --build-only ]]; then
    serve=0
    shift
fi
port=${1:-8080}
scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs  # emscripten's JavaScript tools need Debian's node modules

jobs=$(nproc)
started=$SECONDS
prefix=$(scripts/web-deps.sh "$jobs")
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMOTOFLIP_WEB_PREFIX="$prefix" -DMOTOFLIP_WEB_SETTINGS="${MOTOFLIP_WEB_SETTINGS:-}" >/dev/null
cmake --build build-web -j "$jobs"
echo "motoflip: web build ready in $((SECONDS - started)) s"

total=0
for file in index.html motoflip.js motoflip.wasm motoflip.data; do
    size=$(gzip -9 -c "build-web/$file" | wc -c)
    total=$((total + size))
    printf '  %-14s %9d bytes, %9d gzipped\n' "$file" "$(stat -c %s "build-web/$file")" "$size"
done
printf '  %-14s %9s        %9d gzipped\n' "the page" "" "$total"

if [[ $serve -eq 1 ]]; then
    exec python3 scripts/web-serve.py build-web "$port"
fi
