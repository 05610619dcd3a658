#!/usr/bin/env bash
# The font atlas is built once, before the first frame, with every glyph the game can show: opening
# every panel afterwards (each drawn for a few frames, with its emoji) never rebuilds it, and no text
# asks for a size it lacks. Runs the game under Xvfb; arguments: the pulau binary and a scratch folder.
set -u
BIN=$1
OUT=$2
mkdir -p "$OUT"
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"

cat >"$OUT/panels.txt" <<'SCRIPT'
# the menu, drawn
frames 3
expect ui_atlas_builds == 1
new
set weather_timer 999
set is_raining false
set time_of_day 10.0
give wood 3
give emas 1
give crystal 2
give tali 2
frames 3
key C
frames 3
key I
frames 3
key N
frames 3
key J
frames 3
key M
frames 3
click UI/HUD/CookPanel/VBox/Buttons/BtnBukuResep
frames 3
key Escape
frames 3
key Escape
press interact
frames 3
expect visible:UI/HUD/ChestPanel == true
click UI/HUD/ChestPanel/VBox/Header/BtnCloseChest
clear_animals
tp 0 56
step 40
press interact
frames 3
expect visible:UI/HUD/MerchantPanel == true
set hp 0
step 1
frames 3
expect visible:UI/DeathPanel == true
get ui_atlas_builds
get ui_font_misses
expect ui_atlas_builds == 1
expect ui_font_misses == 0
SCRIPT
timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --seed 1 --data-dir "$OUT/data" --script "$OUT/panels.txt" \
    --screenshot "$OUT/last.png" --frames 1 >"$OUT/run.log" 2>&1
status=$?
grep -E "^ui_|FAIL|error line|font atlas" "$OUT/run.log"
[ $status -eq 0 ] || fail "the windowed run exited with $status (see $OUT/run.log)"
echo "PASS"
