// The rules across word boundaries and the narrow-to-broad folding, called
// as FON calls them: procedures 17, 18 and 19 of the bound module, on a FON
// sentence whose Spanish channel was opened for a "SubLanguage" and an
// "Idiolect".
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "dialects.h"
#include "sentence_builders.h"
#include "snv/engine_text.h"
#include "word_classes.h"

namespace {

using namespace spanish;
using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::FonChannel;
using spanishtest::FonSentence;
using spanishtest::kSubLanguages;
using spanishtest::LesSentence;
using spanishtest::LesWord;
using Codes = std::vector<int>;

// The module bound for one sub-language, with a FON sentence whose channel
// carries that sub-language and an idiolect.
class SpanishFon {
public:
    explicit SpanishFon(const std::string& subLanguage, const std::string& idiolect = "")
        : language_(Descriptor::Keys{{"SubLanguage", subLanguage}, {"Idiolect", idiolect}}),
          module_(Descriptor::WithSubLanguage(subLanguage.c_str())) {
        trasParola_ = module_.procedure<SNVTrasParolaProcedure>(SNV_LANG_TRAS_PAROLA);
        trasConfini_ = module_.procedure<SNVTrasConfiniProcedure>(SNV_LANG_TRAS_CONFINI);
        stretta2Larga_ = module_.procedure<SNVFonSentenceProcedure>(SNV_LANG_STRETTA2LARGA);
        EXPECT_NE(trasParola_, nullptr);
        EXPECT_NE(trasConfini_, nullptr);
        EXPECT_NE(stretta2Larga_, nullptr);
    }

    // The units of a phrase of these words, made as FON makes them: each
    // word transcribed, joined by TrasConfini and appended with the end unit
    // after it; a pause unit, joined the same way, after a word whose
    // boundary class closes a phrase.
    Codes phrase(const std::vector<LesWord>& words) {
        LesSentence les(words);
        FonSentence fon(les);
        FonChannel channel(module_, fon, &language_);
        EXPECT_EQ(channel.openResult(), SNV_OK);
        uint32_t count = 0;
        for (uint32_t w = 0; w < les.wordCount(); ++w) {
            uint8_t codes[FON_WORD_CODES] = {};
            trasParola_(fon.get(), codes, les.word(w).text, count, w);
            append(fon, codes, count, w);
            if (closesPhrase(les.word(w).boundary)) {
                uint8_t pause[] = {FON_CODE_FINAL_PAUSE, 0};
                append(fon, pause, count, w);
            }
        }
        return unitCodes(fon, count);
    }

    // TrasConfini on hand-built units: the units and the word's codes after
    // it, the count it leaves in *count.
    Codes join(FonSentence& fon, const Codes& units, uint8_t* codes, uint32_t wordIndex = 1,
               uint32_t* count = nullptr) {
        uint32_t n = static_cast<uint32_t>(units.size());
        for (uint32_t i = 0; i < n; ++i) fon.get()->units[i] = {0, static_cast<uint8_t>(units[i])};
        EXPECT_EQ(trasConfini_(fon.get(), codes, &n, wordIndex), SNV_OK);
        if (count != nullptr) *count = n;
        return unitCodes(fon, static_cast<uint32_t>(units.size()));
    }

    BoundModule& module() { return module_; }
    const Descriptor& language() const { return language_; }
    SNVTrasConfiniProcedure trasConfini() const { return trasConfini_; }
    SNVFonSentenceProcedure stretta2Larga() const { return stretta2Larga_; }

private:
    static bool closesPhrase(uint8_t boundary) {
        return boundary == kBoundaryPau || boundary == kBoundarySos || boundary == kBoundaryNe0 ||
               boundary == kBoundaryNeb || boundary == kBoundaryNeu;
    }

    void append(FonSentence& fon, uint8_t* codes, uint32_t& count, uint32_t word) {
        EXPECT_EQ(trasConfini_(fon.get(), codes, &count, word), SNV_OK);
        FonUnitType* units = fon.get()->units;
        for (size_t i = 0; codes[i] != 0 && count < FON_SENTENCE_UNITS - 1; ++i) units[count++] = {word, codes[i]};
        units[count] = {word + 1, 0};
    }

