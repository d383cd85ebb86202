#!/usr/bin/env bash
# Formats the C and C++ sources of the repository with the style of
# .clang-format. With --check nothing is changed: the files whose format
# differs are listed and the exit status is 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h' '*.hpp')
if ! $check; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
# One clang-format for every file: starting it once per file takes longer
# than the formatting itself. It names each place that would change.
if report=$(clang-format --dry-run --Werror --style=file "${files[@]}" 2>&1); then
  exit 0
fi
differ=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
# Any other failure (a file it cannot read) is shown as clang-format says it.
echo "${differ:-$report}"
exit 1
