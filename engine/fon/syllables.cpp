/*
 * Splits the current phrase into syllables in one pass over its phonemes and answers questions
 * about the result. FonSyllabify classifies each phoneme with soundOf and hands it to step, a
 * state machine that writes inclusive end positions into the sentence's own syllableEnds through
 * EndList. An end may be placed one or two phonemes back, once the sound after it is known. The
 * lookup functions read that array together with the phoneme count, so they need FonSyllabify to
 * have run, and to run again after the phonemes change.
 */
#include "fon/syllables.h"
#include <algorithm>
#include "fon/phrase_view.h"

namespace fon {

namespace {

// What has been read of the current syllable. Start and Onset both wait for a nucleus; they differ
// at a pause, where the consonants of Onset go back to the syllable before. Obstruent and Coda
// both mean a vowel and one consonant whose side is still open; they differ in whether a following
// liquid may join that consonant.
enum class SyllableState { Start, Onset, Semi, Nucleus, Obstruent, Coda };

enum class Sound { Skipped, Pause, Vowel, Semi, Consonant, Other };

Sound soundOf(const FonSentenceType& s, uint32_t j) {
    uint8_t code = s.phonemes[j].code;
    if (code == FON_CODE_UNKNOWN) return Sound::Skipped;
    if (isPause(code)) return Sound::Pause;
    FonFeatureMask f = featuresOf(s.voicePhonemes, code);
    if (f & FON_FEAT_VOWEL) return Sound::Vowel;
    // Tested before the plain consonants, so that a phoneme carrying both features counts as a
    // semi-consonant.
    if (FonHasFeature(f, kSemiConsonant)) return Sound::Semi;
    if (f & FON_FEAT_CONSONANT) return Sound::Consonant;
    return Sound::Other;
}

// The ends placed so far; an end that would not ascend, or one beyond the
// room, is not placed.
class EndList {
public:
    explicit EndList(uint32_t* ends) : ends_(ends) {}
    void place(uint32_t at) {
        if (count_ >= FON_MAX_SYLLABLE_ENDS || (count_ > 0 && at <= ends_[count_ - 1])) return;
        ends_[count_++] = at;
    }
    void moveLast(uint32_t at) {
        if (count_ == 0) return;
        if (count_ == 1 || at > ends_[count_ - 2]) ends_[count_ - 1] = at;
    }
    uint32_t count() const { return count_; }
    // Writes one past the last placed end; place stops at FON_MAX_SYLLABLE_ENDS, which keeps this
    // entry free.
    void close(uint32_t phonemes) { ends_[count_] = phonemes; }

private:
    uint32_t* ends_;
    uint32_t count_ = 0;
};

// A vowel that joins the one before it into a diphthong.
bool isGlide(FonFeatureMask f) {
    return FonHasFeature(f, FON_FEAT_VOWEL | FON_VOW_HIGH) && FonHasFeature(f, kReducedVowel);
}

SyllableState afterNucleus(const FonSentenceType& s, uint32_t j, Sound sound, EndList& ends) {
    FonFeatureMask f = phonemeFeatures(s, j);
    switch (sound) {
        case Sound::Vowel:
            if (!isGlide(f)) ends.place(j - 1);  // hiatus
            return SyllableState::Nucleus;
        case Sound::Semi: ends.place(j - 1); return SyllableState::Semi;
        case Sound::Pause:
            ends.place(j - 1);
            ends.place(j);
            return SyllableState::Start;
        case Sound::Consonant: break;
        default: return SyllableState::Nucleus;
    }
    bool palatal = FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_PALATAL) ||
                   FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_POSTALVEOLAR);
    bool affricate = FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_AFFRICATE);
    // A geminate closes the syllable it follows, and the next one begins after it. A palatal or
    // postalveolar geminate that is no affricate is not split and goes on as a single consonant.
    if (FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_GEMINATE) && (affricate || !palatal)) {
        ends.place(j);
        return SyllableState::Onset;
    }
    bool plosive = FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_PLOSIVE);
    bool labiodentalFricative = FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_FRICATIVE | FON_CONS_LABIODENTAL);
    return plosive || labiodentalFricative ? SyllableState::Obstruent : SyllableState::Coda;
}

// After a vowel and one consonant: a vowel or a semi-consonant takes the
// consonant into its syllable; after an obstruent a liquid does too.
SyllableState afterConsonant(const FonSentenceType& s, uint32_t j, Sound sound, bool obstruent, EndList& ends) {
    FonFeatureMask f = phonemeFeatures(s, j);
    bool liquid = FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_LATERAL) ||
                  FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_TRILL);
    switch (sound) {
        case Sound::Vowel: ends.place(j - 2); return SyllableState::Nucleus;
        case Sound::Semi: ends.place(j - 2); return SyllableState::Semi;
        case Sound::Pause:
            ends.place(j - 1);
            ends.place(j);
            return SyllableState::Start;
        // For vowel, plosive, trill at 0, 1, 2 the end goes to 0, so both consonants open the next
        // syllable; for vowel, nasal, plosive it goes to 1 and the nasal stays behind.
        case Sound::Consonant: ends.place(obstruent && liquid ? j - 2 : j - 1); return SyllableState::Onset;
        default: return obstruent ? SyllableState::Obstruent : SyllableState::Coda;
    }
}

