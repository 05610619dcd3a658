#!/usr/bin/env bash
# The windowed game over damaged UI font files (truncated, random bytes): it says so in one line, draws
# its menu with the built-in font and exits normally. Arguments: the pulau binary and a scratch folder.
set -u
BIN=$1
OUT=$2
REAL=/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
fail() { echo "FAIL: $*"; exit 1; }
[ -s "$REAL" ] || { echo "SKIP: $REAL is not installed"; exit 0; }
rm -rf "$OUT"; mkdir -p "$OUT"
echo "new" > "$OUT/script.txt"

for kind in truncated random; do
    fonts=$OUT/fonts_$kind
    mkdir -p "$fonts" "$OUT/data_$kind"
    case $kind in
        truncated) head -c 4096 "$REAL" > "$fonts/NotoSans-Regular.ttf" ;;
        random) head -c 20000 /dev/urandom > "$fonts/NotoSans-Regular.ttf" ;;
    esac
    cp "$fonts/NotoSans-Regular.ttf" "$fonts/NotoSans-Bold.ttf"
    PULAU_FONT_DIR=$fonts timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --data-dir "$OUT/data_$kind" \
        --script "$OUT/script.txt" --screenshot "$OUT/$kind.png" --frames 10 >"$OUT/$kind.log" 2>&1
    status=$?
    [ $status -eq 0 ] || { tail -n 30 "$OUT/$kind.log"; fail "$kind font: the windowed run exited with $status"; }
    [ -s "$OUT/$kind.png" ] || fail "$kind font: no screenshot written"
    lines=$(grep -c "built-in font" "$OUT/$kind.log")
    [ "$lines" -eq 1 ] || { cat "$OUT/$kind.log"; fail "$kind font: $lines lines about the built-in font, expected 1"; }
    echo "ok: $kind font falls back to the built-in one"
done
echo "PASS"
