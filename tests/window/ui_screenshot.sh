#!/usr/bin/env bash
# The windowed demo under Xvfb: its screenshot shows the overlay's label with colour emoji and its button.
# Arguments: the pulau binary and a scratch folder. PNG_STATS may name the png_stats tool.
set -u
BIN=$1
OUT=$2
STATS=${PNG_STATS:-$(dirname "$BIN")/tests/png_stats}
SHOT=$OUT/demo.png
mkdir -p "$OUT"
rm -f "$SHOT"

fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"
[ -x "$STATS" ] || fail "no png_stats tool at $STATS"

timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --demo --screenshot "$SHOT" --frames 10 >"$OUT/run.log" 2>&1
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

[ "$("$STATS" "$SHOT" | awk '$1 == "size" { print $2 "x" $3 }')" = "1280x720" ] || fail "the screenshot is not 1280x720"
at_least "spread of the whole picture" "$(value stddev)" 8
at_least "distinct colours" "$(value colours)" 40
# The overlay as app/demo_ui.cpp lays it out: a yellow title, a teal button, and a line of emoji.
at_least "title yellow pixels" "$(value near --near facc15 40)" 300
at_least "button teal pixels" "$(value near --near 0e7490 24)" 10000
at_least "colourful pixels in the emoji line" "$(value colourful --region 58 100 520 40)" 150
# The button's caption is drawn on it: light pixels inside the button.
at_least "caption pixels on the button" "$(value near --region 60 250 505 44 --near ffffff 40)" 200
echo "PASS"
