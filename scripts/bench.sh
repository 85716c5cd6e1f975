#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (release, in build-bench/), runs them and prints
# one table of the game's figures, with the machine they ran on, on stdout. Progress goes to
# stderr; the run takes a few minutes, the hour of simulated play about two of them. The JSON
# results stay in build-bench/results/.
#   scripts/bench.sh             MOTOFLIP_JOBS=N limits the build to N parallel jobs
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

dir=build-bench
results=$dir/results
log=$dir/build.log
jobs=${MOTOFLIP_JOBS:-$(scripts/build-jobs.sh)}
mkdir -p "$results"

# The game fixture the benchmarks play through comes with the tests; only the benchmarks are built.
echo "bench: building the benchmarks in $dir/ (log in $log)" >&2
if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOTOFLIP_TESTS=ON \
    -DMOTOFLIP_BENCH=ON &&
    cmake --build "$dir" -j "$jobs" --target motoflip game_bench render_bench shop_bench \
        file_log_bench host_bench; } \
    >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "bench: the build failed; the whole log is in $log" >&2
    exit 1
fi

# run NAME WHAT COMMAND...: runs one benchmark program, its JSON into $results/NAME.json.
run() {
    local name=$1 what=$2
    shift 2
    echo "bench: $what" >&2
    "$@" >"$results/$name.json"
}
bin=$dir/bench
game='AutopilotFrame|PhysicsAndBehavioursOfTheGameWorld|GameFrameSoftware540x960'
game+='|GameFrameSoftware1080x1920|GhostWorkInAFrame|GhostFileOfThreeMinutes'
game+='|StartToFirstInteractiveFrame|GemBalanceSave|ShopFrame|ShopOpening|RaceRightAfterTheStart'
run game "game frames, physics step, rendered frames, start-up, gem saves, shop frames (about 2 min)" \
    "$bin/game_bench" --benchmark_format=json --benchmark_filter="^BM_($game)"
# A process of its own, so that its memory figures are the hour's alone.
run hour "an hour of simulated play (about 2 minutes)" \
    "$bin/game_bench" --benchmark_format=json --benchmark_filter='^BM_AnHourOfPlay'
run render "the synthetic scene, rendered" \
    "$bin/render_bench" --benchmark_format=json \
    --benchmark_filter='^BM_(WorldFrameSoftware540x960|RawSdlFrame540x960)/'
run shop "shop refresh" "$bin/shop_bench" --benchmark_format=json
run host "UI frames with and without 2,000 elements" \
    "$bin/host_bench" --benchmark_format=json --benchmark_filter='^BM_UiFrame'
run file_log "file log and spdlog" "$bin/file_log_bench" --json 400000

# The whole process, from exec to exit, on a data folder that the warm-up runs made.
echo "bench: the whole process of a two-frame headless run, and true" >&2
start_data=$(mktemp -d)
trap 'rm -rf "$start_data"' EXIT
hyperfine -N --warmup 5 --runs 60 --export-json "$results/start.json" \
    "$dir/motoflip --headless --frames 2 --data-dir $start_data" true >/dev/null

python3 bench/table.py "$dir"
