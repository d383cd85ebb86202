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
differ=0
for f in "${files[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "$f"
    differ=1
  fi
done
exit $differ
