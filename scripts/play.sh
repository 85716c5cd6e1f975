#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game, e.g.
#   scripts/play.sh --data-dir /tmp/motoflip
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh game
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOTOFLIP_TESTS=OFF -DMOTOFLIP_BENCH=OFF >/dev/null
cmake --build build --target motoflip -j "$(scripts/build-jobs.sh)"
exec build/motoflip "$@"
