// voicebuild: makes the listening voice Pablo in a folder: speaks the
// coverage corpus through Debian's espeak-ng library, maps its phonemes to
// the castilian table by IPA, cuts them into demiphones with their pitch and
// writes the voice in the engine's voice-file formats. Only the files it
// writes are used at speaking time.
//
// usage: voicebuild <voice folder>
#include <cstdio>
#include "dialects.h"
#include "recorder.h"
#include "tables.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: voicebuild folder\n");
        return 2;
    }
    voicebuild::Recorder recorder;
    // A machine without the synthesizer's data still builds; it only has
    // no listening voice.
    if (!recorder.open()) {
        std::fprintf(stderr, "voicebuild: the listening voice %s is not made\n", voicebuild::kVoiceName);
        return 0;
    }
    const TabellaFonemi& castilian = *SpanishDialectPhonemes(SPANISH_CASTILIAN);
    voicebuild::VoiceDatabase database;
    size_t leftOut = 0;
    for (const std::string& text : voicebuild::coverageCorpus()) {
        voicebuild::Recording recording;
        if (!recorder.record(text, &recording)) {
            ++leftOut;
            continue;
        }
        voicebuild::labelAsTranscribed(recording, castilian);
        if (!voicebuild::addRecording(database, recording, castilian)) ++leftOut;
    }
    if (database.units.empty()) {
        std::fprintf(stderr, "voicebuild: no corpus item could be recorded\n");
        return 1;
    }
    voicebuild::settlePitch(database);
    if (!voicebuild::writeVoice(argv[1], database)) return 1;
    std::printf("voicebuild: %s written into %s: %zu units, %zu corpus items left out\n", voicebuild::kVoiceName,
                argv[1], database.units.size(), leftOut);
    return 0;
}
