#!/usr/bin/env bash
# Sets up what the build needs, builds and runs the tests: every test in the
# default build and in the AddressSanitizer build, then the tests of threads,
# instances and events in the ThreadSanitizer build. Exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
echo "=== format"
bash scripts/format.sh --check
for preset in default asan; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# Locks, events, threads and the windows they message through; the runtime's
# FIFOs, requests and message queue; instances, their synthesis thread, change
# messages and events; the wave-out devices and the sound board; ACU's
# destinations and the Notifier that times real-time playing; many readers
# on one session at once; the test voices speaking through the whole pipeline;
# the listening voice read through its synthesis thread; sttsread stopped by a
# signal while it reads; untrusted files and markup read by the synthesis thread.
threaded='^(Thread|CriticalSection|RecursiveLock|Event|Events/EventTable|Window|Fifo|Request|CodaMessaggi|InstanceTest|ModuleEventsTest|ChangeMessagesTest|DeleteSessionTest|GlobalSessionTest|PreloadedVoicesTest|VoiceHandlesTest|NullWaveOutTest|AlsaWaveOutTest|AudioBoardTest|AcuInstanceTest|AcuDestinationTest|AcuRealTimeTest|AcuBoardTest|StressTest|SpeakingTest|PabloReadsTest|UntrustedInputTest|NamedSourcesTest|ProcessStop|MisuseTest|HandleRaceTest|AcuLifetimeTest|CatalogueThreadsTest|LogThreadsTest|ResamplerThreadsTest|SigSetupTest|FileOutputTest|ComThreadsTest|SpanishPhonesTest|RegExprDeepInputTest|Patterns/RegExprDeepInputTest|WindowState|WindowTree|AsfRecordingTest|AsfPluginTest|AsfStreamTest|AsfSpeechTest|UrlThreadsTest|TtsEngineTest|VoiceFormatTest|AcuMixerBoardTest|SapiSpeakTest|SapiEventsTest|Destinations/SapiSpeakingTest|Destinations/SapiModuleSpeakingTest|SharedReadingTest|ListeningVoices/BuiltVoiceTest|BuiltVoiceTest|SapiRegistrationTest|WindowClass|Clipboard)\.|^sttsread_signal_|^Codings/AcuSpeechOutputTest\.SigsTapGivenToAcu'
echo "=== tsan"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -R "$threaded"
