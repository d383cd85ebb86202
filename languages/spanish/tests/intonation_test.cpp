// The choice of question contours, called as FON calls it: from the bound
// module by number, with the FON sentence and the module's FON channel.
#include "intonation.h"
#include <optional>
#include "sentence_builders.h"

namespace {

using spanish::kNoStress;
using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::FonChannel;
using spanishtest::FonSentence;
using spanishtest::kSubLanguages;

// The engine's own question contours, which the module's records 2 to 23
// repeat: items (anchor kind, phoneme offset, pitch).
struct Item {
    uint32_t kind;
    int8_t offset;
    int16_t pitch;
};
const std::vector<Item> kExpected[spanish::kContourRecords] = {
    {{1, 0, 0}},
    {},
    {{1, 0, 4}, {5, -3, 10}, {5, 0, 124}},
    {{1, 0, 8}, {5, -3, 8}, {5, 0, 114}},
    {{1, 0, 70}, {9, 1, 94}, {5, 0, -2}},
    {{1, 0, 40}, {9, 1, 78}, {5, 0, 6}},
    {{1, 0, 42}, {9, 3, 98}, {10, -1, 34}},
    {{1, 0, 64}, {9, 3, 110}, {10, -1, 38}},
    {{1, 0, 24}, {9, -2, 18}, {9, 2, 106}, {10, -1, 36}},
    {{1, 0, 34}, {9, -2, 28}, {9, 2, 100}, {10, -1, 40}},
    {{1, 0, 46}, {9, -2, 24}, {9, 1, 60}, {10, -1, 10}},
    {{1, 0, 42}, {9, -2, 22}, {9, 1, 68}, {10, -1, 26}},
    {{1, 0, 16}, {5, -3, 10}, {9, 0, 10}, {5, 0, 86}},
    {{1, 0, 16}, {5, -3, -4}, {9, 0, -4}, {5, 0, 36}},
    {{1, 0, 16}, {9, 1, 44}, {5, 0, -12}},
    {{1, 0, 12}, {9, 1, 46}, {5, 0, 0}},
    {{1, 0, 22}, {9, 2, 50}, {10, -1, 16}},
    {{1, 0, 26}, {9, 2, 54}, {10, -1, 16}},
    {{1, 0, 22}, {9, 1, 54}, {9, 3, 20}, {10, -1, 16}},
    {{1, 0, 26}, {9, 1, 58}, {9, 3, 26}, {10, -1, 20}},
    {{1, 0, 92}, {9, 1, 52}, {10, 1, 42}, {11, -1, 12}},
    {{1, 0, 26}, {9, 1, 60}, {10, 1, 54}, {11, -1, 18}},
    {{1, 0, 20}, {9, 1, 44}, {10, 1, 40}, {10, 3, 20}, {11, -1, 20}},
    {{1, 0, 26}, {9, 1, 52}, {10, 1, 50}, {10, 3, 18}, {11, -1, 18}},
};

// Whether a record holds exactly the items of an expected contour, ended.
testing::AssertionResult holds(const FonToneTemplate& record, const std::vector<Item>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const FonToneAnchor& a = record.items[i];
        if (a.kind != items[i].kind || a.offset != items[i].offset || a.pitch != items[i].pitch || a.reserved != 0) {
            return testing::AssertionFailure()
                   << "item " << i << " is (" << a.kind << ", " << int(a.offset) << ", " << a.pitch << ")";
        }
    }
    if (record.items[items.size()].kind != FON_ANCHOR_END) return testing::AssertionFailure() << "not ended";
    return testing::AssertionSuccess();
}

// The record a template holds, when it holds one of the expected ones.
// A yes/no question's final rise, anchored on the last voiced phoneme
// (anchor kind 7) instead of the pause after the phrase (kind 5): the
// records that stand for 2 and 12.
const std::vector<Item> kHeardRises[] = {
    {{1, 0, 4}, {5, -3, 10}, {7, 0, 124}, {5, 0, 124}},
    {{1, 0, 16}, {5, -3, 10}, {9, 0, 10}, {7, 0, 86}, {5, 0, 86}},
};
constexpr int kHeardRiseFor[] = {2, 12};

std::optional<int> recordOf(const FonToneTemplate* chosen) {
    if (chosen == nullptr) return std::nullopt;
    for (int h = 0; h < 2; ++h) {
        if (holds(*chosen, kHeardRises[h])) return kHeardRiseFor[h];
    }
    for (int r = 2; r < spanish::kContourRecords; ++r) {
        if (holds(*chosen, kExpected[r])) return r;
    }
    return -100;  // a template that is none of them
}

TEST(SpanishQuestionContours, RecordsAreTheEnginesQuestionContours) {
    for (int r = 0; r < spanish::kContourRecords; ++r) {
        EXPECT_TRUE(holds(spanish::QuestionContours[r], kExpected[r])) << "record " << r;
    }
}

