#!/usr/bin/env bash
# The keys panel in a real window under Xvfb, at the largest interface size, driven by real X
# events from xdotool: a real click on an action's row, a real key for it, a refused key and Esc.
# The session's journal (--record) then replays headless, where the new key opens the bag in play
# and the old one no longer does.
# Arguments: the pulau binary and a scratch folder.
set -u
BIN=$1
OUT=$2
XCLOSE=${X_CLOSE:-$(dirname "$BIN")/tests/x_close}
fail() { echo "FAIL: $*"; exit 1; }

if [ "${3:-}" != "inside" ]; then
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"
    command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"
    [ -x "$XCLOSE" ] || fail "no x_close tool at $XCLOSE"
    rm -rf "$OUT"
    mkdir -p "$OUT"
    X_CLOSE=$XCLOSE timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$BIN" "$OUT" inside
    exit $?
fi

DATA=$OUT/data
mkdir -p "$DATA"
# Where the rows stand is the window's business: the game says so once it has drawn them.
cat > "$OUT/start.txt" <<'SCRIPT'
click UI/StartPanel/VBox/BtnSettings
slide UI/SettingsPanel/VBox/SliderUiScale 1.25
click UI/SettingsPanel/VBox/BtnKeys
frames 3
get screen_rect:UI/KeysPanel/VBox/KeyGrid/BtnKey_open_bag
get screen_rect:UI/KeysPanel/VBox/KeyGrid/BtnKey_interact
SCRIPT
"$BIN" --seed 5 --data-dir "$DATA" --script "$OUT/start.txt" --record "$OUT/journal.txt" >"$OUT/game.out" 2>"$OUT/game.log" &
GAME=$!

WID=""
for _ in $(seq 150); do
    WID=$(xdotool search --name "Pulau Kirau" 2>/dev/null | head -1)
    [ -n "$WID" ] && break
    sleep 0.2
done
[ -n "$WID" ] || { cat "$OUT/game.log"; fail "the game window never appeared"; }
xdotool windowfocus --sync "$WID"
wait_for() {  # wait_for SECONDS TEST...
    local n=$(( $1 * 10 )); shift
    for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
    return 1
}
printed() { grep -q "screen_rect:UI/KeysPanel/VBox/KeyGrid/BtnKey_interact" "$OUT/game.out"; }
wait_for 90 printed || { cat "$OUT/game.out" "$OUT/game.log"; fail "the game never said where the rows are"; }
# centre of a row, in window pixels, from "screen_rect:PATH = [x,y,w,h]"
centre() {
    grep "screen_rect:UI/KeysPanel/VBox/KeyGrid/$1 " "$OUT/game.out" |
        sed 's/.*\[\(.*\)\]/\1/' | awk -F, '{ printf "%d %d", $1 + $3 / 2, $2 + $4 / 2 }'
}
read -r bag_x bag_y < <(centre BtnKey_open_bag)
read -r act_x act_y < <(centre BtnKey_interact)
[ -n "$bag_x" ] && [ -n "$act_x" ] || fail "no row rects in: $(cat "$OUT/game.out")"
# at 125 % the rows are larger than the 36 design pixels they are drawn from
row_h=$(grep "screen_rect:UI/KeysPanel/VBox/KeyGrid/BtnKey_open_bag " "$OUT/game.out" | sed 's/.*\[\(.*\)\]/\1/' | cut -d, -f4)
awk -v h="$row_h" 'BEGIN { exit !(h > 44 && h < 46) }' || fail "a row is $row_h px high at 125 %, not 45"

xdotool mousemove --window "$WID" "$bag_x" "$bag_y" click 1
sleep 0.5
xdotool key g
sleep 0.5
xdotool mousemove --window "$WID" "$act_x" "$act_y" click 1
sleep 0.5
xdotool key 4
sleep 0.3
xdotool key Escape
sleep 0.5

"$XCLOSE" "$WID" || fail "could not send the close request"
for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME" 2>/dev/null && { kill "$GAME"; fail "the game did not close on the close request"; }
wait "$GAME"
status=$?
[ $status -eq 0 ] || { tail -20 "$OUT/game.log"; fail "the game exited with $status"; }
grep -q "^click UI/KeysPanel/VBox/KeyGrid/BtnKey_open_bag" "$OUT/journal.txt" || { cat "$OUT/journal.txt"; fail "the real click missed the bag's row"; }
grep -q "^click UI/KeysPanel/VBox/KeyGrid/BtnKey_interact" "$OUT/journal.txt" || { cat "$OUT/journal.txt"; fail "the real click missed the action's row"; }
echo "ok: real clicks on two rows at 125 %, closed with status 0"

# The replay: the bag moved to G, the action kept E / F (4 refused, Esc gave up), and in play G
# opens the bag while I does not.
grep -v '^frames \|^get ' "$OUT/journal.txt" >"$OUT/replay.txt"  # headless draws nothing to wait for
cat >>"$OUT/replay.txt" <<'SCRIPT'
expect text:UI/KeysPanel/VBox/KeyGrid/BtnKey_open_bag == "Tas: G / B"
expect text:UI/KeysPanel/VBox/KeyGrid/BtnKey_interact == "Aksi: E / F"
expect text:UI/KeysPanel/VBox/LblKeysHint == "Dibatalkan; tombol Aksi tidak berubah."
expect ui_scale ~= 1.25 0.0001
new
key I
expect visible:UI/HUD/BagPanel == false
key G
expect visible:UI/HUD/BagPanel == true
SCRIPT
"$BIN" --headless --seed 5 --data-dir "$OUT/replay_data" --script "$OUT/replay.txt" >"$OUT/replay.out" 2>"$OUT/replay.log" ||
    { cat "$OUT/journal.txt" "$OUT/replay.out"; fail "the journal did not replay to the new keys"; }
echo "PASS"