    static Codes unitCodes(FonSentence& fon, uint32_t count) {
        Codes codes;
        for (uint32_t i = 0; i < count; ++i) codes.push_back(fon.get()->units[i].code);
        return codes;
    }

    Descriptor language_;
    BoundModule module_;
    SNVTrasParolaProcedure trasParola_ = nullptr;
    SNVTrasConfiniProcedure trasConfini_ = nullptr;
    SNVFonSentenceProcedure stretta2Larga_ = nullptr;
};

// Words of a phrase: all but the last joined to the next one, the last
// closing the phrase with a pause.
std::vector<LesWord> phraseWords(std::initializer_list<const char*> texts, uint8_t lastBoundary = kBoundaryGcl) {
    std::vector<LesWord> result;
    for (const char* text : texts) result.push_back({.text = text, .boundary = kBoundaryGcl});
    result.back().boundary = lastBoundary;
    return result;
}

struct PhraseCase {
    const char* subLanguage;
    const char* idiolect;
    std::vector<LesWord> words;
    Codes units;
};

void expectPhrases(const std::vector<PhraseCase>& cases) {
    for (const PhraseCase& c : cases) {
        std::string said;
        for (const LesWord& w : c.words) said += std::string(w.text) + " ";
        SCOPED_TRACE(testing::Message() << c.subLanguage << " " << c.idiolect << " \"" << said << "\"");
        SpanishFon fon(c.subLanguage, c.idiolect);
        EXPECT_EQ(fon.phrase(c.words), c.units);
    }
}

// ---- TrasConfini in phrases ----------------------------------------------------------

TEST(SpanishCrossWord, FirstWordPassesOnlyTheWordRules) {
    expectPhrases({
        // "dd" keeps its closure and "y" stays "J": nothing before them
        {"castilian", "", phraseWords({"dos"}), {32, 11, 42}},
        {"castilian", "", phraseWords({"yo"}), {36, 11}},
        {"castilian", "idiolect3", phraseWords({"dos"}), {32, 11, 42}},
        // the final tap before a pause is a word rule
        {"mexican", "", phraseWords({"mar"}, kBoundaryPau), {56, 5, 22, 3}},
        {"castilian", "", phraseWords({"mar"}, kBoundaryPau), {56, 5, 67, 3}},
        {"americanspanish", "", phraseWords({"mar"}, kBoundaryDic), {56, 5, 22}},
        {"spanish", "", phraseWords({"mar"}, kBoundaryAbo), {56, 5, 22}},
        {"mexican", "", phraseWords({"mar"}, kBoundaryGcl), {56, 5, 67}},
        {"mexican", "", phraseWords({"mar"}, kBoundaryPab), {56, 5, 67}},
        {"argentine", "", phraseWords({"mar"}, kBoundaryPau), {56, 5, 67, 3}},
    });
}

TEST(SpanishCrossWord, VowelsAndGlidesAcrossWords) {
    expectPhrases({
        // a high vowel after a full vowel, before a consonant: falling diphthong
        {"castilian", "", phraseWords({"la", "ira"}), {62, 5, 14, 67, 5}},
        {"castilian", "", phraseWords({"lo", "usa"}), {62, 11, 15, 42, 5}},
        {"castilian", "", phraseWords({"la", "íra"_et}), {62, 5, 8, 67, 5}},
        {"castilian", "", phraseWords({"mi", "ira"}), {56, 9, 9, 67, 5}},
        // a high vowel before a vowel becomes its glide
        {"castilian", "", phraseWords({"mi", "alma"}), {56, 17, 5, 62, 56, 5}},
        {"castilian", "", phraseWords({"tu", "obra"}), {28, 16, 11, 19, 67, 5}},
        {"castilian", "", phraseWords({"mi", "uva"}), {56, 17, 13, 19, 5}},
        {"castilian", "", phraseWords({"y", "alma"}), {9, 5, 62, 56, 5}},  // one unit: no glide
    });
}

TEST(SpanishCrossWord, ConsonantsAcrossWords) {
    expectPhrases({
        // "un beso": n takes the place of b, which keeps its closure
        {"castilian", "", phraseWords({"un", "beso"}), {13, 56, 30, 7, 42, 11}},
        {"castilian", "", phraseWords({"un", "perro"}), {13, 56, 27, 7, 68, 11}},
        {"castilian", "", phraseWords({"un", "faro"}), {13, 58, 41, 5, 67, 11}},
        {"castilian", "", phraseWords({"un", "chico"}), {13, 61, 38, 9, 29, 11}},
        {"castilian", "", phraseWords({"un", "gato"}), {13, 59, 34, 5, 28, 11}},
        {"castilian", "", phraseWords({"el", "chico"}), {7, 66, 38, 9, 29, 11}},
        // b d g begin a word as approximants after anything but a nasal (or l, for d)
        {"castilian", "", phraseWords({"el", "vaso"}), {7, 62, 19, 5, 42, 11}},
        {"castilian", "", phraseWords({"el", "dedo"}), {7, 62, 32, 7, 23, 11}},
        {"castilian", "", phraseWords({"el", "gato"}), {7, 62, 21, 5, 28, 11}},
        {"castilian", "", phraseWords({"la", "boca"}), {62, 5, 19, 11, 29, 5}},
        // "y" after a vowel: "Y" in three dialects, kept after l
        {"castilian", "", phraseWords({"la", "yema"}), {62, 5, 55, 7, 56, 5}},
        {"mexican", "", phraseWords({"la", "yema"}), {62, 5, 36, 7, 56, 5}},
        {"chilean", "", phraseWords({"la", "yema"}), {62, 5, 55, 7, 56, 5}},
        {"castilian", "", phraseWords({"el", "yate"}), {7, 66, 36, 5, 28, 7}},
        {"spanish", "", phraseWords({"la", "yema"}), {62, 5, 64, 7, 56, 5}},
        {"spanish", "", phraseWords({"la", "llama"}), {62, 5, 55, 5, 56, 5}},
        {"spanish", "", phraseWords({"mis", "yemas"}), {56, 9, 43, 47, 7, 56, 5, 42}},
        // the trill after l, n and s
        {"castilian", "", phraseWords({"el", "rey"}), {7, 62, 68, 7, 14}},
        {"americanspanish", "", phraseWords({"el", "rey"}), {7, 62, 20, 7, 14}},
        {"spanish", "", phraseWords({"los", "ríos"_et}), {62, 11, 54, 20, 8, 11, 42}},
        {"spanish", "", phraseWords({"la", "rosa"}), {62, 5, 68, 11, 42, 5}},
    });
}

TEST(SpanishCrossWord, FinalSByDialect) {
    expectPhrases({
        // "los dos": d after s loses its closure, and s is voiced before it
        {"castilian", "", phraseWords({"los", "dos"}), {62, 11, 43, 23, 11, 42}},
        {"castilian", "idiolect3", phraseWords({"los", "dos"}), {62, 11, 42, 24, 11, 42}},
        {"mexican", "", phraseWords({"los", "dos"}), {62, 11, 43, 23, 11, 42}},
        {"argentine", "", phraseWords({"los", "dos"}), {62, 11, 54, 23, 11, 42}},
        // before a voiceless consonant
        {"castilian", "", phraseWords({"mas", "tarde"}), {56, 5, 42, 28, 5, 67, 23, 7}},
        {"mexican", "", phraseWords({"mas", "tarde"}), {56, 5, 42, 28, 5, 67, 23, 7}},
        {"chilean", "", phraseWords({"mas", "tarde"}), {56, 5, 54, 28, 5, 67, 23, 7}},
        {"argentine", "", phraseWords({"mas", "tarde"}), {56, 5, 53, 28, 5, 67, 23, 7}},
        {"spanish", "", phraseWords({"mas", "sal"}), {56, 5, 42, 42, 5, 62}},
        {"chilean", "", phraseWords({"los", "kilos"}), {62, 11, 53, 29, 9, 62, 11, 42}},
        // before a nasal or a liquid
        {"castilian", "", phraseWords({"es", "mucho"}), {7, 42, 56, 13, 38, 11}},
        {"castilian", "idiolect1", phraseWords({"es", "mucho"}), {7, 43, 56, 13, 38, 11}},
        {"argentine", "", phraseWords({"es", "lo"}), {7, 54, 62, 11}},
        {"americanspanish", "", phraseWords({"es", "mucho"}), {7, 54, 56, 13, 38, 11}},
        // before g and other voiced consonants
        {"castilian", "", phraseWords({"las", "gatas"}), {62, 5, 42, 21, 5, 28, 5, 42}},
        {"americanspanish", "", phraseWords({"las", "gatas"}), {62, 5, 43, 21, 5, 28, 5, 42}},
        {"spanish", "", phraseWords({"las", "gatas"}), {62, 5, 54, 21, 5, 28, 5, 42}},
        {"castilian", "", phraseWords({"las", "botas"}), {62, 5, 42, 19, 11, 28, 5, 42}},
        {"mexican", "", phraseWords({"las", "botas"}), {62, 5, 43, 19, 11, 28, 5, 42}},
        {"chilean", "", phraseWords({"las", "botas"}), {62, 5, 54, 19, 11, 28, 5, 42}},
        // Argentine: "las yemas" voices the s; "vals yo" drops it
        {"argentine", "", phraseWords({"las", "yemas"}), {62, 5, 54, 47, 7, 56, 5, 42}},
        {"argentine", "", phraseWords({"vals", "yo"}), {30, 5, 62, 47, 11}},
        {"argentine", "", phraseWords({"vals", "yo", "vals", "yo"}), {30, 5, 62, 47, 11, 19, 5, 62, 47, 11}},
        {"chilean", "", phraseWords({"vals", "yo"}), {30, 5, 62, 42, 55, 11}},
    });
}

TEST(SpanishCrossWord, SpanishInterdental) {
    expectPhrases({
        {"spanish", "", phraseWords({"paz", "total"}), {27, 5, 49, 28, 11, 28, 5, 62}},
        {"spanish", "", phraseWords({"paz", "dada"}), {27, 5, 51, 23, 5, 23, 5}},
        {"spanish", "", phraseWords({"paz", "mala"}), {27, 5, 50, 56, 5, 62, 5}},
        {"spanish", "", phraseWords({"paz"}, kBoundaryPau), {27, 5, 49, 3}},  // the pause is not voiced
        {"castilian", "", phraseWords({"paz", "total"}), {27, 5, 48, 28, 11, 28, 5, 62}},
    });
}

// Idiolect 2 undoes the vocalised glides of every unit at every call; those
// of the last word stay until a pause follows.
TEST(SpanishCrossWord, Idiolect2RewritesEarlierUnits) {
    expectPhrases({
        {"castilian", "idiolect2", phraseWords({"ley", "de"}), {62, 7, 9, 23, 7}},
        {"castilian", "", phraseWords({"ley", "de"}), {62, 7, 14, 23, 7}},
        {"mexican", "idiolect2", phraseWords({"aire", "y", "ley", "de"}), {5, 9, 67, 7, 9, 62, 7, 9, 23, 7}},
        {"castilian", "idiolect2", phraseWords({"de", "ley"}), {32, 7, 62, 7, 14}},
        {"castilian", "idiolect2", phraseWords({"de", "ley"}, kBoundaryPau), {32, 7, 62, 7, 9, 3}},
        {"castilian", "idiolect2", phraseWords({"lo", "usa"}), {62, 11, 15, 42, 5}},
    });
}

TEST(SpanishCrossWord, CastilianIdiolect3) {
    expectPhrases({
        // the phrase's first "dd" is softened once a second word comes
        {"castilian", "idiolect3", phraseWords({"dos", "dos"}), {33, 11, 42, 24, 11, 42}},
        {"castilian", "idiolect3", phraseWords({"dos"}, kBoundaryPau), {33, 11, 42, 3}},
        {"castilian", "idiolect3", phraseWords({"mas", "bueno"}), {56, 5, 42, 25, 16, 7, 57, 11}},
        {"castilian", "idiolect3", phraseWords({"mas", "gatos"}), {56, 5, 42, 26, 5, 28, 11, 42}},
        {"castilian", "", phraseWords({"mas", "gatos"}), {56, 5, 42, 21, 5, 28, 11, 42}},
        {"mexican", "idiolect3", phraseWords({"dos", "dos"}), {32, 11, 43, 23, 11, 42}},
    });
}

// ---- TrasConfini step by step on hand-built units ------------------------------------------

struct StepCase {
    const char* subLanguage;
    const char* idiolect;
    Codes units;  // written before the word
    Codes codes;  // the word's codes
    Codes unitsAfter;
    Codes codesAfter;
};

Codes untilZero(const uint8_t* codes, size_t size) {
    Codes result;
    for (size_t i = 0; i < size && codes[i] != 0; ++i) result.push_back(codes[i]);
    return result;
}

void expectSteps(const std::vector<StepCase>& cases, uint32_t wordIndex = 1) {
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subLanguage << " " << c.idiolect << " units "
                                        << testing::PrintToString(c.units) << " word "
                                        << testing::PrintToString(c.codes));
        SpanishFon fon(c.subLanguage, c.idiolect);
        LesSentence les(phraseWords({"uno", "dos", "tres"}));
        FonSentence sentence(les);
        FonChannel channel(fon.module(), sentence, &fon.language());
        std::vector<uint8_t> codes(c.codes.begin(), c.codes.end());
        codes.push_back(0);
        EXPECT_EQ(fon.join(sentence, c.units, codes.data(), wordIndex), c.unitsAfter);
        EXPECT_EQ(untilZero(codes.data(), codes.size()), c.codesAfter);
    }
}