constexpr uint8_t kFinal = 3;
constexpr uint8_t kNotFinal = 1;
constexpr uint8_t kYesNo = 7;     // FON's kind of a sentence ended by '?'
constexpr uint8_t kOther = 10;    // a question with an interrogative word
constexpr uint8_t kStressed = 4;  // a stressed vowel
constexpr uint8_t kVowel = 5;
constexpr uint8_t kConsonant = 27;

// A phrase of consonants with stressed vowels at the given positions.
std::vector<uint8_t> phraseWithStresses(std::initializer_list<size_t> stresses, size_t length = 40) {
    std::vector<uint8_t> codes(length, kConsonant);
    for (size_t i = 1; i < length; i += 3) codes[i] = kVowel;
    for (size_t s : stresses) codes[s] = kStressed;
    return codes;
}

struct Place {
    uint8_t phraseKind;
    uint8_t sentenceKind;
    uint32_t s, e, e2;
    int16_t n;
};

std::optional<int> choose(SNVConfigTonoProcedure configTonoInt, FonSentence& sentence, const Place& p) {
    const FonToneTemplate* chosen = &spanish::QuestionContours[0];
    EXPECT_EQ(configTonoInt(sentence.get(), &chosen, p.phraseKind, p.sentenceKind, p.s, p.e, p.e2, 0, p.n, 0, nullptr),
              SNV_OK);
    return recordOf(chosen);
}

TEST(SpanishQuestionContours, ChoiceByStressedVowels) {
    struct Case {
        Place place;
        std::vector<uint8_t> codes;  // where the vowel after e2 is looked for
        std::optional<int> record;
    };
    const std::vector<uint8_t> none = phraseWithStresses({});
    const Case cases[] = {
        // a stretch that does not start the phrase: the first stressed vowel
        // must be at s or the one after
        {{kNotFinal, kYesNo, 10, 12, 20, 1}, none, std::nullopt},
        {{kNotFinal, kYesNo, 10, kNoStress, kNoStress, 0}, none, std::nullopt},
        {{kNotFinal, kYesNo, 10, 9, 20, 1}, none, std::nullopt},  // e before s: far, unsigned
        {{kNotFinal, kYesNo, 10, 11, 20, 1}, none, 14},
        {{kNotFinal, kOther, 10, 10, 20, 1}, none, 15},
        {{kFinal, kYesNo, 10, 11, kNoStress, 1}, none, 12},
        // a question with an interrogative word ends falling, as a stretch that is not final
        {{kFinal, kOther, 10, 11, kNoStress, 1}, none, 15},
        // two stressed vowels side by side and a third
        {{kFinal, kYesNo, 5, 6, 7, 3}, phraseWithStresses({6, 7, 12}), 20},
        {{kNotFinal, kOther, 5, 6, 7, 3}, phraseWithStresses({6, 7, 12}), 21},
        {{kFinal, kYesNo, 5, 6, 7, 3}, phraseWithStresses({6, 7, 13}), 22},
        {{kFinal, kOther, 5, 6, 7, 4}, phraseWithStresses({6, 7, 13}), 23},
        {{kFinal, kYesNo, 5, 6, 7, 3}, phraseWithStresses({6, 7}), 22},
        {{kFinal, kYesNo, 5, 6, 7, 2}, phraseWithStresses({6, 7, 12}), 16},
        // the rest, by the distance from e to e2
        {{kFinal, kYesNo, 5, 6, 8, 3}, none, 16},
        {{kFinal, kYesNo, 5, 6, 11, 2}, none, 16},
        {{kFinal, kYesNo, 5, 6, 12, 2}, none, 18},
        {{kFinal, kOther, 5, 6, 11, 2}, none, 17},
        {{kFinal, kOther, 5, 6, 12, 2}, none, 19},
        {{kFinal, kYesNo, 5, 6, kNoStress, 2}, none, 18},
        {{kFinal, kYesNo, 5, 6, 6, 2}, none, 16},
        // the stretch that starts the phrase
        {{kFinal, kYesNo, 0, 3, kNoStress, 1}, none, 2},
        {{kFinal, kOther, 0, 3, kNoStress, 1}, none, 5},
        {{kNotFinal, kYesNo, 0, 3, kNoStress, 1}, none, 4},
        {{kNotFinal, kOther, 0, 3, kNoStress, 1}, none, 5},
        {{kFinal, kYesNo, 0, 4, 9, 2}, none, 6},
        {{kNotFinal, kOther, 0, 4, 9, 2}, none, 7},
        {{kFinal, kYesNo, 0, 5, 9, 2}, none, 8},
        {{kFinal, kOther, 0, 7, 9, 4}, none, 9},
        {{kNotFinal, kYesNo, 0, 5, 9, 2}, none, 10},
        {{kNotFinal, kOther, 0, 5, 9, 2}, none, 11},
        {{kFinal, kYesNo, 0, kNoStress, kNoStress, 0}, none, 8},
        {{kNotFinal, kOther, 0, kNoStress, kNoStress, 0}, none, 11},
    };
    for (const char* dialect : kSubLanguages) {
        BoundModule module(Descriptor::WithSubLanguage(dialect));
        auto configTonoInt = module.procedure<SNVConfigTonoProcedure>(SNV_LANG_CONFIG_TONO_INT);
        ASSERT_NE(configTonoInt, nullptr) << dialect;
        for (const Case& c : cases) {
            const Place& p = c.place;
            SCOPED_TRACE(testing::Message() << dialect << " kinds " << int(p.phraseKind) << "/" << int(p.sentenceKind)
                                            << " s " << p.s << " e " << p.e << " e2 " << p.e2 << " n " << p.n);
            FonSentence sentence(c.codes);
            FonChannel channel(module, sentence);
            ASSERT_EQ(channel.openResult(), SNV_OK);
            EXPECT_EQ(choose(configTonoInt, sentence, p), c.record);
        }
    }
}

