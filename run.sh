#!/usr/bin/env bash
# Sets up what the build needs, builds the default preset (the engine, the
# Spanish module, the voices and sttsread) and reads a Spanish text aloud into
# build/default/speech.wav with the listening voice Pablo, then prints the
# file's name (the events sttsread printed go to build/default/speech.events).
# Without arguments it reads a fixed sentence; a first argument
# not starting with "--" is the text to read; arguments starting with "--"
# go to sttsread as they are (e.g. ./run.sh --voices). A first argument
# --play (before the text, if any) also plays the text on the sound device
# (STTS_WAVEOUT chooses it) once the file is written, with the same voice.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

build=build/default
play=
if [ $# -gt 0 ] && [ "$1" = --play ]; then
    play=1
    shift
fi
if [ $# -gt 0 ] && [[ "$1" == --* ]]; then
    exec "$build/bin/sttsread" --session "$build/voices.ses" "$@"
fi
text="${1:-Buenos días. El tren para Sevilla sale a las ocho y media de la mañana.}"
[ $# -gt 0 ] && shift
speech="$build/speech.wav"
if [ -f "$build/listening/Pablo.vde" ]; then
    voice=(--session "$build/listening.ses" --voice Pablo)
else
    echo "run.sh: the listening voice Pablo was not built (it needs libespeak-ng-dev and espeak-ng-data);" \
         "reading with the test voice fixvox" >&2
    voice=(--session "$build/voices.ses" --voice fixvox)
fi
rm -f "$speech"
# The events go to a file beside the sound; their total is shown.
"$build/bin/sttsread" "${voice[@]}" --events --out "$speech" --text "$text" "$@" >"$build/speech.events"
tail -n 1 "$build/speech.events"
echo "$speech"
if [ -n "$play" ]; then
    "$build/bin/sttsread" "${voice[@]}" --events --play --text "$text" "$@" >"$build/play.events"
fi
