// The recording of Spanish speech at build time: Debian's espeak-ng library
// speaks each corpus item with its Spanish voice at a fixed pitch and reports
// where each phoneme starts.
#pragma once

#include <string>
#include "voicebuild.h"

namespace voicebuild {

class Recorder {
public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens the synthesizer with its Spanish voice; false, said on stderr,
    // when it cannot.
    bool open();
    // The item as spoken, with the stress and word ends of its transcription;
    // false, said on stderr, when speaking fails or the phonemes spoken and
    // transcribed differ.
    bool record(const std::string& text, Recording* out);

private:
    bool open_ = false;
    uint32_t rate_ = 0;
};

}  // namespace voicebuild
