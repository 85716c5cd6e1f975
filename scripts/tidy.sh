#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy 14, the checks of .clang-tidy) over the project's sources
# and headers, with the compile commands of the release build (build/, configured here when it
# is missing), and fails when it finds anything.
#   scripts/tidy.sh [FILE_REGEX]   only the sources whose path matches FILE_REGEX
# MOTOFLIP_TIDY_JOBS sets how many clang-tidy processes run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

root=$PWD
build=$root/build
if [[ ! -f "$build/compile_commands.json" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOTOFLIP_TESTS=ON \
        -DMOTOFLIP_BENCH=ON >/dev/null
fi
jobs=${MOTOFLIP_TIDY_JOBS:-$(nproc)}
# The project's own files: not the build folders, nor sources compiled from elsewhere (ImGui's
# backends). FILE_REGEX is a Python expression; the header filter is LLVM's (no look-ahead).
files=${1:-"^$root/(?!build)"}

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet -header-filter="^$root/" "$files" \
    >"$report" 2>&1 || status=$?
# A header's finding is reported once per source that includes it: print each once.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' |
    sort -u || true)
if [[ -n "$findings" ]]; then
    echo "$findings"
    echo "clang-tidy: $(wc -l <<<"$findings") finding(s)" >&2
    exit 1
fi
if [[ $status -ne 0 ]]; then
    cat "$report" >&2
    echo "clang-tidy failed (status $status)" >&2
    exit 1
fi
echo "clang-tidy: no findings"
