#!/usr/bin/env bash
# The layer rule: engine/ never includes game/, and game/ never includes SDL, GL or ImGui headers.
# Those headers sit in the system include path, so only a look at the sources can guard it.
set -uo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root" || exit 2
bad=0
report() { echo "layer rule broken: $1"; bad=1; }
while IFS= read -r line; do report "$line (engine/ includes game/)"; done < <(
  grep -rnE '^\s*#\s*include\s*[<"]game/' engine --include='*.h' --include='*.cpp' --include='*.hpp')
while IFS= read -r line; do report "$line (game/ includes a platform header)"; done < <(
  grep -rnE '^\s*#\s*include\s*[<"](SDL[^">]*|GL/[^">]*|GLES[^">]*|epoxy/[^">]*|imgui[^">]*|backends/[^">]*)[">]' game \
    --include='*.h' --include='*.cpp' --include='*.hpp')
if [ "$bad" -eq 0 ]; then echo "layer rule holds"; fi
exit "$bad"