TEST(SpanishCrossWordSteps, DoubledConsonantsInTheWord) {
    expectSteps({
        {"castilian", "", {}, {42, 42, 5}, {}, {42, 5}},
        {"castilian", "", {}, {5, 62, 62, 62, 5}, {}, {5, 62, 62, 5}},
        {"castilian", "", {}, {5, 5, 42, 42}, {}, {5, 5, 42}},  // vowels stay doubled
        {"castilian", "", {}, {2}, {}, {2}},
        {"argentine", "", {}, {36, 36}, {}, {36, 36}},  // "J" is no Argentine phoneme
        {"castilian", "", {}, {36, 36}, {}, {36}},
    });
}

TEST(SpanishCrossWordSteps, Voicing) {
    expectSteps({
        {"castilian", "", {5, 27}, {56, 5}, {5, 19}, {56, 5}},
        {"castilian", "", {5, 28}, {62, 5}, {5, 23}, {62, 5}},
        {"castilian", "", {5, 29}, {30, 5}, {5, 21}, {19, 5}},
        {"castilian", "", {5, 19}, {28, 5}, {5, 27}, {28, 5}},
        {"castilian", "", {5, 23}, {41, 5}, {5, 28}, {41, 5}},
        {"castilian", "", {5, 21}, {42, 5}, {5, 29}, {42, 5}},
        {"castilian", "", {5, 29}, {5}, {5, 29}, {5}},
        {"castilian", "", {5, 29}, {2}, {5, 29}, {2}},
    });
}

