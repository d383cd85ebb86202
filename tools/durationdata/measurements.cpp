#include "measurements.h"
#include <cstdio>
#include "fon/durations.h"
#include "fon/rate_table.h"
#include "phrase_match.h"

namespace durationdata {

namespace {

constexpr int kTreeRateLevel = 5;
// A phoneme aligned this long holds a pause that the transcript does not
// mark (or a stretch the aligner could not place).
constexpr double kLongestPhoneme = 400;

uint32_t nameHash(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::vector<std::vector<std::string>> phraseNames(const std::vector<Phrase>& phrases) {
    std::vector<std::vector<std::string>> names;
    for (const Phrase& phrase : phrases) {
        names.emplace_back();
        for (const PhrasePhone& p : phrase) names.back().push_back(p.name);
    }
    return names;
}

// The phonemes of the matched phrases, each with the duration of the
// aligned phoneme it is.
void keepMatched(const voicebuild::AlignedRecording& recording, size_t index, const std::vector<Phrase>& phrases,
                 Measurements& m) {
    std::vector<std::string> aligned;
    for (const voicebuild::AlignedPhone& p : recording.phones) aligned.push_back(p.name);
    const auto starts = matchPhrases(phraseNames(phrases), aligned);
    size_t matched = 0;
    for (size_t k = 0; k < phrases.size(); ++k) {
        if (!starts[k]) continue;
        ++matched;
        for (size_t j = 0; j < phrases[k].size(); ++j) {
            const PhrasePhone& phone = phrases[k][j];
            const size_t at = *starts[k] + j;
            const double ms = recording.phones[at].end - recording.phones[at].start;
            if (phone.pause) continue;
            // The recording's first phoneme starts with its leading silence.
            if (at == 0) ++m.firstPhonemes;
            else if (ms > kLongestPhoneme) ++m.tooLong;
            else m.phones.push_back({index, phone.vector, ms, phone.lengthening});
        }
    }
    m.phrases += phrases.size();
    m.phrasesLeftOut += phrases.size() - matched;
    if (matched == phrases.size()) ++m.wholly;
    else if (matched > 0) ++m.partly;
    else ++m.unmatched;
}

// The rate table's values at a level for the phonemes, summed.
double levelSum(const std::vector<MeasuredPhone>& phones, int level) {
    double sum = 0;
    for (const MeasuredPhone& p : phones) sum += FonRateTable[fon::speedRateRow(p.vector)][2 * level];
    return sum;
}

}  // namespace

Measurements measure(FonReader& reader, const std::vector<voicebuild::AlignedRecording>& recordings) {
    Measurements m;
    m.recordings = recordings.size();
    for (size_t i = 0; i < recordings.size(); ++i) {
        std::vector<Phrase> phrases;
        std::string error;
        if (!reader.read(recordings[i].text, &phrases, &error)) {
            std::fprintf(stderr, "durationdata: left out %s: %s", recordings[i].name.c_str(), error.c_str());
            ++m.unread;
            continue;
        }
        keepMatched(recordings[i], i, phrases, m);
    }
    return m;
}

uint32_t foldOf(const std::string& recording) { return nameHash(recording) % kFolds; }

SpeakerRate speakerRate(const std::vector<MeasuredPhone>& phones) {
    double spoken = 0;
    for (const MeasuredPhone& p : phones) spoken += p.ms;
    SpeakerRate rate;
    const double atTreeLevel = levelSum(phones, kTreeRateLevel);
    if (phones.empty() || atTreeLevel <= 0) return rate;
    rate.factor = spoken / atTreeLevel;
    // Levels run from slow to fast: the sums fall as the level rises.
    double slower = levelSum(phones, 0);
    if (spoken >= slower) return {rate.factor, 0};
    for (int level = 1; level < FON_RATE_LEVELS; ++level) {
        const double faster = levelSum(phones, level);
        if (spoken >= faster) return {rate.factor, level - (spoken - faster) / (slower - faster)};
        slower = faster;
    }
    return {rate.factor, FON_RATE_LEVELS - 1.0};
}

}  // namespace durationdata
