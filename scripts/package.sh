#!/usr/bin/env bash
# Builds the Debian package of the game with CPack and prints its path.
#   scripts/package.sh                       installs what is missing, builds build-package/
#                                            (release, no tests) and packages it there
#   scripts/package.sh BUILD_DIR [OUT_DIR]   packages what the built folder BUILD_DIR holds,
#                                            into OUT_DIR (default BUILD_DIR/package)
# Install the result with: sudo apt install ./motoflip_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -eq 0 ]]; then
    scripts/install-deps.sh package
    build=build-package
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOTOFLIP_TESTS=OFF \
        -DMOTOFLIP_BENCH=OFF >/dev/null
    cmake --build "$build" -j "$(scripts/build-jobs.sh)"
else
    build=$1
fi
out=${2:-$build/package}
if [[ ! -f "$build/CPackConfig.cmake" ]]; then
    echo "package.sh: $build is not a configured build folder (no CPackConfig.cmake)" >&2
    exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
ls "$out"/*.deb