TEST(SpanishCrossWordSteps, GlidesNeedTheUnitBefore) {
    expectSteps({
        {"castilian", "", {56, 9}, {5}, {56, 17}, {5}},
        {"castilian", "", {16, 9}, {5}, {16, 9}, {5}},  // PP w
        {"castilian", "", {56, 9}, {5, 14}, {56, 9}, {5, 14}},
        {"castilian", "", {56, 13}, {8}, {56, 16}, {8}},
        {"castilian", "", {17, 13}, {8}, {17, 13}, {8}},  // PP j
        {"castilian", "", {56, 13}, {12}, {56, 13}, {12}},
    });
}

// The last word of a phrase (or, in the sentence's last phrase, the pause
// after it) softens a DH before it.
TEST(SpanishCrossWordSteps, CastilianIdiolect3LastWord) {
    const StepCase lastWord = {"castilian", "idiolect3", {5, 23}, {5}, {5, 24}, {5}};
    const StepCase notLast = {"castilian", "idiolect3", {5, 23}, {5}, {5, 23}, {5}};
    expectSteps({notLast}, 1);
    expectSteps({lastWord}, 2);
    expectSteps({lastWord}, 3);
    expectSteps({notLast}, 4);
    expectSteps({{"castilian", "", {5, 23}, {5}, {5, 23}, {5}}}, 2);
}