// The vowel after e2 is looked for only among the phrase's own phonemes,
// by codes that the dialect's table knows.
TEST(SpanishQuestionContours, ThirdStressIsFoundWithinThePhrase) {
    const Place place = {kFinal, kYesNo, 5, 6, 7, 3};
    struct Case {
        const char* what;
        std::vector<uint8_t> codes;
        uint32_t phonemeCount;  // 0: the number of codes
        std::optional<int> record;
    };
    std::vector<uint8_t> unknownBefore = phraseWithStresses({6, 7, 12});
    unknownBefore[9] = 200;
    std::vector<uint8_t> endBefore = phraseWithStresses({6, 7, 12});
    endBefore[10] = 0;
    const Case cases[] = {
        {"within", phraseWithStresses({6, 7, 12}), 0, 20},
        {"beyond the count", phraseWithStresses({6, 7, 12}), 12, 22},
        {"count beyond the records", phraseWithStresses({6, 7, 12}), 5000, 20},
        {"after code 0", endBefore, 0, 22},
        {"past a code beyond the table", unknownBefore, 0, 20},
    };
    BoundModule module(Descriptor::WithSubLanguage("argentine"));
    auto configTonoInt = module.procedure<SNVConfigTonoProcedure>(SNV_LANG_CONFIG_TONO_INT);
    ASSERT_NE(configTonoInt, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FonSentence sentence(c.codes);
        if (c.phonemeCount) sentence.phrase().phonemeCount = c.phonemeCount;
        FonChannel channel(module, sentence);
        EXPECT_EQ(choose(configTonoInt, sentence, place), c.record);
    }
}

// A phrase that fills every phoneme record, with no code 0 after it: the
// scan ends at the last record (AddressSanitizer watches).
TEST(SpanishQuestionContours, ThirdStressScanEndsAtTheLastRecord) {
    const uint32_t last = FON_SENTENCE_PHONEMES - 1;
    std::vector<uint8_t> codes(FON_SENTENCE_PHONEMES, kConsonant);
    codes[last - 2] = codes[last - 1] = codes[last] = kStressed;
    BoundModule module(Descriptor::WithSubLanguage("spanish"));
    auto configTonoInt = module.procedure<SNVConfigTonoProcedure>(SNV_LANG_CONFIG_TONO_INT);
    ASSERT_NE(configTonoInt, nullptr);
    FonSentence sentence(codes);
    FonChannel channel(module, sentence);
    EXPECT_EQ(choose(configTonoInt, sentence, {kFinal, kYesNo, last - 3, last - 2, last - 1, 3}), 20);
    EXPECT_EQ(choose(configTonoInt, sentence, {kFinal, kYesNo, last - 2, last - 1, last, 3}), 22);
    EXPECT_EQ(choose(configTonoInt, sentence, {kFinal, kYesNo, last, last, kNoStress, 3}), 18);
    EXPECT_EQ(choose(configTonoInt, sentence, {kFinal, kYesNo, kNoStress - 1, kNoStress, 0, 3}), 22);
}

TEST(SpanishQuestionContours, MissingRecordsAndPlaces) {
    const Place place = {kFinal, kYesNo, 5, 6, 7, 3};
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    auto configTonoInt = module.procedure<SNVConfigTonoProcedure>(SNV_LANG_CONFIG_TONO_INT);
    ASSERT_NE(configTonoInt, nullptr);

    FonSentence sentence(phraseWithStresses({6, 7, 12}));
    EXPECT_EQ(configTonoInt(sentence.get(), nullptr, kFinal, kYesNo, 5, 6, 7, 0, 3, 0, nullptr), SNV_OK);
    // no channel record: castilian
    EXPECT_EQ(choose(configTonoInt, sentence, place), 20);
    // a current phrase beyond the phrase records: no phonemes to look at
    sentence.get()->currentPhrase = FON_SENTENCE_PHRASES;
    EXPECT_EQ(choose(configTonoInt, sentence, place), 22);

    const FonToneTemplate* chosen = nullptr;
    EXPECT_EQ(configTonoInt(nullptr, &chosen, kFinal, kYesNo, 5, 6, 7, 0, 3, 0, nullptr), SNV_OK);
    EXPECT_EQ(recordOf(chosen), 22);
}

}  // namespace
