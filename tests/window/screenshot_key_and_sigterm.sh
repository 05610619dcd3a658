#!/usr/bin/env bash
# The screenshot key in a real window: F12 (here from the script's `key F12`, which takes the same
# path as the key) writes a PNG into `screenshots` beside the save with a toast naming it; then
# SIGTERM closes the game as the close button does, saving the world in play.
# Arguments: the pulau binary and a scratch folder. PNG_STATS may name the png_stats tool.
set -u
BIN=$1
OUT=$2
STATS=${PNG_STATS:-$(dirname "$BIN")/tests/png_stats}
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"
[ -x "$STATS" ] || fail "no png_stats tool at $STATS"
rm -rf "$OUT"
mkdir -p "$OUT/data"
printf 'new\nset day_count 3\nkey F12\n' >"$OUT/shot.txt"

xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --data-dir "$OUT/data" --script "$OUT/shot.txt" >"$OUT/game.out" 2>"$OUT/game.log" &
RUNNER=$!
SHOT=""
for _ in $(seq 300); do
    SHOT=$(ls "$OUT"/data/screenshots/pulau_*.png 2>/dev/null | head -1)
    [ -n "$SHOT" ] && grep -q "\[Window\] screenshot" "$OUT/game.log" && break
    SHOT=""
    sleep 0.1
done
[ -n "$SHOT" ] || { kill "$RUNNER"; cat "$OUT/game.log"; fail "F12 wrote no screenshot"; }
sleep 0.5
GAME=$(pgrep -P "$RUNNER" -f "$BIN" | head -1)
[ -n "$GAME" ] || GAME=$(pgrep -f -- "--data-dir $OUT/data" | head -1)
[ -n "$GAME" ] || fail "cannot find the game's process"
kill -TERM "$GAME"
wait "$RUNNER"
status=$?
[ $status -eq 0 ] || { tail -20 "$OUT/game.log"; fail "the game exited with $status after SIGTERM"; }

[ "$("$STATS" "$SHOT" | awk '$1 == "size" { print $2 "x" $3 }')" = "1280x720" ] || fail "the screenshot is not 1280x720"
awk -v v="$("$STATS" "$SHOT" | awk '$1 == "stddev" { print $NF }')" 'BEGIN { exit !(v >= 8) }' || fail "the screenshot is flat"
grep -q "\[Save\] saved on quit: day 3" "$OUT/game.log" || fail "SIGTERM did not save the world in play"
[ -s "$OUT/data/kirau_wirasagi_v8_save.json" ] || fail "no save file"
echo "ok: $(basename "$SHOT") written, SIGTERM saved day 3 and exited 0"
echo "PASS"