// A word index beyond the sentence's words has no boundary class.
TEST(SpanishCrossWordSteps, BoundaryClassOnlyInsideTheWords) {
    SpanishFon fon("mexican");
    LesSentence les(phraseWords({"mar"}, kBoundaryPau));
    FonSentence sentence(les);
    FonChannel channel(fon.module(), sentence, &fon.language());
    for (uint32_t index : {1u, 199u, 200u, 0xFFFFFFFFu}) {
        uint8_t codes[] = {5, 67, 0};
        fon.join(sentence, {}, codes, index);
        EXPECT_EQ(codes[1], 67) << index;
    }
    uint8_t codes[] = {5, 67, 0};
    fon.join(sentence, {}, codes, 0);
    EXPECT_EQ(codes[1], 22);
    sentence.get()->currentPhrase = FON_SENTENCE_PHRASES;
    uint8_t outside[] = {5, 67, 0};
    fon.join(sentence, {}, outside, 0);
    EXPECT_EQ(outside[1], 67) << "no current phrase";
}

// A word without codes may be a buffer of one byte: nothing after its 0 is
// read (AddressSanitizer watches), in any dialect and after any unit.
TEST(SpanishCrossWordSteps, WordWithoutCodesReadsOnlyItsEnd) {
    for (const char* subLanguage : kSubLanguages) {
        for (const char* idiolect : {"", "idiolect3"}) {
            SCOPED_TRACE(testing::Message() << subLanguage << " " << idiolect);
            SpanishFon fon(subLanguage, idiolect);
            LesSentence les(phraseWords({"uno", "dos"}));
            FonSentence sentence(les);
            FonChannel channel(fon.module(), sentence, &fon.language());
            for (int p : {5, 9, 13, 42, 57, 62}) {
                auto empty = std::make_unique<uint8_t[]>(1);
                empty[0] = 0;
                uint32_t count = 0;
                fon.join(sentence, {5, p}, empty.get(), 1, &count);
                EXPECT_EQ(empty[0], 0);
                EXPECT_EQ(count, 2u);
            }
        }
    }
}

