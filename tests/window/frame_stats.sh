#!/usr/bin/env bash
# The windowed demo under Xvfb with --frame-stats: one frame_stats line with the frame count asked for,
# times and the 3D passes' draw calls and triangles.
set -u
BIN=$1
OUT=$2
mkdir -p "$OUT"
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"

timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --demo --frames 5 --frame-stats >"$OUT/run.log" 2>"$OUT/err.log"
status=$?
[ $status -eq 0 ] || { cat "$OUT/run.log" "$OUT/err.log"; fail "the windowed run exited with $status"; }
line=$(grep '^frame_stats = ' "$OUT/run.log") || { cat "$OUT/run.log"; fail "no frame_stats line"; }
echo "$line"
num='[0-9]+(\.[0-9]+)?'
pattern="^frame_stats = \{\"frames\":5,\"mean_ms\":$num,\"median_ms\":$num,\"p95_ms\":$num,\"draw_calls\":[1-9][0-9]*,\"triangles\":[1-9][0-9]*,\"ui_draw_calls\":[0-9]+\}$"
[[ $line =~ $pattern ]] || fail "the line is not as expected"
echo "ok"
