#!/usr/bin/env bash
# The game in an 800x600 window (--window) under Xvfb: the 3D picture and the HUD reach the window's
# edges (no bands), the HUD anchored to them: vitals top left, the clock top right, the hotbar at the bottom.
# Arguments: the pulau binary and a scratch folder. PNG_STATS may name the png_stats tool.
set -u
BIN=$1
OUT=$2
STATS=${PNG_STATS:-$(dirname "$BIN")/tests/png_stats}
SHOT=$OUT/camp_800x600.png
mkdir -p "$OUT"
rm -f "$SHOT"

fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"
[ -x "$STATS" ] || fail "no png_stats tool at $STATS"

cat >"$OUT/camp.txt" <<'SCRIPT'
new
set weather_timer 999
set is_raining false
set time_of_day 10.0
step 2
SCRIPT
timeout 240 xvfb-run -a -s "-screen 0 800x600x24" "$BIN" --seed 1 --data-dir "$OUT/data" --window 800x600 \
    --script "$OUT/camp.txt" --screenshot "$SHOT" --frames 20 >"$OUT/run.log" 2>&1
status=$?
[ $status -eq 0 ] || { cat "$OUT/run.log"; fail "the windowed run exited with $status"; }
[ -s "$SHOT" ] || fail "no screenshot written"

# value KEY [png_stats arguments]: the number png_stats prints after KEY.
value() {
    local key=$1; shift
    "$STATS" "$SHOT" "$@" | awk -v k="$key" '$1 == k { print $NF }'
}
at_least() {  # at_least WHAT VALUE MIN
    awk -v v="$2" -v m="$3" 'BEGIN { exit !(v >= m) }' || fail "$1 is $2, expected at least $3"
    echo "ok: $1 = $2 (>= $3)"
}
at_most() {  # at_most WHAT VALUE MAX
    awk -v v="$2" -v m="$3" 'BEGIN { exit !(v <= m) }' || fail "$1 is $2, expected at most $3"
    echo "ok: $1 = $2 (<= $3)"
}

[ "$("$STATS" "$SHOT" | awk '$1 == "size" { print $2 "x" $3 }')" = "800x600" ] || fail "the screenshot is not 800x600"
# The window's clear colour (#05080d) would show as bands where the picture does not reach.
for strip in "top 0 0 800 8" "bottom 0 592 800 8" "left 0 0 8 600" "right 792 0 8 600"; do
    set -- $strip
    at_most "clear-colour pixels in the $1 strip" "$(value near --region $2 $3 $4 $5 --near 05080d 6)" 40
    at_least "spread of the $1 strip" "$(value stddev --region $2 $3 $4 $5)" 4
done
# The HUD at the edges, at five sixths of its design size (the 720 design rows over 600 pixels):
# the red health bar within 40 px of the top-left corner,
at_least "health-bar red at the top left" "$(value near --region 0 0 230 40 --near ef4444 40)" 2000
# the clock's white text ending near the right edge in the top 40 rows,
at_least "clock text at the top right" "$(value near --region 700 10 100 30 --near ffffff 40)" 60
# the hotbar's slot buttons in the last 60 rows.
at_least "hotbar buttons at the bottom" "$(value near --region 100 540 550 30 --near 1f2e42 14)" 5000
echo "PASS"
