#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer (build-fuzz/) and runs them, one
# after the other, for SECONDS each (default 60):
#   scripts/fuzz.sh [SECONDS] [TARGET ...]      e.g. scripts/fuzz.sh 30 settings login_reply
# TARGET is a name of fuzz/CMakeLists.txt (chunk_file, settings, ...); no TARGET runs them all.
# Each run starts from the target's seeds and regressions; the inputs it finds go to a scratch
# corpus in build-fuzz/fuzz-corpus/<target>/ (kept for the next run, never in the repository).
# Crashes, leaks, hangs (an input slower than 10 s), running out of memory and sanitizer reports
# are findings: their inputs go to build-fuzz/fuzz-artifacts/<target>/ and the script ends with
# a non-zero status after every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi

scripts/install-deps.sh test

build=build-fuzz
jobs=$(scripts/build-jobs.sh)
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTOFLIP_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target motoflip_fuzz

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for seeds in "$build"/fuzz/*.seeds; do
        targets+=("$(basename "$seeds" .seeds)")
    done
fi

artifacts=$PWD/$build/fuzz-artifacts
echo "fuzz: ${seconds} s a target; findings go to $artifacts/<target>/"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
# The targets' scratch folders (preference stores among them) on a memory file system if there
# is one: syncing a disk would make the store targets a hundred times slower.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm

# The number after "<word>: " in a libFuzzer status line; a final statistic of the log $log.
field() { sed -n "s|.* $1: \([0-9]*\).*|\1|p" <<<"$2"; }
stat() { sed -n "s/^stat::$1: *\([0-9]*\).*/\1/p" "$log"; }

for target in "${targets[@]}"; do
    if [[ ! -x $build/fuzz/${target}_fuzz ]]; then
        echo "fuzz: no target named $target (see fuzz/CMakeLists.txt)" >&2
        exit 2
    fi
done

findings=0
for target in "${targets[@]}"; do
    binary=$build/fuzz/${target}_fuzz
    corpus=$build/fuzz-corpus/$target
    mkdir -p "$corpus" "$artifacts/$target" "$build/fuzz-logs"
    inputs=()
    while IFS= read -r folder; do
        [[ -d $folder ]] && inputs+=("$folder")
    done <"$build/fuzz/$target.seeds"
    [[ -d fuzz/regressions/$target ]] && inputs+=("fuzz/regressions/$target")
    log=$build/fuzz-logs/$target.log

    status=0
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
        -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/$target/" \
        "$corpus" "${inputs[@]}" 2>"$log" || status=$?

    # The first and last status lines ("#N INITED cov: ... ft: ... corp: ... exec/s: ...") and
    # the final statistics ("stat::number_of_executed_units: N").
    inited=$(grep -m1 -E '^#[0-9]+[[:space:]]+INITED' "$log" || true)
    last=$(grep -E '^#[0-9]+[[:space:]]+' "$log" | tail -n 1 || true)
    runs=$(stat number_of_executed_units)
    runs=${runs:-$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")}
    rate=$(stat average_exec_per_sec)
    cov=$(field cov "$last")
    start=$(field cov "$inited")
    printf 'fuzz: %-16s runs %9s  exec/s %6s  corpus %5s  cov %5s (+%s)  ft %6s  new inputs %s\n' \
        "$target" "${runs:-?}" "${rate:-$(field exec/s "$last")}" "$(field corp "$last")" \
        "${cov:-?}" "$((${cov:-0} - ${start:-${cov:-0}}))" "$(field ft "$last")" \
        "$(stat new_units_added | grep . || echo ?)"
    if [[ $status -ne 0 ]]; then
        findings=$((findings + 1))
        artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        what=$(grep -m1 -E '^==[0-9]+== ?ERROR|^SUMMARY|runtime error|broken rule|ALARM' "$log" || true)
        echo "fuzz: $target FOUND A FAULT (status $status): ${what:-see $log}" >&2
        echo "fuzz:   input: ${artifact:-none written, see $log}" >&2
        echo "fuzz:   replay: $binary ${artifact:-INPUT}" >&2
        echo "fuzz:   after the fix, add the input under fuzz/regressions/$target/, named for" \
            "what it showed" >&2
    fi
done
# A target passes when its run found nothing.
if [[ $findings -ne 0 ]]; then
    echo "fuzz: $findings of ${#targets[@]} targets found faults; logs in $build/fuzz-logs/" >&2
fi
echo "fuzz: $((${#targets[@]} - findings)) passed, $findings failed"
((findings == 0))
