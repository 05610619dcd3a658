#!/usr/bin/env bash
# The sanitizer stage: an ASan + UBSan build with clang 14 of the game, its unit tests and the fuzz
# targets (no benchmarks); runs the unit tests, the console scenarios and the windowed checks, then each
# fuzz target for a minute from its seed corpus. Any sanitizer report fails the stage.
# FUZZ_SECONDS=N changes the fuzzing time per target (0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ROOT=$PWD
BUILD=$ROOT/build-sanitize
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
JOBS=$(nproc)

# -O1 keeps the instrumented build quick to compile and the tests quick to run; -g1 gives the reports
# their file and line.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DPULAU_SANITIZE=address,undefined -DPULAU_FUZZ=ON \
      -DPULAU_BENCH=OFF -DPULAU_WERROR=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target pulau unit_tests png_stats render_check fuzz_save fuzz_console

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$ROOT/tests/sanitize/lsan.supp:print_suppressions=0
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 900 -E '^(window|web|install)\.'
# The windowed checks under Xvfb that render and exit by themselves (those that drive the window from
# outside, with xdotool or signals, run in the native stage). Mesa unloads its driver at exit, before
# the leak check, and a leak in an unloaded library has no name to suppress it by: keep the driver
# loaded to the end.
dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
LD_PRELOAD=${dri} ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 900 \
    -R '^window\.(broken_font|frame_stats|render_smoke|ui_screenshot)$'

# Each fuzz target from its seed corpus; what it adds goes to a scratch folder, and a crash leaves its
# reproducer in build-sanitize/fuzz/ and fails the stage.
if [ "$FUZZ_SECONDS" -gt 0 ]; then
    for target in save console; do
        work=$BUILD/fuzz/$target
        mkdir -p "$work/corpus"
        echo "[sanitize] fuzz_$target for ${FUZZ_SECONDS} s"
        (cd "$work" && "$BUILD/tests/fuzz/fuzz_$target" -max_total_time="$FUZZ_SECONDS" -timeout=30 -rss_limit_mb=4096 \
            -dict="$ROOT/tests/fuzz/$target.dict" -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$work/" \
            "$work/corpus" "$ROOT/tests/fuzz/corpus/$target")
    done
fi
echo "[sanitize] no sanitizer report"
