#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests, console scenarios, the windowed checks under Xvfb and the
# browser tests (native stage, g++ with -Werror), then the sanitizer stage (clang 14, ASan + UBSan, fuzzers).
set -euo pipefail
cd "$(dirname "$0")/.."
PULAU_CMAKE_ARGS="-DPULAU_WERROR=ON ${PULAU_CMAKE_ARGS:-}" bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
bash scripts/sanitize.sh
