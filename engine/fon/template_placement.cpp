// Placing an intonation template: each anchor names a phoneme relative to
// the position, the next stressed vowels or the phrase's end; the pitch runs
// from one anchor to the next over the durations.
#include <algorithm>
#include <optional>
#include "core/stage/phoneme_table.h"
#include "fon/phrase_view.h"
#include "fon/pitch.h"
#include "snv/textconv.h"

namespace {

enum AnchorKind : uint32_t {
    kPhraseStart = 0,
    kPosition = 1,
    kPositionUnlessNear = 2,
    kPositionUnlessStressed = 3,
    kSecondUnstressedFromStart = 4,
    kLastPhoneme = 5,
    kEnd = 6,
    kLastNotVoiceless = 7,
    kFirstFullVowel = 8,
    kStress = 9,
    kNextStress = 10,
    kThirdStress = 11,
    kLastUnstressedBefore = 12,
    kSecondUnstressedBefore = 13,
    kLastUnstressedAfter = 14,
    kSecondUnstressedAfter = 15,
};

// What a template's anchors are measured from, found once per template.
struct Landmarks {
    int32_t i;    // the position
    int32_t b;    // the last phoneme
    int32_t f;    // the next stressed vowel, b when none
    int32_t end;  // the phoneme before the last, b at the last
    int32_t g;    // the stressed vowel after f, -1 when none
    int32_t h;    // the stressed vowel after g, -1 when none
};

Landmarks landmarksAt(const FonSentenceType& s, uint32_t position) {
    Landmarks m{};
    m.i = static_cast<int32_t>(position);
    m.b = static_cast<int32_t>(fon::phonemeCount(s)) - 1;
    int32_t f = FonNextStress(s, position);
    m.f = f == FON_NO_STRESS ? m.b : f;
    m.end = m.i < m.b ? m.b - 1 : m.b;
    m.g = FonNextStress(s, static_cast<uint32_t>(m.f) + 1);
    m.h = FonNextStress(s, static_cast<uint32_t>(m.g == FON_NO_STRESS ? m.b : m.g) + 1);
    return m;
}

bool isVoicelessConsonant(const FonSentenceType& s, int32_t j) {
    FonFeatureMask f = fon::phonemeFeatures(s, static_cast<uint32_t>(j));
    return (f & FON_FEAT_CONSONANT) && !FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_VOICED);
}

int32_t lastNotVoiceless(const FonSentenceType& s, const Landmarks& m) {
    for (int32_t j = m.end; j >= m.i; --j) {
        if (!isVoicelessConsonant(s, j)) return j;
    }
    return m.i - 1;
}

// The first vowel from i on that is not a glide; none when a stressed vowel
// comes first, 0 when there is no such vowel.
std::optional<int32_t> firstFullVowel(const FonSentenceType& s, const Landmarks& m) {
    constexpr FonFeatureMask kGlide = FON_FEAT_VOWEL | FON_VOW_HIGH | FON_VOW_REDUCED;
    for (int32_t j = m.i; j <= m.end; ++j) {
        FonFeatureMask f = fon::phonemeFeatures(s, static_cast<uint32_t>(j));
        if (!(f & FON_FEAT_VOWEL) || FonHasFeature(f, kGlide)) continue;
        if (FonHasFeature(f, fon::kStressedVowel)) return std::nullopt;
        return j;
    }
    return 0;
}

std::optional<int32_t> existing(int32_t j) { return j == FON_NO_STRESS ? std::nullopt : std::optional<int32_t>(j); }

