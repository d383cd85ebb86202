#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset for the given time (default 60 s
# each), FUZZ_JOBS of them side by side (default 3), and prints per target
# the runs, the coverage and the findings. Each target grows its corpus in
# build/fuzz/corpus/<target>, starting from the seeds of fuzz/seeds and
# testdata; findings are written to build/fuzz/findings/<target>/. Keep a
# finding under testdata/crashes/<target>/ once it is mended, so that the
# replay test reads it in every preset.
# Usage: scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-3}
build=$root/build/fuzz

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
# Quiet unless the build fails; then its output without the progress lines,
# so that the compiler's errors show.
if ! built=$(cmake --build --preset fuzz --target fuzz spanish test_voices 2>&1); then
  grep -v '^\[[0-9]*/[0-9]*\] ' <<<"$built" >&2
  echo "fuzz.sh: the fuzz preset did not build" >&2
  exit 1
fi

# Every target the preset built, unless the command line names some.
mapfile -t all < <(cd "$build/bin" && ls fuzz_* | sed 's/^fuzz_//')
targets=("${@:-${all[@]}}")

# The seeds of a target, beside its own seed folder.
seeds() {
  case $1 in
    lexicon_file | regex_lexicon) ls "$root"/testdata/lexicons/*.lex ;;
    descriptor_file) ls "$root"/testdata/languages/*.lde "$build"/voices/*.vde "$build"/voices/*.lde ;;
    unit_index) ls "$build"/voices/*.sde ;;
    item_list) ls "$build"/voices/*.epd ;;
    plain_text) ls "$root"/testdata/golden/top/*.in "$root"/testdata/golden/*/*.txt ;;
  esac
  [ -d "$root/fuzz/seeds/$1" ] && ls "$root/fuzz/seeds/$1"/*
  [ -d "$root/testdata/crashes/$1" ] && ls "$root/testdata/crashes/$1"/*
  true
}

dictionary() {
  case $1 in
    markup) echo "$root/fuzz/dictionaries/markup.dict" ;;
    *) echo "$root/fuzz/dictionaries/tags.dict" ;;
  esac
}

run() {
  local t=$1 corpus=$build/corpus/$1 findings=$build/findings/$1 work=$build/work/$1
  mkdir -p "$corpus" "$findings" "$work"
  seeds "$t" | while read -r s; do cp -n "$s" "$corpus/" 2>/dev/null || true; done
  local start=$SECONDS
  # In a folder of its own: whatever an input makes the engine write lands there.
  (cd "$work" && STTS_REGISTRY="$work/registry.db" ASAN_OPTIONS=detect_leaks=1 \
    "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -dict="$(dictionary "$t")" -artifact_prefix="$findings/" "$corpus" >"$build/fuzz_$t.log" 2>&1) || true
  echo $((SECONDS - start)) >"$build/fuzz_$t.seconds"
}
export -f run seeds dictionary
export root build seconds
# Only this run's targets: a run of other targets may be going on beside it.
for t in "${targets[@]}"; do rm -f "$build/fuzz_$t.seconds"; done

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'

printf '%-16s %8s %12s %8s %8s %s\n' target seconds runs cov corpus findings
for t in "${targets[@]}"; do
  log=$build/fuzz_$t.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "-")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || echo "-")
  corp=$(ls "$build/corpus/$t" | wc -l)
  found=$(ls "$build/findings/$t" | wc -l)
  printf '%-16s %8s %12s %8s %8s %s\n' "$t" "$(cat "$build/fuzz_$t.seconds")" "${runs:--}" "${cov:--}" "$corp" "$found"
done
