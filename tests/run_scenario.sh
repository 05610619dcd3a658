#!/usr/bin/env bash
# Runs one scenario script headless in a fresh data folder; fails on any FAIL or error line.
set -u
bin=$1; script=$2; data=$3
rm -rf "$data"; mkdir -p "$data"
out=$("$bin" --headless --seed 1 --data-dir "$data" --script "$script" 2>"$data/stderr.txt")
status=$?
printf '%s\n' "$out"
if [ $status -ne 0 ]; then
  echo "--- game log ---"; tail -n 20 "$data/stderr.txt"
fi
exit $status
