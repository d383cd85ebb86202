#!/usr/bin/env bash
# Builds the benchmarks and the voices they read, runs every figure and
# prints them as one table: the listening voice Pablo and the test voice
# fixvox, no audio destination, and Debian's espeak-ng on the same paragraph
# as a reference line; then, where the listening voice was built, how Pablo
# reads 20 sentences next to the espeak-ng library (durations, mel-cepstral
# distance); and how the events of real-time playing follow the sound (the
# sound board on the null wave-out device). The figures are printed, never
# checked; on a busy machine the times vary from run to run.
#
#   scripts/bench.sh [PRESET]     (default: default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
build=build/$preset
cmake --preset "$preset" >/dev/null
targets=(speed_bench playback_bench test_voices)
# The listening voice and its benchmark exist only where libespeak-ng does.
cmake --build --preset "$preset" --target help | grep -q '^listening_bench:' && targets+=(listening_voice listening_bench)
cmake --build --preset "$preset" --target "${targets[@]}" >/dev/null
bench=$build/bin/speed_bench
[ -x "$bench" ] || bench=$(find "$build" -name speed_bench -type f -perm -u+x | head -n1)

voices=()
[ -d "$build/listening" ] && voices+=("$build/listening.ses Pablo")
voices+=("$build/voices.ses fixvox")

echo "== speed table ($(date -u '+%F %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "-- real-time factor (CPU seconds per audio second) and peak memory (resident, mapped voice data included)"
for v in "${voices[@]}"; do
  set -- $v
  "$bench" "$1" "$2" rtf 1
  "$bench" "$1" "$2" rtf 10
done
echo "-- time from ttsRead to the first data event"
for v in "${voices[@]}"; do set -- $v; "$bench" "$1" "$2" first; done
echo "-- instances reading at once, each on its own thread, 5 s per count (ratio to one instance; the load beside it)"
for v in "${voices[@]}"; do set -- $v; "$bench" "$1" "$2" threads 8; done
echo "-- CPU per stage (reading stopped after each stage in turn, best of 3)"
for v in "${voices[@]}"; do set -- $v; "$bench" "$1" "$2" stages; done
echo "-- reference: espeak-ng, Spanish, same paragraph"
if command -v espeak-ng >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$bench" text | iconv -f LATIN1 -t UTF-8 >"$work/paragraph.txt"
  /usr/bin/time -f "%U %S %M" -o "$work/time" espeak-ng -v es -f "$work/paragraph.txt" -w "$work/out.wav"
  read -r user system peak <"$work/time"
  bytes=$(stat -c %s "$work/out.wav")
  awk -v u="$user" -v s="$system" -v k="$peak" -v b="$bytes" 'BEGIN {
    audio = (b - 44) / (22050 * 2)
    printf "espeak-ng paragraph x1   %7.1f s audio  %.5f CPU s/s  peak %.1f MB\n", audio, (u + s) / audio, k / 1024 }'
else
  echo "espeak-ng is not installed"
fi
echo "-- CPU per audio second of every voice and the espeak-ng program, in one run on one core"
if [ -d "$build/listening" ]; then
  taskset -c "$(($(nproc) - 1))" "$bench" compare "$build/listening.ses" "$build/voices.ses" 20
else
  echo "the listening voices were not built"
fi
echo "-- listening voice: Pablo against the espeak-ng library, 20 sentences"
if [ -x "$build/bin/listening_bench" ] && [ -d "$build/listening" ]; then
  "$build/bin/listening_bench" "$build/listening.ses"
  if [ -f "$build/listening/Elena.vde" ]; then
    echo "-- listening voice: Elena (human speech, 8000 Hz) against the espeak-ng library, 20 sentences"
    "$build/bin/listening_bench" "$build/listening.ses" Elena
  fi
else
  echo "the listening voice was not built (it needs libespeak-ng-dev and espeak-ng-data)"
fi
echo "-- real-time playing: fixvox through SonAudioBoard on the null wave-out device (plays at the sound's pace)"
STTS_WAVEOUT=null "$build/bin/playback_bench" "$build/voices.ses" 1
