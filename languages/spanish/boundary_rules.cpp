// The rules across the boundary between a word and the phrase written before
// it. Each rule sees what the rules before it changed: the word's first two
// codes (W0, W1) and the last two units of the phrase (P, PP).
#include <algorithm>
#include <array>
#include <initializer_list>
#include "channel.h"
#include "cross_word.h"
#include "dialects.h"
#include "letter_rules.h"
#include "snv/log.h"
#include "tables.h"
#include "transcription.h"
#include "word_classes.h"

namespace spanish {
namespace {

// A set of phoneme codes, looked up by code.
class CodeSet {
public:
    constexpr CodeSet(std::initializer_list<uint8_t> codes) {
        for (uint8_t code : codes) has_[code] = true;
    }
    constexpr bool operator()(uint8_t code) const { return has_[code]; }

private:
    std::array<bool, 256> has_{};
};

// Stressed and unstressed a, e and o.
constexpr CodeSet kFullVowels = {4, 5, 6, 7, 10, 11};
constexpr CodeSet kVoiced = {19, 20, 21, 23, 24, 25, 26, 30, 32, 34, 36, 43, 47, 52,
                             54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 66, 67, 68};
constexpr CodeSet kVoiceless = {22, 27, 28, 29, 37, 38, 41, 42, 44, 45, 46, 48, 49, 50, 51, 53};
constexpr CodeSet kNasalN = {56, 57, 58, 59};          // m n M N
constexpr CodeSet kNasals = {56, 57, 58, 59, 60, 61};  // and the palatal ones
constexpr CodeSet kNasalsAndLaterals = {56, 57, 58, 59, 60, 61, 62, 63, 66};
constexpr CodeSet kS = {42, 43};  // s z

// The softened stops do not count as consonants here.
bool isConsonantCode(uint8_t code) {
    return (kVoiced(code) || kVoiceless(code)) && code != 24 && code != 25 && code != 26;
}

bool isOneOfCodes(uint8_t code, std::initializer_list<uint8_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The boundary classes after which a word's final tap is said as the
// aspirated "RB" where the dialect does so.
constexpr CodeSet kTapDevoicingBoundaries = {
    kBoundaryPau, kBoundarySos, kBoundaryCnt, kBoundaryNe0, kBoundaryNeb, kBoundaryNeu,
    kBoundaryDic, kBoundaryDde, kBoundaryIyn, kBoundaryIwh, kBoundaryEsc, kBoundaryAbo,
};

// The word's codes and the phrase's units as the rules see them. The units
// read are those below the count and within the sentence's unit records;
// the codes those before the 0 and within one word's room.
class Boundary {
public:
    Boundary(FonSentenceType* sentence, uint8_t* codes, uint32_t* unitCount, uint32_t wordIndex)
        : sentence_(sentence), codes_(codes), unitCount_(unitCount), wordIndex_(wordIndex) {
        FonSpanishChannelType channel = SpanishSentenceChannel(sentence);
        dialect = channel.dialect;
        idiolect = channel.idiolect;
        table = SpanishDialectPhonemes(dialect);
        while (length_ < static_cast<size_t>(FON_WORD_CODES) && codes_[length_] != 0) ++length_;
        if (sentence != nullptr && sentence->units != nullptr && unitCount != nullptr) {
            units_ = sentence->units;
            count_ = std::min(*unitCount, static_cast<uint32_t>(FON_SENTENCE_UNITS));
        }
    }

    int32_t dialect;
    int32_t idiolect;
    const TabellaFonemi* table;

    bool dialectIs(std::initializer_list<int32_t> dialects) const {
        return std::find(dialects.begin(), dialects.end(), dialect) != dialects.end();
    }
    bool hasFeatures(uint8_t code, FonFeatureMask mask) const {
        const FonPhonemeInfoType* row = SpanishPhonemeRow(table, code);
        return row != nullptr && FonHasFeature(row->features, mask);
    }
    bool isVowelRow(uint8_t code) const { return hasFeatures(code, FON_FEAT_VOWEL); }
    bool isGlideRow(uint8_t code) const { return hasFeatures(code, FON_FEAT_CONSONANT | FON_CONS_SEMICONSONANT); }

    // The word's codes. A word without codes has W0 and W1 0.
    size_t length() const { return length_; }
    uint8_t code(size_t i) const { return i < length_ ? codes_[i] : 0; }
    uint8_t w0() const { return code(0); }
    uint8_t w1() const { return code(1); }
    void setW0(uint8_t code) {
        if (length_ > 0) codes_[0] = code;
    }
    void setLast(uint8_t code) { codes_[length_ - 1] = code; }
    void remove(size_t i) {
        std::copy(codes_ + i + 1, codes_ + length_, codes_ + i);
        codes_[--length_] = 0;
    }

    // The units written so far; P is the last of them, PP the one before.
    uint32_t units() const { return count_; }
    uint8_t unit(uint32_t i) const { return units_[i].code; }
    void setUnit(uint32_t i, uint8_t code) { units_[i].code = code; }
    uint8_t p() const { return count_ >= 1 ? units_[count_ - 1].code : 0; }
    uint8_t pp() const { return count_ >= 2 ? units_[count_ - 2].code : 0; }
    void setP(uint8_t code) { units_[count_ - 1].code = code; }
    void dropP() {
        --count_;
        *unitCount_ = count_;
    }

    // The boundary class of the word's LES record, none outside the words.
    bool boundaryIn(const CodeSet& classes) const {
        const LesWordType* word = phraseLesWord(sentence_, wordIndex_);
        return word != nullptr && classes(word->boundary);
    }
    bool lastOfPhrase() const {
        if (sentence_ == nullptr || sentence_->phrases == nullptr) return false;
        uint32_t current = sentence_->currentPhrase;
        if (current >= static_cast<uint32_t>(FON_SENTENCE_PHRASES)) return false;
        uint64_t words = sentence_->phrases[current].wordCount;
        bool lastPhrase = uint64_t{current} + 1 == sentence_->phraseCount;
        return uint64_t{wordIndex_} + 1 == words || (lastPhrase && wordIndex_ == words);
    }

private:
    FonSentenceType* sentence_;
    uint8_t* codes_;
    uint32_t* unitCount_;
    uint32_t wordIndex_;
    size_t length_ = 0;
    FonUnitType* units_ = nullptr;
    uint32_t count_ = 0;
};

using BoundaryRule = void (*)(Boundary& b);

// ---- the word alone ------------------------------------------------------------

void removeDoubledConsonants(Boundary& b) {
    for (size_t i = 0; i + 1 < b.length(); ++i) {
        if (b.code(i) == b.code(i + 1) && b.hasFeatures(b.code(i), FON_FEAT_CONSONANT)) b.remove(i + 1);
    }
}

void finalTapBeforePause(Boundary& b) {
    if (!b.dialectIs({SPANISH_MEXICAN, SPANISH_AMERICAN, SPANISH_SPANISH})) return;
    if (b.length() > 0 && b.code(b.length() - 1) == 67 && b.boundaryIn(kTapDevoicingBoundaries)) b.setLast(22);
}

// ---- the word after the phrase's last units ---------------------------------------

void fallingDiphthong(Boundary& b) {
    if (!kFullVowels(b.p()) || (b.w1() != 0 && !isConsonantCode(b.w1()))) return;
    if (b.w0() == 9) b.setW0(14);
    else if (b.w0() == 13) b.setW0(15);
}

void glideBeforeVowel(Boundary& b) {
    if (b.units() < 2 || b.w1() == 14 || b.w1() == 15) return;
    if (b.p() == 9 && b.pp() != 16 && (kFullVowels(b.w0()) || b.w0() == 12 || b.w0() == 13)) b.setP(17);
    if (b.p() == 13 && b.pp() != 17 && (kFullVowels(b.w0()) || b.w0() == 8 || b.w0() == 9)) b.setP(16);
}

void voicing(Boundary& b) {
    constexpr uint8_t kVoicelessStops[] = {27, 28, 29};  // p tt k
    constexpr uint8_t kVoicedStops[] = {19, 23, 21};     // BH DH GH
    for (int i = 0; i < 3; ++i) {
        if (b.p() == kVoicelessStops[i] && kVoiced(b.w0())) b.setP(kVoicedStops[i]);
    }
    for (int i = 0; i < 3; ++i) {
        if (b.p() == kVoicedStops[i] && kVoiceless(b.w0())) b.setP(kVoicelessStops[i]);
    }
}

void nasalAndLateralPlace(Boundary& b) {
    const uint8_t w0 = b.w0();
    if (b.p() == 57) {
        if (isOneOfCodes(w0, {27, 30})) b.setP(56);
        else if (w0 == 41) b.setP(58);
        else if (isOneOfCodes(w0, {38, 44, 60, 63, 36, 47})) b.setP(61);
        else if (isOneOfCodes(w0, {29, 45, 34})) b.setP(59);
    }
    if (b.p() == 62 && isOneOfCodes(w0, {38, 36, 44, 60, 63, 47})) b.setP(66);
}

// b d g begin a word as approximants unless a nasal (or for d, a lateral)
// holds the closure.
void wordInitialStops(Boundary& b) {
    if (b.w0() == 30 && !kNasalN(b.p())) b.setW0(19);
    else if (b.w0() == 32 && !kNasalsAndLaterals(b.p())) b.setW0(23);
    else if (b.w0() == 34 && !kNasals(b.p())) b.setW0(21);
}

void palatalApproximant(Boundary& b) {
    if (b.dialectIs({SPANISH_CASTILIAN, SPANISH_ARGENTINE, SPANISH_CHILEAN}) && b.w0() == 36 &&
        !kNasalsAndLaterals(b.p())) {
        b.setW0(55);
    }
}

// An s or z at the end of the phrase so far, not after k.
bool isFinalS(const Boundary& b) { return kS(b.p()) && b.pp() != 29; }

void chileanAspiration(Boundary& b) {
    if (b.dialect == SPANISH_CHILEAN && b.units() >= 2 && isFinalS(b) && isOneOfCodes(b.w0(), {28, 41})) b.setP(54);
}

void aspirationBeforeVoiceless(Boundary& b) {
    if (!b.dialectIs({SPANISH_ARGENTINE, SPANISH_CHILEAN, SPANISH_AMERICAN, SPANISH_SPANISH})) return;
    bool voicelessConsonant =
        b.hasFeatures(b.w0(), FON_FEAT_CONSONANT) && !b.hasFeatures(b.w0(), FON_FEAT_CONSONANT | FON_CONS_VOICED);
    if (b.units() >= 2 && isFinalS(b) && voicelessConsonant && b.w0() != 42) b.setP(53);
}

void sBeforeLiquidOrNasal(Boundary& b) {
    if (b.dialectIs({SPANISH_ARGENTINE, SPANISH_CHILEAN, SPANISH_AMERICAN, SPANISH_SPANISH})) {
        if (isOneOfCodes(b.w0(), {20, 68, 67, 57, 56, 62}) && isFinalS(b)) b.setP(54);
    } else if (b.dialect == SPANISH_CASTILIAN) {
        if (b.p() == 42 && (b.idiolect == 1 || b.idiolect == 2) && isOneOfCodes(b.w0(), {56, 57})) b.setP(43);
    }
}

void spanishPalatals(Boundary& b) {
    if (b.dialect != SPANISH_SPANISH) return;
    if (b.w0() == 36 && isOneOfCodes(b.p(), {32, 23, 30, 19, 42, 43, 54, 53, 67})) b.setW0(47);
    if (!b.isVowelRow(b.p()) || !b.isVowelRow(b.w1())) return;
    if (b.w0() == 36) b.setW0(64);
    else if (b.w0() == 63) b.setW0(55);
}

// 0 leaves P as it is.
constexpr DialectCodes kSBeforeGH = {0, 0, 54, 54, 43, 54};
constexpr DialectCodes kSBeforeVoicedConsonant = {0, 43, 54, 54, 43, 43};

void sBeforeVoicedConsonant(Boundary& b) {
    if (b.units() < 2 || b.p() != 42 || !(b.isVowelRow(b.pp()) || b.isGlideRow(b.pp()))) return;
    uint8_t code = 0;
    if (b.w0() == 21) code = kSBeforeGH[b.dialect];
    else if (isOneOfCodes(b.w0(), {19, 36, 55, 63, 47})) code = kSBeforeVoicedConsonant[b.dialect];
    else if (b.w0() == 23) {
        code = kSBeforeVoicedConsonant[b.dialect];
        if (b.dialect == SPANISH_CASTILIAN && b.idiolect != 3) code = 43;
    }
    if (code != 0) b.setP(code);
}

void spanishInterdental(Boundary& b) {
    if (b.dialect != SPANISH_SPANISH || b.p() != 48) return;
    if (!kVoiced(b.w0())) b.setP(49);
    else if (isOneOfCodes(b.w0(), {32, 23, 30, 19, 36, 63, 64, 47, 55})) b.setP(51);
    else b.setP(50);
}

void argentineDropAndTrill(Boundary& b) {
    if (b.dialect == SPANISH_ARGENTINE && isOneOfCodes(b.p(), {42, 53}) && b.units() >= 2 && b.w0() == 47) {
        b.dropP();
    } else if (b.dialectIs({SPANISH_AMERICAN, SPANISH_SPANISH}) && b.w0() == 68 &&
               isOneOfCodes(b.p(), {62, 57, 42, 43, 54})) {
        b.setW0(20);
    }
}

// Idiolect 2 says no vocalised glide: every one written so far is undone.
void idiolect2Glides(Boundary& b) {
    if (b.idiolect != 2) return;
    for (uint32_t i = 0; i < b.units(); ++i) {
        if (b.unit(i) == 14) b.setUnit(i, 9);
        else if (b.unit(i) == 15) b.setUnit(i, 13);
    }
}

uint8_t softenedAfterS(uint8_t code) {
    if (isOneOfCodes(code, {32, 23})) return 24;  // dd DH -> HDH
    if (isOneOfCodes(code, {30, 19})) return 25;  // b BH -> HBH
    if (isOneOfCodes(code, {34, 21})) return 26;  // g GH -> HGH
    return code;
}

void castilianIdiolect3(Boundary& b) {
    if (b.dialect != SPANISH_CASTILIAN || b.idiolect != 3 || b.units() == 0) return;
    if (kS(b.p())) b.setW0(softenedAfterS(b.w0()));
    if (b.unit(0) == 32) b.setUnit(0, 33);
    if (b.lastOfPhrase() && b.p() == 23) b.setP(24);
}

constexpr BoundaryRule kWordRules[] = {removeDoubledConsonants, finalTapBeforePause};

// In the order they apply.
constexpr BoundaryRule kJoiningRules[] = {
    fallingDiphthong,      glideBeforeVowel,          voicing,
    nasalAndLateralPlace,  wordInitialStops,          palatalApproximant,
    chileanAspiration,     aspirationBeforeVoiceless, sBeforeLiquidOrNasal,
    spanishPalatals,       sBeforeVoicedConsonant,    spanishInterdental,
    argentineDropAndTrill, idiolect2Glides,           castilianIdiolect3,
};

}  // namespace
}  // namespace spanish

SNVResult TrasConfini(FonSentenceType* sentence, uint8_t* codes, uint32_t* unitCount, uint32_t wordIndex) {
    if (codes == nullptr) {
        SNVReport(SNV_LOG_RESERVED, sentence != nullptr ? sentence->log : nullptr, "TrasConfini: no word codes.\n");
        return SNV_ERR_ARGUMENT;
    }
    spanish::Boundary boundary(sentence, codes, unitCount, wordIndex);
    for (spanish::BoundaryRule rule : spanish::kWordRules) rule(boundary);
    // The first word of a phrase has nothing before it to join.
    if (boundary.units() == 0) return SNV_OK;
    for (spanish::BoundaryRule rule : spanish::kJoiningRules) rule(boundary);
    return SNV_OK;
}