// The count is never read beyond the sentence's unit records nor lowered
// below what was written; missing records are no units.
TEST(SpanishCrossWordSteps, UnitCountsAtTheirLimits) {
    SpanishFon fon("argentine");
    LesSentence les(phraseWords({"vals", "yo"}));
    FonSentence sentence(les);
    FonChannel channel(fon.module(), sentence, &fon.language());
    auto trasConfini = fon.trasConfini();

    uint8_t yo[] = {47, 11, 0};
    uint32_t none = 0;
    EXPECT_EQ(trasConfini(sentence.get(), yo, &none, 1), SNV_OK);
    EXPECT_EQ(none, 0u);

    // a count past the records: the last record is P
    sentence.get()->units[FON_SENTENCE_UNITS - 2] = {0, 62};
    sentence.get()->units[FON_SENTENCE_UNITS - 1] = {0, 42};
    uint32_t beyond = 5000;
    EXPECT_EQ(trasConfini(sentence.get(), yo, &beyond, 1), SNV_OK);
    EXPECT_EQ(beyond, static_cast<uint32_t>(FON_SENTENCE_UNITS) - 1);

    uint32_t count = 2;
    EXPECT_EQ(trasConfini(sentence.get(), yo, nullptr, 1), SNV_OK);
    EXPECT_NE(trasConfini(sentence.get(), nullptr, &count, 1), SNV_OK);
    FonSentenceType bare{};
    uint8_t mar[] = {56, 5, 67, 0};
    EXPECT_EQ(trasConfini(&bare, mar, &count, 0), SNV_OK) << "no units, no words, no channel";
    EXPECT_EQ(trasConfini(nullptr, mar, &count, 0), SNV_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Codes(mar, mar + 4), (Codes{56, 5, 67, 0}));
}

