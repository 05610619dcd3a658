#!/usr/bin/env bash
# cmake --install into a scratch prefix: the binary, the assets, the desktop entry and its icon land
# where a desktop looks for them, and the installed binary, started from elsewhere, finds its assets
# under the prefix and plays a script.
# Arguments: the build folder, a scratch folder, and the png_stats tool.
set -u
BUILD=$1
OUT=$2
STATS=$3
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$OUT"
mkdir -p "$OUT"
PREFIX=$OUT/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$OUT/install.log" 2>&1 || { cat "$OUT/install.log"; fail "cmake --install failed"; }
for f in bin/pulau share/applications/pulau_kirau.desktop share/icons/hicolor/256x256/apps/pulau_kirau.png \
         share/pulau_kirau/assets/pulau_kirau.png; do
    [ -s "$PREFIX/$f" ] || fail "cmake --install left out $f"
done
[ -x "$PREFIX/bin/pulau" ] || fail "the installed binary is not executable"
DESKTOP=$PREFIX/share/applications/pulau_kirau.desktop
for line in "Type=Application" "Name=Pulau Kirau" "Exec=pulau" "Icon=pulau_kirau" "Terminal=false"; do
    grep -qx "$line" "$DESKTOP" || fail "the desktop entry has no line $line"
done
[ "$("$STATS" "$PREFIX/share/icons/hicolor/256x256/apps/pulau_kirau.png" | awk '$1 == "size" { print $2 "x" $3 }')" = "256x256" ] ||
    fail "the icon is not 256x256"
awk -v v="$("$STATS" "$PREFIX/share/icons/hicolor/256x256/apps/pulau_kirau.png" | awk '$1 == "colours" { print $NF }')" \
    'BEGIN { exit !(v >= 40) }' || fail "the icon is nearly blank"

# Run from another folder: the assets are found under the prefix, not in the source tree.
cd /
"$PREFIX/bin/pulau" --help >"$OUT/help.txt" || fail "--help failed"
grep -qx "The assets: $PREFIX/share/pulau_kirau/assets" "$OUT/help.txt" || { cat "$OUT/help.txt"; fail "the installed game looks for its assets elsewhere"; }
printf 'new\nexpect state == "PLAYING"\n' >"$OUT/play.txt"
"$PREFIX/bin/pulau" --headless --data-dir "$OUT/data" --script "$OUT/play.txt" >"$OUT/play.out" 2>&1 || { cat "$OUT/play.out"; fail "the installed game did not play"; }
echo "PASS"
