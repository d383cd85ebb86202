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
# --help (or -h) says what run.sh does at once, without building; --voices
# answers at once from a finished build, and says so before it builds one.
set -euo pipefail
cd "$(dirname "$0")"
build=build/default

usage() {
    cat <<'EOF_USAGE'
usage: ./run.sh [--play] ["TEXT"] [sttsread options...]
       ./run.sh --voices | --help

Installs the Debian packages the build needs when any is missing, configures
and builds the default preset (the engine, the Spanish module, the voices and
sttsread) into build/default, then reads TEXT (default: a fixed Spanish
sentence) with the listening voice Pablo into build/default/speech.wav and
prints the file's name; the events go to build/default/speech.events. Without
Pablo it reads with the test voice fixvox.

  --play          also play the text on the sound device once the file is
                  written (STTS_WAVEOUT chooses the device)
  --voices        list the test voices (needs the built tools: a first run
                  builds them)
  --help, -h      print this text, without building
  --OPTION ...    as first argument: run sttsread on the test voices with
                  these options (build/default/bin/sttsread --help lists them)
EOF_USAGE
}

if [ $# -gt 0 ] && { [ "$1" = --help ] || [ "$1" = -h ]; }; then
    usage
    exit 0
fi
built() { [ -x "$build/bin/sttsread" ] && [ -f "$build/voices.ses" ]; }
if [ $# -gt 0 ] && [ "$1" = --voices ] && built; then
    exec "$build/bin/sttsread" --session "$build/voices.ses" "$@"
fi
if [ $# -gt 0 ] && [ "$1" = --voices ]; then
    echo "run.sh: listing the voices needs the built tools: installing, configuring and building first" >&2
fi
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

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