// The phoneme an anchor names before its offset; none when it is skipped.
std::optional<int32_t> anchorPhoneme(const FonSentenceType& s, const Landmarks& m, const FonToneAnchor& a) {
    const uint32_t i = static_cast<uint32_t>(m.i), f = static_cast<uint32_t>(m.f);
    const int32_t gOrAfter = m.g == FON_NO_STRESS ? m.b + 1 : m.g;
    switch (a.kind) {
        case kPhraseStart: return m.i == 0 ? std::optional<int32_t>(0) : std::nullopt;
        case kPosition: return m.i;
        case kPositionUnlessNear:
            if (m.f == m.i + 1 || m.i == FonSecondUnstressed(s, i, f)) return std::nullopt;
            return m.i;
        case kPositionUnlessStressed: return m.i == m.f ? std::nullopt : std::optional<int32_t>(m.i);
        case kSecondUnstressedFromStart: {
            int32_t u = FonSecondUnstressed(s, 0, f);
            if (m.i != 0 || u == FON_NO_STRESS || u > m.f - 2) return std::nullopt;
            return u;
        }
        case kLastPhoneme: return m.b;
        case kEnd: return m.end;
        case kLastNotVoiceless: return lastNotVoiceless(s, m);
        case kFirstFullVowel: return firstFullVowel(s, m);
        case kStress: return m.f + a.offset < gOrAfter ? std::optional<int32_t>(m.f) : std::nullopt;
        case kNextStress: return m.g == FON_NO_STRESS ? m.b : m.g;
        case kThirdStress: return m.h == FON_NO_STRESS ? m.b : m.h;
        case kLastUnstressedBefore: return existing(FonLastUnstressed(s, i, f));
        case kSecondUnstressedBefore: return existing(FonSecondUnstressed(s, i, f));
        case kLastUnstressedAfter: return existing(FonLastUnstressed(s, f + 1, static_cast<uint32_t>(gOrAfter)));
        case kSecondUnstressedAfter: return existing(FonSecondUnstressed(s, f + 1, static_cast<uint32_t>(gOrAfter)));
        default: return std::nullopt;
    }
}

// The tags of the phonemes the walk will not visit, up to v; the first that
// switches Monotonic on, if any.
std::optional<uint32_t> monotonicBefore(fon::ProsodyChannel& ch, int32_t from, int32_t v) {
    for (int32_t k = from; k < v; ++k) {
        bool wasOff = ch.monotonic == 0;
        FonPitchTags(ch, static_cast<uint32_t>(k));
        if (wasOff && ch.monotonic != 0) return static_cast<uint32_t>(k);
    }
    return std::nullopt;
}

// Gives phoneme v its pitch, running the pitch from the last anchor to it.
void anchorAt(FonSentenceType& s, int32_t& lastAnchor, int32_t v, uint16_t pitch) {
    if (lastAnchor >= 0) {
        FonInterpolatePitch(s, static_cast<uint32_t>(lastAnchor), static_cast<uint32_t>(v),
                            s.phonemes[lastAnchor].pitch, pitch);
    }
    s.phonemes[v].pitch = pitch;
    lastAnchor = v;
}

}  // namespace

int32_t FonPlaceToneTemplate(fon::ProsodyChannel& ch, const FonToneTemplate& t, int32_t& lastAnchor,
                             uint32_t position) {
    FonSentenceType& s = *ch.sentence;
    const FonPhraseType* phrase = fon::currentPhrase(s);
    const uint32_t count = fon::phonemeCount(s);
    if (phrase == nullptr || position >= count) return static_cast<int32_t>(position);
    const Landmarks m = landmarksAt(s, position);
    int32_t placed = static_cast<int32_t>(position);
    for (const FonToneAnchor& a : t.items) {
        if (a.kind == FON_ANCHOR_END) break;
        std::optional<int32_t> named = anchorPhoneme(s, m, a);
        if (!named) continue;
        const int32_t v = std::clamp(*named + a.offset, 0, m.b);
        if (v <= lastAnchor) continue;
        // Phonemes up to the position had their tags applied by the walk.
        if (auto k = monotonicBefore(ch, std::max(lastAnchor + 1, m.i + 1), v)) {
            anchorAt(s, lastAnchor, static_cast<int32_t>(*k), fon::toPitch(ch.monotonic));
            return static_cast<int32_t>(*k);
        }
        int32_t raise = a.pitch * static_cast<int32_t>(phrase->pitchPercent) / 100;
        anchorAt(s, lastAnchor, v, SNVScaleBySemitones(ch.baselineRange.defaultValue, raise));
        placed = v;
    }
    return placed;
}
