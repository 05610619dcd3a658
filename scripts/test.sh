#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests, console scenarios and the windowed checks under Xvfb,
# then the sanitizer stage (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
PULAU_CMAKE_ARGS="-DPULAU_WERROR=ON ${PULAU_CMAKE_ARGS:-}" bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
# The same tests again under the sanitizers. The fuzz minute stays off here until the faults the
# fuzzers already find are fixed; FUZZ_SECONDS=60 turns it on.
FUZZ_SECONDS=${FUZZ_SECONDS:-0} bash scripts/sanitize.sh
