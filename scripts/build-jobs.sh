#!/usr/bin/env bash
# Prints how many compile jobs this machine can take: one per core, but no more than the free
# memory holds at about 1.5 GiB a job (a C++ compile of the game can take that), and at least one.
set -euo pipefail
cores=$(nproc)
available_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
jobs=$cores
if [[ -n "$available_kib" ]]; then
    by_memory=$(( available_kib * 2 / (3 * 1024 * 1024) ))  # MemAvailable / 1.5 GiB
    (( by_memory < jobs )) && jobs=$by_memory
fi
(( jobs < 1 )) && jobs=1
echo "$jobs"
