// A phrase built by hand for the prosody passes: words of phoneme names from
// a small Spanish-like table, their boundary and accent classes and tags,
// laid out in the sentence records as FON's transcription leaves them.
#pragma once

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "core/stage/phoneme_table.h"
#include "fon/prosody_channel.h"
#include "fon/syllables.h"

namespace prosodytest {

// Features as a Spanish table has them.
inline constexpr FonPhonemeInfoType kRows[] = {
    {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},  {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}}, {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}},
    {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}}, {"`a", 4, 0, {}, 0x00080821, 0, {}},   {"a", 5, 0, {}, 0x00080811, 0, {}},
    {"`e", 6, 0, {}, 0x00008421, 0, {}},   {"e", 7, 0, {}, 0x00008411, 0, {}},    {"`i", 8, 0, {}, 0x00002421, 0, {}},
    {"i", 9, 0, {}, 0x00002411, 0, {}},    {"`o", 10, 0, {}, 0x00109021, 0, {}},  {"o", 11, 0, {}, 0x00109011, 0, {}},
    {"i~", 12, 0, {}, 0x00002451, 0, {}},  // glide
    {"j", 13, 0, {}, 0x81080404, 0, {}},   // semi-consonant
    {"w", 14, 0, {}, 0x81102404, 0, {}},   {"p", 15, 0, {}, 0x02002014, 0, {}},   {"t", 16, 0, {}, 0x02010014, 0, {}},
    {"k", 17, 0, {}, 0x02100014, 0, {}},   {"b", 18, 0, {}, 0x03002014, 0, {}},   {"d", 19, 0, {}, 0x03010014, 0, {}},
    {"g", 20, 0, {}, 0x03100014, 0, {}},   {"f", 21, 0, {}, 0x02004104, 0, {}},   {"s", 22, 0, {}, 0x00010104, 0, {}},
    {"x", 23, 0, {}, 0x00100104, 0, {}},   {"$", 24, 0, {}, 0x00020104, 0, {}},  // voiceless post-alveolar fricative
    {"T$", 25, 0, {}, 0x02021004, 0, {}},  {"m", 26, 0, {}, 0x01002024, 0, {}},   {"n", 27, 0, {}, 0x01010024, 0, {}},
    {"l", 28, 0, {}, 0x01010804, 0, {}},   {"r", 29, 0, {}, 0x01010044, 0, {}},  // tap
    {"r:", 30, 0, {}, 0x05010044, 0, {}},                                        // trill, geminate
    {"BH", 31, 0, {}, 0x01002404, 0, {}},                                        // approximants
    {"DH", 32, 0, {}, 0x01008404, 0, {}},  {"GH", 33, 0, {}, 0x01100404, 0, {}},
};
inline constexpr TabellaFonemi kTable = {kRows, std::size(kRows)};

// The code is the index of the first row with that name, which in kRows equals the number in the
// row's second field: "`a" gives 4.
inline uint8_t codeOf(const std::string& name, const TabellaFonemi* table = &kTable) {
    for (uint32_t code = 0; code < table->count; ++code)
        if (name == table->rows[code].name) return static_cast<uint8_t>(code);
    // ADD_FAILURE marks the test as failed but lets it go on. An ASSERT macro would not compile
    // here, since the function returns a value.
    ADD_FAILURE() << "no phoneme " << name;
    return FON_CODE_UNKNOWN;
}

// kGCL is the boundary a WordShape gets when none is given; kFIN is what Phrase writes behind the
// last word.
constexpr uint8_t kGCL = 3, kCMP = 4, kPAU = 8, kSOS = 10, kCNT = 11, kNE0 = 12, kNEB = 13, kNEU = 14, kDIC = 15,
                  kDDE = 16, kIYN = 17, kABO = 20, kSKP = 22, kFIN = 23;

struct WordShape {
    WordShape(std::string names, uint8_t boundaryClass = kGCL, uint8_t accentClass = 0, std::string wordTags = {})
        : phonemes(std::move(names)), boundary(boundaryClass), accent(accentClass), tags(std::move(wordTags)) {}
    std::string phonemes;  // names separated by blanks; "#" is a pause
    uint8_t boundary;
    uint8_t accent;
    std::string tags;  // tags of the LES word
};

// The sentence kinds of FON.
constexpr int32_t kStatement = 0, kYesNo = 7, kWhQuestion = 10;

// The defaults describe a statement of one phrase, so a test sets just the fields it is about.
struct SentenceShape {
    int32_t kind = kStatement;
    uint8_t phraseKind = 3;
    // Indexes the phrase array directly, so it has to stay below FON_SENTENCE_PHRASES.
    uint32_t phrase = 0;       // index of this phrase
    uint32_t phrases = 1;      // of the sentence
    uint32_t characters = 10;  // of the sentence
    uint32_t firstPhraseCharacters = 10;
    uint32_t sentenceWords = 0;  // 0: the words given
};

