#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests, console scenarios and the windowed checks under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
PULAU_CMAKE_ARGS="-DPULAU_WERROR=ON ${PULAU_CMAKE_ARGS:-}" bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
