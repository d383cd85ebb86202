#!/usr/bin/env bash
# Sets up what the build needs, builds the default preset (the engine, the
# Spanish module, the test voices and sttsread) and runs the command-line
# reader on the generated test voices. Arguments, when given, replace
# "--voices".
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
[ $# -gt 0 ] || set -- --voices
exec build/default/bin/sttsread --session build/default/voices.ses "$@"