// Owns the arrays that its sentence record points into, so the record, the channel and references
// taken from them are valid only while the Phrase lives.
class Phrase {
public:
    explicit Phrase(std::vector<WordShape> words, SentenceShape shape = {}, const TabellaFonemi* table = &kTable)
        : shapes_(std::move(words)) {
        // These pointers lead into this object's own arrays, which is why copying is deleted: a
        // copied record would still point at the source's arrays.
        s_.phonemes = phonemes_.data();
        s_.voicePhonemes = table;
        s_.units = units_.data();
        s_.kind = shape.kind;
        s_.phraseCount = shape.phrases;
        s_.characterCount = shape.characters;
        s_.phrases = phrases_.data();
        s_.lesWords = les_.data();
        s_.words = words_.data();
        s_.syllableEnds = ends_.data();
        s_.currentPhrase = shape.phrase;
        // Stays 'D' whatever kind the shape gives; a test that needs another modality sets it
        // through sentence().
        s_.modality = 'D';
        // Counts phonemes across all the words, so positions run on from word to word.
        uint32_t j = 0;
        for (size_t w = 0; w < shapes_.size(); ++w) {
            std::istringstream names(shapes_[w].phonemes);
            // A name that is not in the table still takes a position, with the unknown code, so
            // the later positions do not shift.
            for (std::string name; names >> name;) phonemes_[j++].code = codeOf(name, table);
            // Inclusive index: "p `a t a" then "s `o l" gives 3 and 6. The test for zero keeps the
            // unsigned j from wrapping when no phoneme has been read yet.
            words_[w].lastPhoneme = j > 0 ? j - 1 : 0;
            LesWordType& les = les_[w];
            // The field is not const, hence the cast; the literal must not be written to.
            les.text = const_cast<char*>("w");
            les.boundary = shapes_[w].boundary;
            les.accent = shapes_[w].accent;
            // A word without tags gets null, not an empty string. Otherwise the pointer leads into
            // shapes_, which is not changed after construction.
            les.tags = shapes_[w].tags.empty() ? nullptr : shapes_[w].tags.data();
        }
        // The end entry takes one more place than there are words, so the words must number less
        // than LES_SENTENCE_WORDS.
        les_[shapes_.size()].boundary = kFIN;
        for (uint32_t k = 0; k < shape.phrases && k < FON_SENTENCE_PHRASES; ++k) phrases_[k].characterCount = 0;
        // Belongs to the sentence's first phrase even when the words given form a later one.
        phrases_[0].characterCount = shape.firstPhraseCharacters;
        FonPhraseType& phrase = phrases_[shape.phrase];
        phrase.kind = shape.phraseKind;
        phrase.wordCount = static_cast<uint32_t>(shapes_.size());
        phrase.phonemeCount = j;
        phrase.pitchPercent = 100;
        // A nonzero sentenceWords lets the sentence count more words than this phrase holds.
        s_.wordCount = shape.sentenceWords != 0 ? shape.sentenceWords : static_cast<uint32_t>(shapes_.size());
        ch_.sentence = &s_;
        // Comes last, once the phonemes, word ends and phrase counts are in place.
        FonSyllabify(s_);
    }
    Phrase(const Phrase&) = delete;
    Phrase& operator=(const Phrase&) = delete;

    // Tags of phoneme j (or of the end record at the phoneme count).
    void tag(uint32_t j, const std::string& tags) {
        // The map keeps the text alive for the record. Its nodes do not move when others are
        // added, so pointers set by earlier calls stay valid.
        tagTexts_[j] = tags;
        phonemes_[j].tags = tagTexts_[j].data();
    }

    FonSentenceType& sentence() { return s_; }
    fon::ProsodyChannel& channel() { return ch_; }
    // Changing a code here does not syllabify again; the syllable ends remain those found by the
    // constructor.
    FonPhonemeType& operator[](uint32_t j) { return phonemes_[j]; }
    uint32_t count() const { return phrases_[s_.currentPhrase].phonemeCount; }
    // One past the previous word's last phoneme: with word ends 3 and 6, word 1 starts at 4.
    uint32_t firstOf(uint32_t w) const { return w == 0 ? 0 : words_[w - 1].lastPhoneme + 1; }
    // The last phoneme of each syllable.
    std::vector<uint32_t> syllableLasts() const {
        std::vector<uint32_t> lasts;
        for (uint32_t k = 0; k < fon::syllableCount(s_); ++k) lasts.push_back(fon::syllableLast(s_, k));
        return lasts;
    }

private:
    std::vector<WordShape> shapes_;
    std::array<FonPhonemeType, FON_SENTENCE_PHONEMES> phonemes_{};
    std::array<FonUnitType, FON_SENTENCE_UNITS> units_{};
    std::array<FonPhraseType, FON_SENTENCE_PHRASES> phrases_{};
    std::array<LesWordType, LES_SENTENCE_WORDS> les_{};
    std::array<FonWordType, FON_SENTENCE_WORDS> words_{};
    std::array<uint32_t, FON_SYLLABLE_ENDS> ends_{};
    std::map<uint32_t, std::string> tagTexts_;
    FonSentenceType s_{};
    fon::ProsodyChannel ch_;
};

}  // namespace prosodytest
