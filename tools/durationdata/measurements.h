// The phonemes of aligned recordings with their measured durations and the
// vectors the engine computes for them, and how the speaker's rate relates
// to the rate the duration tree is read for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>
#include "alignment_file.h"
#include "fon_reader.h"

namespace durationdata {

struct MeasuredPhone {
    size_t recording;  // index in the alignment
    fon::DurationVector vector;
    double ms;  // as spoken
    Lengthening lengthening;
};

// What was kept of the alignment, and why the rest was left out.
struct Measurements {
    std::vector<MeasuredPhone> phones;
    size_t recordings = 0;
    size_t unread = 0;     // recordings the engine could not read
    size_t wholly = 0;     // every phrase matched
    size_t partly = 0;     // some phrases matched
    size_t unmatched = 0;  // no phrase matched
    size_t phrases = 0;    // phrases the engine made
    size_t phrasesLeftOut = 0;
    size_t firstPhonemes = 0;  // left out: a recording's first phoneme holds its leading silence
    size_t tooLong = 0;        // left out: longer than any phoneme is spoken
};

// Reads each recording's text through the engine and keeps the phonemes of
// the phrases that match the alignment, but for pauses, each recording's
// first phoneme and phonemes aligned longer than 400 ms. A recording the
// engine cannot read is counted and named on stderr.
Measurements measure(FonReader& reader, const std::vector<voicebuild::AlignedRecording>& recordings);

// Recordings fall into ten folds by their names; fold 0 is held out of
// training.
inline constexpr uint32_t kFolds = 10;
uint32_t foldOf(const std::string& recording);

// The speaker's rate against the rate table at the rate level the tree is
// read for: how many times longer her phonemes are than that level's values
// of their rate rows (normal phrases), and the level (0 slowest to 10,
// interpolated) whose values her phonemes' durations match.
struct SpeakerRate {
    double factor = 1;
    double level = 5;
};
SpeakerRate speakerRate(const std::vector<MeasuredPhone>& phones);

}  // namespace durationdata
