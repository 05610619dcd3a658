#!/usr/bin/env bash
# Renders the named gallery spots (scripts/gallery/*.txt) under Xvfb into a folder of PNGs to look at.
#
#   scripts/gallery.sh [-o OUTDIR] [-b BINARY] [-j JOBS] [NAME...]
#
# OUTDIR defaults to build/gallery, BINARY to build/pulau; NAMEs pick spots (default: all).
# A spot's script may start with "# size: WxH" (default 1280x720) and "# frames: N" (default 30).
# Each spot writes NAME.png and NAME.log (the game's output). Exit status 1 if any spot failed.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SPOTS=$ROOT/scripts/gallery
OUT=$ROOT/build/gallery
BIN=$ROOT/build/pulau
JOBS=${GALLERY_JOBS:-2}

while getopts "o:b:j:h" opt; do
    case $opt in
    o) OUT=$OPTARG ;;
    b) BIN=$OPTARG ;;
    j) JOBS=$OPTARG ;;
    *) sed -n '2,8p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

command -v xvfb-run >/dev/null || { echo "gallery: xvfb-run is missing (scripts/setup.sh installs xvfb)"; exit 2; }
[ -x "$BIN" ] || { echo "gallery: no game binary at $BIN (build first)"; exit 2; }
mkdir -p "$OUT"
cd "$ROOT"  # the game finds its models under assets/ from here
OUT=$(cd "$OUT" && pwd)

if [ $# -gt 0 ]; then
    names=("$@")
else
    names=()
    for f in "$SPOTS"/*.txt; do names+=("$(basename "$f" .txt)"); done
fi

# Windows of another size than the default need the game's --window option.
has_window_option=0
"$BIN" --help 2>/dev/null | grep -q -- "--window" && has_window_option=1

# render NAME: one spot; prints one result line.
render() {
    local name=$1 script=$SPOTS/$1.txt
    local png=$OUT/$name.png log=$OUT/$name.log
    [ -f "$script" ] || { echo "FAIL    $name: no spot script $script"; return 1; }
    local size frames
    size=$(sed -n 's/^# size: *\([0-9]*x[0-9]*\).*/\1/p' "$script" | head -n 1)
    frames=$(sed -n 's/^# frames: *\([0-9]*\).*/\1/p' "$script" | head -n 1)
    size=${size:-1280x720}
    frames=${frames:-30}
    local args=()
    if [ "$size" != "1280x720" ]; then
        if [ $has_window_option = 0 ]; then
            echo "SKIP    $name: needs a ${size} window, and this binary has no --window option yet"
            rm -f "$png"
            return 1
        fi
        args=(--window "$size")
    fi
    local data
    data=$(mktemp -d)
    rm -f "$png"
    local try status
    # xvfb-run -a can race another run for a display number; one retry covers that.
    for try in 1 2; do
        timeout 300 xvfb-run -a -s "-screen 0 ${size}x24" "$BIN" --seed 1 --data-dir "$data" \
            "${args[@]}" --script "$script" --screenshot "$png" --frames "$frames" >"$log" 2>&1
        status=$?
        [ $status -eq 0 ] && [ -s "$png" ] && break
    done
    rm -rf "$data"
    if [ $status -ne 0 ] || [ ! -s "$png" ]; then
        echo "FAIL    $name: exit $status, see $log"
        return 1
    fi
    echo "ok      $name ($size) -> $png"
}

failed=0
running=0
results=$(mktemp)
for name in "${names[@]}"; do
    { render "$name" >>"$results"; } &
    running=$((running + 1))
    if [ $running -ge "$JOBS" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait
sort "$results"
grep -qv '^ok' "$results" && failed=1
rm -f "$results"
echo "gallery: $(ls "$OUT"/*.png 2>/dev/null | wc -l) pictures in $OUT"
exit $failed
