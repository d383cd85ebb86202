// Texts read through the engine's own TOP, LES and FON with a voice of a
// session, as at run time: for every phrase FON makes, each phoneme's name
// as FON hands it on and the feature vector that the duration tree was
// asked about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "core/record/instance.h"
#include "core/session/session.h"
#include "fon/duration_features.h"

namespace durationdata {

// How FON's lengthening rules change what the tree gives a phoneme.
enum class Lengthening : uint8_t {
    kNone,
    kByAThird,    // d x 4/3
    kTrillLeast,  // at least 80 ms
};

// The duration FON gives a phoneme whose tree value is ms.
uint16_t afterLengthening(uint16_t ms, Lengthening lengthening);

struct PhrasePhone {
    std::string name;  // "#" for either pause
    bool pause = false;
    fon::DurationVector vector{};  // zeros for a pause
    Lengthening lengthening = Lengthening::kNone;
    uint16_t duration = 0;  // ms, as FON gave it
};

using Phrase = std::vector<PhrasePhone>;

class FonReader {
public:
    FonReader() = default;
    ~FonReader();
    FonReader(const FonReader&) = delete;
    FonReader& operator=(const FonReader&) = delete;

    // Opens the session (a session file) and the voice at the rate; false
    // with the cause in *error.
    bool open(const char* session, const char* voice, uint32_t rate, std::string* error);
    // The phrases of a text (UTF-8) in order; false with the engine's
    // message in *error when it fails.
    bool read(const std::string& text, std::vector<Phrase>* phrases, std::string* error);

private:
    void takePhrase(std::vector<Phrase>* phrases);

    SNVLogContext log_{};
    SNVSessionRecord* session_ = nullptr;
    SNVInstanceRecord* record_ = nullptr;
    uint32_t sequence_ = 0;
};

}  // namespace durationdata
