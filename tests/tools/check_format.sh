#!/usr/bin/env bash
# The house style: every C++ file of the repository is as clang-format 14 writes it (.clang-format).
# A file that is not names itself with its first difference; `clang-format-14 -i FILE` fixes it.
set -uo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root" || exit 2
command -v clang-format-14 >/dev/null || { echo "clang-format-14 is missing (scripts/setup.sh installs it)"; exit 2; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find app engine game tests bench tools web -name '*.cpp' -o -name '*.h')
out=$(echo "$files" | xargs clang-format-14 --dry-run -Werror 2>&1)
if [ -n "$out" ]; then
  echo "$out" | grep -E 'error:' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "$out" | head -n 20
  exit 1
fi
echo "every file is formatted"