// ---- Stretta2Larga --------------------------------------------------------------------

struct Folded {
    uint8_t from, to;
};

// What each dialect folds, idiolect by idiolect; every other code of 4 to 75
// stays. 39 is apart (the castilian split).
std::vector<Folded> foldings(int dialect, int idiolect) {
    std::vector<Folded> f = {{14, 9}, {15, 13}, {69, 19}, {70, 21}, {71, 23}, {72, 28}, {73, 32}, {74, 67}, {75, 33}};
    auto add = [&f](std::initializer_list<Folded> more) { f.insert(f.end(), more); };
    switch (dialect) {
        case SPANISH_CASTILIAN:
            f.back() = {75, 32};
            add({{24, 23}, {25, 19}, {26, 21}, {31, 30}, {33, 32}, {35, 34}});
            add({{20, 68}, {22, 67}, {46, 45}, {49, 48}, {50, 48}, {51, 48}});
            if (idiolect != 3) add({{18, 7}, {47, 36}});
            if (idiolect != 1) add({{40, 36}, {52, 48}});
            break;
        case SPANISH_MEXICAN:
            add({{20, 68}, {40, 36}, {47, 36}, {55, 36}, {63, 36}, {46, 45}});
            add({{48, 42}, {49, 42}, {50, 42}, {51, 42}, {52, 23}});
            break;
        case SPANISH_ARGENTINE:
            add({{20, 68}, {22, 67}, {40, 47}, {55, 47}, {63, 47}, {46, 45}});
            add({{48, 42}, {49, 42}, {50, 42}, {51, 42}, {52, 23}});
            break;
        case SPANISH_CHILEAN:
            add({{20, 67}, {22, 67}, {40, 36}, {47, 55}, {63, 55}});
            add({{48, 42}, {49, 42}, {50, 42}, {51, 42}, {52, 23}});
            break;
        default: break;
    }
    return f;
}

TEST(SpanishStretta2Larga, FoldingsByDialectAndIdiolect) {
    Codes all;
    for (int code = 2; code < 76; ++code) {
        if (code != 39) all.push_back(code);
    }
    for (int dialect = 0; dialect < SPANISH_DIALECTS; ++dialect) {
        for (int idiolect = 0; idiolect <= 3; ++idiolect) {
            SCOPED_TRACE(testing::Message() << kSubLanguages[dialect] << " idiolect " << idiolect);
            SpanishFon fon(kSubLanguages[dialect], idiolect ? "idiolect" + std::to_string(idiolect) : "");
            FonSentence sentence(std::vector<uint8_t>(all.begin(), all.end()));
            FonChannel channel(fon.module(), sentence, &fon.language());
            ASSERT_EQ(fon.stretta2Larga()(sentence.get()), SNV_OK);
            Codes expected = all;
            for (const Folded& f : foldings(dialect, idiolect)) {
                std::replace(expected.begin(), expected.end(), int(f.from), int(f.to));
            }
            for (size_t i = 0; i < all.size(); ++i) {
                EXPECT_EQ(sentence.get()->phonemes[i].code, expected[i]) << "code " << all[i];
            }
            EXPECT_EQ(sentence.get()->phonemes[all.size()].code, 0);
        }
    }
}

