// What the listening benchmark's measures share: its 20 Spanish sentences,
// the listening voices, our reading of a text and the espeak-ng library's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>
#include "voice_reader.h"

namespace bench {

inline constexpr const char* kListeningProgram = "listening_bench";

// The voices measured, at the rate of their sample files.
struct ListeningVoice {
    const char* name;
    uint32_t rate;
};
inline constexpr ListeningVoice kListeningVoices[] = {{"Pablo", 16000}, {"Elena", 8000}};

// UTF-8: numbers, questions, commas, and texts of two sentences.
std::span<const char* const> listeningSentences();

// Our reading of a text with the voice of the reader, no audio destination:
// its samples; what a stage given to ttsSetOutput with
// voicebuild::captureStageText wrote is in voicebuild::capturedStageText().
bool readWith(const VoiceReader& reader, const char* text, std::vector<int16_t>* samples);

// The espeak-ng library's Spanish voice, started once per program.
class EspeakSpeaker {
public:
    EspeakSpeaker();
    ~EspeakSpeaker();
    EspeakSpeaker(const EspeakSpeaker&) = delete;
    EspeakSpeaker& operator=(const EspeakSpeaker&) = delete;

    bool ok() const { return rate_ > 0; }
    static const char* voiceName();

    // The text spoken at rate.
    bool speak(const char* text, uint32_t rate, std::vector<int16_t>* samples);

private:
    bool open_ = false;
    uint32_t rate_ = 0;
};

}  // namespace bench
