#!/usr/bin/env bash
# Renders the look-test scene under Xvfb with the camera held still, then checks the screenshot:
# not blank, the brick box's sunlit face brighter than its shaded face, its shadow darker than open ground.
set -euo pipefail
BIN="$1"
OUT="$2"
CHECK="$(dirname "$BIN")/render_check"
mkdir -p "$OUT"
rm -f "$OUT/demo.png"
echo "demo_orbit off" > "$OUT/still.txt"

xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --demo --script "$OUT/still.txt" --screenshot "$OUT/demo.png" --frames 30 2>"$OUT/err.log" ||
    { cat "$OUT/err.log"; exit 1; }
test -s "$OUT/demo.png" || { echo "no screenshot written"; exit 1; }
# Programs link when a pass first needs them, so a broken one would only blank that pass: none may fail.
if grep -E '^\[Render\] (shader|program) ' "$OUT/err.log"; then echo "a program failed to build"; exit 1; fi

# Sample rectangles (1280 x 720 pixels) of the still pose, chosen by looking at its screenshot.
LIT_FACE=578,350,35,45      # the box's face turned to the sun
SHADED_FACE=622,345,30,40   # the box's face turned away
SHADOW=675,380,30,20        # the box's shadow on the meadow
OPEN_GROUND=700,430,40,30   # sunlit meadow beside it
"$CHECK" "$OUT/demo.png" not-blank brighter $LIT_FACE $SHADED_FACE 1.2 brighter $OPEN_GROUND $SHADOW 1.2
