#!/usr/bin/env bash
# The camp's two farm beds at 22:00, out of the lantern's reach, under Xvfb: their dark soil keeps its
# warm brown under the blue night fill (more red than blue) instead of sinking into the fog's blue like
# a hole, and stays darker than the grass beside it.
# Arguments: the pulau binary and a scratch folder. PNG_STATS may name the png_stats tool.
set -u
BIN=$1
OUT=$2
STATS=${PNG_STATS:-$(dirname "$BIN")/tests/png_stats}
SHOT=$OUT/night.png
mkdir -p "$OUT"
rm -f "$SHOT"

fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"
[ -x "$STATS" ] || fail "no png_stats tool at $STATS"

# The beds stand at (31, 28) and (33, 30); from (19, 29) they are over 10.5 m away, past the lantern.
cat >"$OUT/night.txt" <<'EOF'
new
clear_animals
set weather_timer 999
set is_raining false
set time_of_day 22.0
tp 19 29
set cam_yaw 0
set cam_dist 14
step 60
EOF
timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --seed 1 --data-dir "$OUT/data" --script "$OUT/night.txt" \
    --screenshot "$SHOT" --frames 20 >"$OUT/run.log" 2>&1
status=$?
[ $status -eq 0 ] || { cat "$OUT/run.log"; fail "the windowed run exited with $status"; }
[ -s "$SHOT" ] || fail "no screenshot written"

# mean_of X Y W H: the region's mean "R G B".
mean_of() { "$STATS" "$SHOT" --region "$@" | awk '$1 == "mean" { print $2, $3, $4 }'; }
luma() { echo "$1" | awk '{ print 0.2126 * $1 + 0.7152 * $2 + 0.0722 * $3 }'; }

grass=$(mean_of 1080 360 40 30)  # open grass east of the beds
echo "grass: $grass"
# Regions inside each bed's soil, clear of its boards (chosen by looking at the screenshot).
for bed in "925 358 20 12" "995 392 40 18"; do
    soil=$(mean_of $bed)
    echo "soil at $bed: $soil"
    echo "$soil" | awk '{ exit !($1 >= $3 * 1.05) }' || fail "the soil at $bed is not brown (red below blue): $soil"
    awk -v s="$(luma "$soil")" -v g="$(luma "$grass")" 'BEGIN { exit !(s < g) }' ||
        fail "the soil at $bed is not darker than the grass: $soil against $grass"
done
echo "PASS"
