#!/usr/bin/env bash
# Sets up the machine (Debian packages) and builds the game, its tests and benchmarks into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PULAU_CMAKE_ARGS:-} >/dev/null
cmake --build build -j "$(nproc)"
