#!/usr/bin/env bash
# The shipped models are what their generator writes today: regenerate into a scratch folder and compare.
set -u
SRC=$1
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
command -v python3 >/dev/null || { echo "FAIL: python3 is missing (scripts/setup.sh installs it)"; exit 1; }
python3 "$SRC/assets/mokuva/make_models.py" "$OUT" >/dev/null || { echo "FAIL: the generator stopped"; exit 1; }
status=0
count=0
while IFS= read -r f; do
    rel=${f#"$OUT"/}
    count=$((count + 1))
    if ! cmp -s "$f" "$SRC/assets/mokuva/$rel"; then
        echo "FAIL: assets/mokuva/$rel differs from what make_models.py writes (run it and commit the result)"
        status=1
    fi
done < <(find "$OUT" -type f | sort)
[ $count -gt 0 ] || { echo "FAIL: the generator wrote nothing"; exit 1; }
[ $status -eq 0 ] && echo "ok: $count models match their generator"
exit $status
