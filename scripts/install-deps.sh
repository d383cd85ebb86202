#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# As root it runs apt-get itself; otherwise it prints the line to run and fails.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config clang-format
  libgtest-dev libgmock-dev
  libsqlite3-dev
  libexpat1-dev
  libasound2-dev
  libavformat-dev libavcodec-dev libavutil-dev  # the ASF destination's writer
  libcurl4-openssl-dev ca-certificates  # the URL plug-in; https checks servers against the CA store
  libespeak-ng-dev espeak-ng-data espeak-ng
  asterisk-core-sounds-es-wav asterisk-core-sounds-es zlib1g-dev  # human speech and its transcript, for Elena
  wspanish  # the word list that gives that transcript its accents
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us  # listening_bench's speaker-independent recognizer
  locales  # localedef builds the decimal-comma locale a test runs under
  time  # scripts/bench.sh measures the reference reader with it
  clang libclang-rt-14-dev  # the asan and fuzz presets' compiler and its sanitizer runtime
  libfuzzer-14-dev  # the fuzz preset
)
# One query for all of them (one each takes seconds on a busy machine); it
# fails when any is unknown, and names the others.
installed=" $( (dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true) |
  awk '$1 == "installed" { printf "%s ", $2 }')"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
