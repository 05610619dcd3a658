#!/usr/bin/env bash
# Builds the browser version (scripts/web.sh: libraries once into the cache, then the game) and runs the
# headless-Chromium tests on it against the desktop binary. A build that cannot be made fails the test.
set -uo pipefail
native=$1; out=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$out"
if ! node --experimental-websocket -e 'process.exit(typeof WebSocket === "function" ? 0 : 1)' 2>/dev/null; then
  echo "FAIL: this node ($(node --version 2>/dev/null || echo none)) has no WebSocket; the browser tests need Node 20.10 or newer"
  exit 1
fi
if ! bash "$root/scripts/web.sh" >"$out/web_build.log" 2>&1; then
  tail -n 30 "$out/web_build.log"
  echo "FAIL: the browser build failed (whole log: $out/web_build.log)"
  exit 1
fi
# The package carries a subset of the emoji font: each emoji of the game's texts must be in it.
if ! /usr/bin/python3 "$here/emoji_subset_check.py" /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf \
    "$root/build-web/cmake/fonts/NotoColorEmoji.ttf" "$root/build-web/cmake/generated/package_unicodes.txt"; then
  echo "FAIL: the browser package's emoji font"
  exit 1
fi
cd "$here" && exec node --experimental-websocket web_test.mjs "$root/build-web" "$native" "$here/compare.txt" "$out/run"
