#!/usr/bin/env bash
# The game in a real window under Xvfb, driven by real X events from xdotool (XTEST): F12 writes a
# screenshot, a right-button drag turns the camera, moving the focus to another window pauses and
# stills the world, and the close request a window manager sends (WM_DELETE_WINDOW) saves the day
# before the game goes. The session's journal (--record) then replays headless to the same clock
# the save holds.
# Arguments: the pulau binary and a scratch folder.
set -u
BIN=$1
OUT=$2
XCLOSE=${X_CLOSE:-$(dirname "$BIN")/tests/x_close}
fail() { echo "FAIL: $*"; exit 1; }

if [ "${3:-}" != "inside" ]; then
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs xvfb)"
    command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"
    command -v xmessage >/dev/null || fail "xmessage is missing (scripts/setup.sh installs x11-utils)"
    [ -x "$XCLOSE" ] || fail "no x_close tool at $XCLOSE"
    rm -rf "$OUT"
    mkdir -p "$OUT"
    X_CLOSE=$XCLOSE timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$BIN" "$OUT" inside
    exit $?
fi

DATA=$OUT/data
mkdir -p "$DATA"
cat > "$OUT/start.txt" <<'SCRIPT'
new
clear_animals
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
# The loop runs once a real F12 from the keyboard has written its screenshot (a loaded machine
# may take seconds over the first frames).
wait_for() {  # wait_for SECONDS TEST...
    local n=$(( $1 * 10 )); shift
    for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
    return 1
}
shot_exists() { ls "$DATA"/screenshots/pulau_*.png >/dev/null 2>&1; }
logged() { grep -q "$1" "$OUT/game.log"; }
xdotool key F12
wait_for 60 shot_exists || { cat "$OUT/game.log"; fail "a real F12 wrote no screenshot"; }
sleep 0.5

# the right button held over the world and dragged to the right turns the camera
xdotool mousemove --window "$WID" 640 330
xdotool mousedown 3
for _ in $(seq 10); do xdotool mousemove_relative -- 20 0; sleep 0.05; done
xdotool mouseup 3
sleep 0.5

# another window takes the focus for three seconds, then the game gets it back
xmessage -geometry 200x80+0+0 "jendela lain" &
OTHER=$!
MID=""
for _ in $(seq 50); do
    MID=$(xdotool search --name "^xmessage$" 2>/dev/null | head -1)
    [ -n "$MID" ] && break
    sleep 0.1
done
[ -n "$MID" ] || fail "the other window never appeared"
xdotool windowfocus --sync "$MID"
wait_for 30 logged "\[Window\] focus lost" || fail "the game never heard of the focus loss"
sleep 3
xdotool windowfocus --sync "$WID"
wait_for 30 logged "\[Window\] focus gained" || fail "the game never heard the focus come back"
sleep 1
kill "$OTHER" 2>/dev/null

# the window manager's close button
"$XCLOSE" "$WID" || fail "could not send the close request"
for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME" 2>/dev/null && { kill "$GAME"; fail "the game did not close on the close request"; }
wait "$GAME"
status=$?
[ $status -eq 0 ] || { tail -20 "$OUT/game.log"; fail "the game exited with $status"; }

grep -q "\[Window\] focus lost" "$OUT/game.log" || fail "the game never heard of the focus loss"
grep -q "\[Window\] focus gained" "$OUT/game.log" || fail "the game never heard the focus come back"
grep -q "\[Save\] saved on quit: day 1" "$OUT/game.log" || fail "no save on the close request"
SAVE=$DATA/kirau_wirasagi_v8_save.json
[ -s "$SAVE" ] || fail "no save file"
grep -q "^drag_right " "$OUT/journal.txt" || fail "the journal has no camera drag"
grep -q "^focus lost" "$OUT/journal.txt" || fail "the journal has no focus loss"
echo "ok: closed with status 0, saved on quit, drag and focus in the journal"

# The replay: the same clock as the save, a turned camera, and the steps spent without focus
# did not move the clock.
cp "$OUT/journal.txt" "$OUT/replay.txt"
printf 'get time_of_day\nget cam_yaw\nexpect visible:UI/HUD/PausePanel == true\n' >>"$OUT/replay.txt"
"$BIN" --headless --seed 5 --data-dir "$OUT/replay_data" --script "$OUT/replay.txt" >"$OUT/replay.out" 2>"$OUT/replay.log" ||
    { cat "$OUT/replay.out"; fail "the journal did not replay"; }
saved_time=$(sed -n 's/.*"time":\([0-9.eE+-]*\).*/\1/p' "$SAVE")
replay_time=$(awk '$1 == "time_of_day" { print $3 }' "$OUT/replay.out")
cam_yaw=$(awk '$1 == "cam_yaw" { print $3 }' "$OUT/replay.out")
awk -v a="$saved_time" -v b="$replay_time" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 1e-6) }' ||
    fail "the save's time $saved_time differs from the replay's $replay_time"
awk -v y="$cam_yaw" 'BEGIN { exit !(y > 0.5) }' || fail "the drag turned the camera only to $cam_yaw"
# steps of the whole session and of the time away, from the journal
read -r total away < <(awk '
    /^focus lost/ { out = 1 } /^focus gained/ { out = 0 }
    $1 == "step" { t += $2; if (out) a += $2 }
    END { print t, a }' "$OUT/journal.txt")
awk -v a="$away" 'BEGIN { exit !(a >= 5) }' || fail "only $away steps passed away from the window"
# the clock runs 0.08 game hours a real second, only while the window has the focus
expected=$(awk -v t="$total" -v a="$away" 'BEGIN { printf "%.6f", 8.0 + (t - a) / 60.0 * 0.08 }')
awk -v s="$saved_time" -v e="$expected" 'BEGIN { d = s - e; if (d < 0) d = -d; exit !(d < 0.002) }' ||
    fail "the clock reads $saved_time, expected $expected for $total steps with $away away"
echo "ok: replay time $replay_time = save time; camera yaw $cam_yaw; $away of $total steps away left the clock still"
echo "PASS"
