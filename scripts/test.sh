#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the release build
# (which also leaves build/motoflip), then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the screen walk in the Oppo and Vivo builds, then the threaded
# parts (engine log, HTTP, file log, console) under ThreadSanitizer, then every fuzz target for a
# short while (built with clang), and last the web build played in headless Chromium
# (scripts/web-test.sh). Window tests run under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(scripts/build-jobs.sh)
# ccache lets the channel builds below reuse the release build's objects: only the files that
# read the channel differ. Paths are made relative to the checkout so every build folder hits.
# lld links the forty-odd test programs three times faster than the default linker, which
# counts in the sanitizer builds, where every program carries the whole game's debug symbols.
export CCACHE_BASEDIR=$PWD
build_tools=(
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
)
configure() {
    cmake -S . -G Ninja "${build_tools[@]}" -B "$@" >/dev/null
}
# Line tables are all a sanitizer's report needs, and cost less to compile and link than full
# debug information.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
run_suite() {
    local dir=$1
    shift
    configure "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
    # xvfb-run gives the window tests a display; everything else runs headless anyway.
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

threaded_tests=(engine_core_tests engine_http_tests diagnostics_files_tests file_log_test gui_console_test
    render_tests)
threaded_pattern='^(LogTest|Http[A-Za-z]*Test|FileLogOutputTest|FileLogTest|GUIConsoleLinesTest|GUIConsoleInGameTest|OffscreenTest)\.'

run_suite build -DCMAKE_BUILD_TYPE=Release -DMOTOFLIP_TESTS=ON -DMOTOFLIP_BENCH=ON
# print_suppressions=0: the table of suppressed leaks would come after the JSON report the run
# tests read as the last line of a run's output.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    run_suite build-asan "${sanitizer_flags[@]}" -DMOTOFLIP_SANITIZE=ON -DMOTOFLIP_BENCH=OFF
# The other channels' screens: their builds make only the screen walk (Oppo and Vivo add the
# contact panel and the help panel), in a release build each.
for channel in oppo vivo; do
    configure "build-$channel" -DCMAKE_BUILD_TYPE=Release -DMOTOFLIP_TESTS=ON \
        -DMOTOFLIP_BENCH=OFF -DMOTOFLIP_CHANNEL="$channel"
    cmake --build "build-$channel" -j "$jobs" --target screen_walk_tests
    ctest --test-dir "build-$channel" -j "$jobs" --output-on-failure --timeout 600 \
        -R '^ScreenWalkTest\.'
done
configure build-tsan "${sanitizer_flags[@]}" -DMOTOFLIP_TSAN=ON -DMOTOFLIP_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target "${threaded_tests[@]}"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -j "$jobs" --output-on-failure \
    --timeout 600 -R "$threaded_pattern"
scripts/fuzz.sh 15
scripts/web-test.sh