// Codes of a phoneme list up to its 0 (or all records).
Codes listCodes(FonSentence& sentence) {
    Codes codes;
    for (int i = 0; i < FON_SENTENCE_PHONEMES && sentence.get()->phonemes[i].code != 0; ++i) {
        codes.push_back(sentence.get()->phonemes[i].code);
    }
    return codes;
}

TEST(SpanishStretta2Larga, CastilianDzBecomesDdAndS) {
    struct Case {
        const char* subLanguage;
        const char* idiolect;
        Codes codes, expected;
    };
    const Case cases[] = {
        {"castilian", "", {5, 39, 5}, {5, 32, 42, 5}},
        {"castilian", "idiolect1", {39}, {32, 42}},
        {"castilian", "", {39, 39, 14}, {32, 42, 32, 42, 9}},
        {"castilian", "idiolect3", {5, 39, 5}, {5, 39, 5}},
        {"mexican", "", {5, 39, 5}, {5, 39, 5}},
        {"spanish", "", {5, 39, 5}, {5, 39, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subLanguage << " " << c.idiolect << " "
                                        << testing::PrintToString(c.codes));
        SpanishFon fon(c.subLanguage, c.idiolect);
        FonSentence sentence(std::vector<uint8_t>(c.codes.begin(), c.codes.end()));
        for (int i = 0; i < FON_SENTENCE_PHONEMES; ++i) sentence.get()->phonemes[i].duration = uint16_t(100 + i);
        FonChannel channel(fon.module(), sentence, &fon.language());
        ASSERT_EQ(fon.stretta2Larga()(sentence.get()), SNV_OK);
        EXPECT_EQ(listCodes(sentence), c.expected);
        for (int i = 0; i < FON_SENTENCE_PHONEMES; ++i) {
            ASSERT_EQ(sentence.get()->phonemes[i].duration, 100 + i) << "only codes move";
        }
    }
}

// The list may grow only while its 0 stays within the records; a list
// without a 0 is read up to its last record (AddressSanitizer watches).
TEST(SpanishStretta2Larga, FullListsStayInTheirRecords) {
    const size_t last = FON_SENTENCE_PHONEMES - 1;
    struct Case {
        const char* what;
        size_t length;         // phonemes before the 0 (all records: no 0)
        size_t first, second;  // where the two 39s stand
        Codes tail;            // the expected last four records
    };
    const Case cases[] = {
        {"both fit", last - 2, 0, last - 3, {5, 32, 42, 0}},
        {"only the first fits", last - 1, 0, last - 2, {5, 5, 32, 0}},
        {"neither fits", last, 0, last - 1, {5, 5, 32, 0}},
        {"no 0 at all", last + 1, 0, last, {5, 5, 5, 32}},
    };
    SpanishFon fon("castilian");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> codes(c.length, 5);
        codes[c.first] = 39;
        codes[c.second] = 39;
        FonSentence sentence(codes);
        FonChannel channel(fon.module(), sentence, &fon.language());
        ASSERT_EQ(fon.stretta2Larga()(sentence.get()), SNV_OK);
        const FonPhonemeType* phonemes = sentence.get()->phonemes;
        EXPECT_EQ(phonemes[0].code, 32);
        Codes tail;
        for (size_t i = last - 3; i <= last; ++i) tail.push_back(phonemes[i].code);
        EXPECT_EQ(tail, c.tail);
    }
}

TEST(SpanishStretta2Larga, MissingRecords) {
    SpanishFon fon("castilian");
    EXPECT_NE(fon.stretta2Larga()(nullptr), SNV_OK);
    FonSentenceType bare{};
    EXPECT_NE(fon.stretta2Larga()(&bare), SNV_OK);
    // without the module's channel: castilian
    FonSentence sentence({5, 39, 75});
    EXPECT_EQ(fon.stretta2Larga()(sentence.get()), SNV_OK);
    EXPECT_EQ(listCodes(sentence), (Codes{5, 32, 42, 32}));
}

}  // namespace
