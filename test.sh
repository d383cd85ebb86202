#!/usr/bin/env bash
# Sets up what the build needs, builds and runs the tests: every test in the
# default build (g++) and in the AddressSanitizer build (clang, so that both
# compilers build everything on every run), then the tests that start threads
# in the ThreadSanitizer build (clang), which builds only what they need.
# Prints the time of each phase at its end and all of them at the close.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

# As many tests at once as the machine has cores, and as many again: most
# tests wait on time as much as they compute.
jobs=$(($(nproc) * 2))

# The CPU time the script's finished commands have used, in clock ticks: the
# kernel's count of its children's user and system time.
cpuTicks() {
  local fields
  read -ra fields <<<"$(sed 's/.*) //' /proc/$$/stat)"
  echo $((fields[13] + fields[14]))
}

# phase NAME COMMAND...: runs the command and prints how long it took, in
# wall and CPU seconds (CPU far above wall times the cores, or wall far above
# CPU, shows a machine busy with something else).
timings=()
phase() {
  local name=$1 start=$SECONDS cpu
  cpu=$(cpuTicks)
  shift
  echo "=== $name"
  "$@"
  local line
  line=$(printf '%-14s %6d s wall %6d s CPU' "$name" $((SECONDS - start)) $((($(cpuTicks) - cpu) / $(getconf CLK_TCK))))
  echo "=== $line"
  timings+=("$line")
}

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

phase install bash scripts/install-deps.sh
phase format bash scripts/format.sh --check
for preset in default asan tsan; do
  phase "$preset build" build "$preset"
  # The tsan preset's tests are those of threads: the tests of the programs
  # declared THREADS, and sttsread's.
  phase "$preset tests" ctest --preset "$preset" -j "$jobs"
done

echo "=== phases on $(nproc) cores"
printf '%s\n' "${timings[@]}"