SyllableState step(const FonSentenceType& s, uint32_t j, SyllableState state, EndList& ends) {
    Sound sound = soundOf(s, j);
    switch (state) {
        case SyllableState::Start:
        case SyllableState::Onset:
            if (sound == Sound::Semi) return SyllableState::Semi;
            if (sound == Sound::Vowel) return SyllableState::Nucleus;
            if (sound != Sound::Pause) return state;
            // The consonants after the last end met no vowel before the pause, so that end moves
            // over them. With vowel, nasal, plosive, pause, the end at 1 moves to 2 and the pause
            // gets its own end at 3.
            if (state == SyllableState::Onset) ends.moveLast(j - 1);
            ends.place(j);
            return SyllableState::Start;
        case SyllableState::Semi:
            if (sound == Sound::Vowel) return SyllableState::Nucleus;
            if (sound == Sound::Semi) return SyllableState::Semi;
            ends.place(j - 1);
            if (sound != Sound::Pause) return SyllableState::Onset;
            ends.place(j);
            return SyllableState::Start;
        case SyllableState::Nucleus: return afterNucleus(s, j, sound, ends);
        case SyllableState::Obstruent: return afterConsonant(s, j, sound, true, ends);
        case SyllableState::Coda: return afterConsonant(s, j, sound, false, ends);
    }
    return state;
}

}  // namespace

uint32_t syllableCount(const FonSentenceType& s) {
    uint32_t count = phonemeCount(s);
    if (count == 0 || s.syllableEnds == nullptr) return 0;
    for (uint32_t i = 0; i < static_cast<uint32_t>(FON_SYLLABLE_ENDS); ++i) {
        // A final pause has its end at the last index; without one, the closing entry, which holds
        // the phoneme count, meets this test instead.
        if (s.syllableEnds[i] >= count - 1) return i + 1;
    }
    return FON_SYLLABLE_ENDS;
}

uint32_t syllableOf(const FonSentenceType& s, uint32_t j) {
    uint32_t count = syllableCount(s);
    for (uint32_t i = 0; i < count; ++i) {
        if (s.syllableEnds[i] >= j) return i;
    }
    return count > 0 ? count - 1 : 0;
}

uint32_t syllableFirst(const FonSentenceType& s, uint32_t syllable) {
    return syllable == 0 || syllable > syllableCount(s) ? 0 : s.syllableEnds[syllable - 1] + 1;
}

uint32_t syllableLast(const FonSentenceType& s, uint32_t syllable) {
    uint32_t count = phonemeCount(s);
    if (count == 0 || syllable >= syllableCount(s)) return count > 0 ? count - 1 : 0;
    // Without a final pause the last syllable ends at the closing entry, one past the last index:
    // with 4 phonemes, 4 becomes 3.
    return std::min(s.syllableEnds[syllable], count - 1);
}

}  // namespace fon

using namespace fon;

uint32_t FonSyllabify(FonSentenceType& sentence) {
    uint32_t count = phonemeCount(sentence);
    if (sentence.syllableEnds == nullptr) return 0;
    EndList ends(sentence.syllableEnds);
    SyllableState state = SyllableState::Start;
    for (uint32_t j = 0; j < count; ++j) {
        if (soundOf(sentence, j) != Sound::Skipped) state = step(sentence, j, state, ends);
    }
    // Must come before the word loop, because syllableOf relies on this entry when no placed end
    // reaches the last phoneme.
    ends.close(count);
    for (uint32_t w = 0; w < wordCount(sentence); ++w) {
        sentence.words[w].syllable = syllableOf(sentence, sentence.words[w].lastPhoneme);
    }
    // Counts placed ends only. Four phonemes, consonant and vowel twice, with no pause give the
    // end 1 and the closing 4, so this returns 1 while syllableCount gives 2.
    return ends.count();
}

uint8_t FonSyllableKind(const FonSentenceType& sentence, uint32_t first, uint32_t last) {
    if (first == last && isPause(sentence.phonemes[first].code)) return kPauseSyllable;
    bool stressed = false;
    for (uint32_t j = first; j <= last; ++j) stressed = stressed || isStressedVowel(sentence, j);
    FonFeatureMask f = phonemeFeatures(sentence, last);
    // A syllable that ends in a glide counts as closed, like one that ends in a consonant; if
    // stressed it gives 2 + 1 = 3.
    bool open = (f & FON_FEAT_VOWEL) && !isGlide(f);
    return static_cast<uint8_t>((stressed ? 2 : 0) + (open ? 0 : 1));
}
