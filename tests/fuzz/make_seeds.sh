#!/usr/bin/env bash
# Writes the save-loader fuzzer's seed corpus: each console script in seeds/ plays a world headless and
# saves it; the save file is copied to corpus/save/NAME.json. Argument: the pulau binary.
set -euo pipefail
BIN=${1:-build/pulau}
HERE=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$HERE/corpus/save"
for script in "$HERE"/seeds/*.txt; do
    name=$(basename "$script" .txt)
    mkdir -p "$scratch/$name"
    "$BIN" --headless --seed 1 --data-dir "$scratch/$name" --script "$script" >"$scratch/$name.out" 2>&1 ||
        { cat "$scratch/$name.out"; echo "make_seeds: $name failed"; exit 1; }
    cp "$scratch/$name/kirau_wirasagi_v8_save.json" "$HERE/corpus/save/$name.json"
    echo "corpus/save/$name.json"
done
