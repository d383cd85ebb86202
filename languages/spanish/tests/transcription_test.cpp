// Word transcription as FON calls it: procedure 18 of the bound module, on a
// sentence record whose Spanish FON channel was opened for a "SubLanguage"
// and an "Idiolect".
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "channel.h"
#include "dialects.h"
#include "sentence_builders.h"
#include "snv/engine_text.h"
#include "word_classes.h"

namespace {

using spanish::kAccentAcc;
using spanish::kAccentDea;
using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::FonChannel;
using spanishtest::FonSentence;
using spanishtest::LesSentence;
using spanishtest::LesWord;
using Codes = std::vector<int>;

const char* const kDialects[] = {"castilian", "mexican", "argentine", "chilean", "americanspanish", "spanish"};

// Bytes the procedure must leave alone.
constexpr uint8_t kUntouched = 0xEE;

// The module bound for one sub-language and idiolect.
class Transcriber {
public:
    explicit Transcriber(const std::string& subLanguage, const std::string& idiolect = "")
        : language_(Descriptor::Keys{{"SubLanguage", subLanguage}, {"Idiolect", idiolect}}),
          module_(Descriptor::WithSubLanguage(subLanguage.c_str())) {
        trasParola_ = module_.procedure<SNVTrasParolaProcedure>(SNV_LANG_TRAS_PAROLA);
    }

    // The codes of word wordIndex of the current phrase; the output buffer is
    // checked to end at the 0 and to be untouched past it.
    Codes codes(const std::vector<LesWord>& words, uint32_t wordIndex = 0, bool channel = true) {
        LesSentence les(words);
        FonSentence fon(les);
        fon.get()->log = module_.log();
        std::optional<FonChannel> open;
        if (channel) {
            open.emplace(module_, fon, &language_);
            EXPECT_EQ(open->openResult(), SNV_OK);
        }
        return call(fon.get(), les.word(wordIndex).text, wordIndex);
    }
    Codes codes(const std::string& word, uint8_t accent = kAccentAcc) {
        return codes(std::vector<LesWord>{{.text = word.c_str(), .accent = accent}});
    }

    Codes call(FonSentenceType* sentence, const char* word, uint32_t wordIndex) {
        EXPECT_NE(trasParola_, nullptr);
        if (trasParola_ == nullptr) return {};
        uint8_t out[FON_WORD_CODES];
        std::fill(std::begin(out), std::end(out), kUntouched);
        EXPECT_EQ(trasParola_(sentence, out, word, 0, wordIndex), SNV_OK);
        Codes codes;
        size_t n = 0;
        while (n < FON_WORD_CODES && out[n] != 0 && out[n] != kUntouched) codes.push_back(out[n++]);
        EXPECT_LT(n, FON_WORD_CODES);
        EXPECT_EQ(out[n], 0) << "the list ends with 0";
        // two codes a letter of the working word, which may gain an 'e'
        size_t room = 2 * std::min<size_t>(std::strlen(word) + 1, 63) + 1;
        for (size_t i = std::max(n + 1, room); i < FON_WORD_CODES; ++i) {
            EXPECT_EQ(out[i], kUntouched) << "written past the word's room at " << i;
        }
        return codes;
    }

private:
    Descriptor language_;
    BoundModule module_;
    SNVTrasParolaProcedure trasParola_ = nullptr;
};

// The sub-languages a case names ("*" for every one).
std::vector<std::string> dialectsOf(const char* names) {
    if (std::string(names) == "*") return {std::begin(kDialects), std::end(kDialects)};
    std::istringstream in(names);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

struct WordCase {
    const char* word;
    const char* dialects;
    Codes codes;
};

// One row per word and group of dialects that agree, reaching every letter
// rule and every dialect switch.
const WordCase kWordCases[] = {
    // vowels, glides and the silent 'h'
    {"piano", "*", {27, 17, 5, 57, 11}},
    {"ahí"_et, "*", {5, 8}},
    {"ahora", "*", {5, 11, 67, 5}},
    {"ahuecar", "castilian argentine chilean americanspanish spanish", {5, 16, 7, 29, 5, 67}},
    {"ahuecar", "mexican", {5, 21, 16, 7, 29, 5, 67}},
    {"aire", "*", {5, 14, 67, 7}},
    {"reír"_et, "*", {68, 7, 8, 67}},
    {"que", "*", {29, 7}},
    {"guiso", "*", {34, 9, 42, 11}},
    {"agua", "*", {5, 21, 16, 5}},
    {"pingüino"_et, "*", {27, 9, 59, 34, 16, 9, 57, 11}},
    {"kiwi", "*", {29, 9, 16, 9}},
    {"enviár"_et, "*", {7, 56, 30, 9, 4, 67}},
    {"enviar", "*", {7, 56, 30, 17, 5, 67}},
    {"ley", "*", {62, 7, 14}},
    {"yo", "castilian mexican chilean americanspanish spanish", {36, 11}},
    {"yo", "argentine", {47, 11}},
    {"mayo", "castilian chilean americanspanish", {56, 5, 55, 11}},
    {"mayo", "mexican", {56, 5, 36, 11}},
    {"mayo", "argentine", {56, 5, 47, 11}},
    {"mayo", "spanish", {56, 5, 64, 11}},
    {"cónyuge"_et, "castilian mexican", {29, 10, 61, 36, 13, 45, 7}},
    {"cónyuge"_et, "argentine", {29, 10, 61, 47, 13, 45, 7}},
    {"cónyuge"_et, "chilean americanspanish spanish", {29, 10, 61, 36, 13, 46, 7}},
    {"subyugar", "castilian", {42, 13, 19, 55, 13, 21, 5, 67}},
    {"subyugar", "mexican chilean americanspanish", {42, 13, 19, 36, 13, 21, 5, 67}},
    {"subyugar", "argentine spanish", {42, 13, 19, 47, 13, 21, 5, 67}},
    {"jefe", "castilian mexican argentine", {45, 7, 41, 7}},
    {"jefe", "chilean americanspanish spanish", {46, 7, 41, 7}},
    // the 'e' before "s" or "x" and a consonant, and its limits
    {"stop", "castilian mexican", {7, 42, 28, 11, 27}},
    {"stop", "argentine americanspanish spanish", {7, 53, 28, 11, 27}},
    {"stop", "chilean", {7, 54, 28, 11, 27}},
    {"show", "*", {44, 11, 15}},
    {"x", "castilian spanish", {44}},
    {"x", "mexican argentine chilean americanspanish", {29, 42}},
    // stops
    {"psicología"_et, "castilian mexican argentine", {42, 9, 29, 11, 62, 11, 45, 8, 5}},
    {"psicología"_et, "chilean americanspanish spanish", {42, 9, 29, 11, 62, 11, 46, 8, 5}},
    {"philo", "*", {41, 9, 62, 11}},
    {"gente", "castilian mexican argentine", {45, 7, 57, 28, 7}},
    {"gente", "chilean americanspanish spanish", {46, 7, 57, 28, 7}},
    {"huevo", "mexican", {34, 16, 7, 19, 11}},
    {"huevo", "castilian argentine chilean americanspanish spanish", {16, 7, 19, 11}},
    // c and x
    {"casa", "*", {29, 5, 42, 5}},
    {"cinco", "castilian spanish", {48, 9, 59, 29, 11}},
    {"cinco", "mexican argentine chilean americanspanish", {42, 9, 59, 29, 11}},
    {"chico", "*", {38, 9, 29, 11}},
    {"taxi", "*", {28, 5, 29, 42, 9}},
    {"xilófono"_et, "castilian spanish", {44, 9, 62, 10, 41, 11, 57, 11}},
    {"xilófono"_et, "mexican argentine chilean americanspanish", {29, 42, 9, 62, 10, 41, 11, 57, 11}},
    {"excelente", "castilian spanish", {7, 29, 42, 48, 7, 62, 7, 57, 28, 7}},
    {"excelente", "mexican argentine chilean americanspanish", {7, 29, 42, 7, 62, 7, 57, 28, 7}},
    // sibilants before consonants
    {"desde", "castilian mexican", {32, 7, 43, 23, 7}},
    {"desde", "argentine chilean", {32, 7, 54, 23, 7}},
    {"desde", "americanspanish spanish", {32, 7, 42, 23, 7}},
    {"mismo", "castilian mexican", {56, 9, 42, 56, 11}},
    {"mismo", "argentine chilean americanspanish spanish", {56, 9, 54, 56, 11}},
    {"isla", "castilian mexican", {9, 42, 62, 5}},
    {"isla", "argentine chilean americanspanish spanish", {9, 54, 62, 5}},
    {"azteca", "castilian", {5, 48, 28, 7, 29, 5}},
    {"azteca", "mexican", {5, 42, 28, 7, 29, 5}},
    {"azteca", "argentine chilean americanspanish", {5, 53, 28, 7, 29, 5}},
    {"azteca", "spanish", {5, 49, 28, 7, 29, 5}},
    {"juzgar", "castilian", {45, 13, 48, 21, 5, 67}},
    {"juzgar", "mexican", {45, 13, 42, 21, 5, 67}},
    {"juzgar", "argentine chilean", {45, 13, 54, 21, 5, 67}},
    {"juzgar", "americanspanish", {45, 13, 43, 21, 5, 67}},
    {"juzgar", "spanish", {45, 13, 50, 21, 5, 67}},
    // nasals and liquids
    {"calle", "castilian", {29, 5, 63, 7}},
    {"calle", "mexican", {29, 5, 36, 7}},
    {"calle", "argentine", {29, 5, 47, 7}},
    {"calle", "chilean americanspanish spanish", {29, 5, 55, 7}},
    {"llama", "castilian spanish", {63, 5, 56, 5}},
    {"llama", "mexican chilean americanspanish", {36, 5, 56, 5}},
    {"llama", "argentine", {47, 5, 56, 5}},
    {"perro", "*", {27, 7, 68, 11}},
    {"pero", "*", {27, 7, 67, 11}},
    {"honra", "castilian mexican argentine chilean", {11, 57, 68, 5}},
    {"honra", "americanspanish spanish", {11, 57, 20, 5}},
    {"rosa", "*", {68, 11, 42, 5}},
    // letters consumed by the rule of the letter before them
    {"quetzal", "*", {29, 7, 37, 5, 62}},
    {"txapela", "*", {38, 5, 27, 7, 62, 5}},
    {"bock", "*", {30, 11, 29}},
    {"passa", "*", {27, 5, 42, 5}},
    {"pizza", "*", {27, 9, 37, 5}},
    {"ring", "*", {68, 9, 59}},
    {"túwa"_et, "*", {28, 12, 5}},
    {"burr", "*", {30, 13, 67, 67}},  // "rr" that ends the word is two taps
    // capitals write nothing but 'Ñ'
    {"PERRO", "*", {}},
    {"ÑU"_et, "*", {60}},
    {"", "*", {}},
};

TEST(SpanishTranscription, WordsByDialect) {
    for (const char* dialect : kDialects) {
        Transcriber transcriber(dialect);
        for (const WordCase& c : kWordCases) {
            std::vector<std::string> dialects = dialectsOf(c.dialects);
            if (std::find(dialects.begin(), dialects.end(), dialect) == dialects.end()) continue;
            EXPECT_EQ(transcriber.codes(c.word), c.codes) << dialect << " \"" << c.word << "\"";
        }
    }
}

// Every row of the table names known dialects, and every word that differs
// between dialects gives every dialect a row.
TEST(SpanishTranscription, WordTableCoversEveryDialectOfEachWord) {
    std::map<std::string, std::multiset<std::string>> seen;
    for (const WordCase& c : kWordCases) {
        for (const std::string& d : dialectsOf(c.dialects)) {
            EXPECT_NE(std::find(std::begin(kDialects), std::end(kDialects), d), std::end(kDialects)) << d;
            seen[c.word].insert(d);
        }
    }
    for (const auto& [word, dialects] : seen) {
        EXPECT_EQ(dialects, std::multiset<std::string>(std::begin(kDialects), std::end(kDialects))) << word;
    }
}

TEST(SpanishTranscription, Idiolects) {
    struct Case {
        const char* subLanguage;
        const char* idiolect;
        const char* word;
        Codes codes;
    };
    const Case cases[] = {
        {"castilian", "", "desde", {32, 7, 43, 23, 7}},
        {"castilian", "idiolect1", "desde", {32, 7, 43, 23, 7}},
        {"castilian", "idiolect3", "desde", {32, 7, 42, 24, 7}},
        {"castilian", "idiolect1", "mismo", {56, 9, 43, 56, 11}},
        {"castilian", "Idiolect2", "mismo", {56, 9, 43, 56, 11}},
        {"castilian", "idiolect3", "mismo", {56, 9, 42, 56, 11}},
        {"mexican", "idiolect1", "mismo", {56, 9, 42, 56, 11}},
        {"castilian", "idiolect3", "esbelto", {7, 42, 25, 7, 62, 28, 11}},
        {"castilian", "", "esbelto", {7, 42, 19, 7, 62, 28, 11}},
        {"castilian", "idiolect3", "rasgo", {68, 5, 42, 26, 11}},
        {"castilian", "", "rasgo", {68, 5, 42, 21, 11}},
        // the final pass: what follows the 's' of an 'x'
        {"castilian", "idiolect3", "exbase", {7, 29, 42, 25, 5, 42, 7}},
        {"castilian", "idiolect2", "exbase", {7, 29, 42, 19, 5, 42, 7}},
        {"spanish", "idiolect3", "exbase", {7, 29, 42, 19, 5, 42, 7}},
        {"argentine", "idiolect3", "desde", {32, 7, 54, 23, 7}},
    };
    for (const Case& c : cases) {
        Transcriber transcriber(c.subLanguage, c.idiolect);
        EXPECT_EQ(transcriber.codes(c.word), c.codes) << c.subLanguage << " " << c.idiolect << " " << c.word;
    }
}

// A function word (accent degree DEA) loses its first written accent; the
// degree is the one of the word at the phrase's first word plus the index.
TEST(SpanishTranscription, FunctionWordsLoseTheirFirstAccent) {
    Transcriber transcriber("castilian");
    EXPECT_EQ(transcriber.codes("él"_et, kAccentDea), (Codes{7, 62}));
    EXPECT_EQ(transcriber.codes("él"_et, kAccentAcc), (Codes{6, 62}));
    EXPECT_EQ(transcriber.codes("sólí"_et, kAccentDea), (Codes{42, 11, 62, 8}));

    Descriptor language(Descriptor::Keys{{"SubLanguage", "castilian"}});
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    LesSentence les({{.text = "y", .accent = kAccentAcc},
                     {.text = "él"_et, .accent = kAccentDea},
                     {.text = "tú"_et, .accent = kAccentAcc}});
    FonSentence fon(les);
    FonChannel channel(module, fon, &language);
    fon.get()->phrases[0].firstWord = 1;
    EXPECT_EQ(transcriber.call(fon.get(), "él"_et, 0), (Codes{7, 62}));
    EXPECT_EQ(transcriber.call(fon.get(), "tú"_et, 1), (Codes{28, 12}));
    // outside the sentence's words: no function word
    EXPECT_EQ(transcriber.call(fon.get(), "él"_et, 2), (Codes{6, 62})) << "the end record";
    EXPECT_EQ(transcriber.call(fon.get(), "él"_et, 500), (Codes{6, 62}));
    EXPECT_EQ(transcriber.call(fon.get(), "él"_et, 0xFFFFFFFFu), (Codes{6, 62}));
    fon.get()->phrases[0].firstWord = 0xFFFFFFFFu;
    EXPECT_EQ(transcriber.call(fon.get(), "él"_et, 2), (Codes{6, 62}));
    fon.get()->phrases[0].firstWord = 1;
    fon.get()->currentPhrase = 1;  // beyond the phrases
    EXPECT_EQ(transcriber.call(fon.get(), "él"_et, 0), (Codes{6, 62}));
}

// Stressed by procedure 6 first, as LES hands words on: a 'y' before a
// vowel stays a consonant, a final one after the stressed vowel a glide.
TEST(SpanishTranscription, StressedWordsKeepTheirGlidesAndConsonants) {
    struct Case {
        const char* word;
        const char* dialects;
        Codes codes;
    };
    const Case cases[] = {
        {"yo", "castilian mexican chilean americanspanish spanish", {36, 10}},
        {"yo", "argentine", {47, 10}},
        {"muy", "*", {56, 12, 14}},
        {"rey", "*", {68, 6, 14}},
    };
    for (const Case& c : cases) {
        for (const std::string& dialect : dialectsOf(c.dialects)) {
            BoundModule module(Descriptor::WithSubLanguage(dialect.c_str()));
            auto accenta = module.procedure<SNVSentenceProcedure>(SNV_LANG_ACCENTA);
            ASSERT_NE(accenta, nullptr);
            LesSentence les({{.text = c.word}});
            ASSERT_EQ(accenta(les.get()), SNV_OK);
            EXPECT_EQ(Transcriber(dialect).codes(les.text(0)), c.codes)
                << c.word << " as " << les.text(0) << ", " << dialect;
        }
    }
}

// Without the module's channel record, or with a dialect code it never
// writes, the word is read as castilian.
TEST(SpanishTranscription, WithoutAChannelReadsCastilian) {
    Transcriber transcriber("chilean", "idiolect3");
    EXPECT_EQ(transcriber.codes({{.text = "cinco"}}, 0, false), (Codes{48, 9, 59, 29, 11}));
    EXPECT_EQ(transcriber.codes({{.text = "desde"}}, 0, false), (Codes{32, 7, 43, 23, 7}));
    EXPECT_EQ(transcriber.call(nullptr, "gente", 0), (Codes{45, 7, 57, 28, 7}));

    LesSentence les({{.text = "mayo"}});
    FonSentence fon(les);
    for (int32_t dialect : {-1, SPANISH_DIALECTS, 1 << 30}) {
        FonSpanishChannelType channel = {3, dialect};
        fon.get()->languageChannel = &channel;
        EXPECT_EQ(transcriber.call(fon.get(), "desde", 0), (Codes{32, 7, 42, 24, 7})) << dialect;
        EXPECT_EQ(transcriber.call(fon.get(), "mayo", 0), (Codes{56, 5, 55, 11})) << dialect;
    }
}

TEST(SpanishTranscription, MissingBuffersAreRefused) {
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    auto trasParola = module.procedure<SNVTrasParolaProcedure>(SNV_LANG_TRAS_PAROLA);
    ASSERT_NE(trasParola, nullptr);
    uint8_t out[FON_WORD_CODES] = {kUntouched};
    EXPECT_EQ(trasParola(nullptr, out, nullptr, 0, 0), SNV_ERR_ARGUMENT);
    EXPECT_EQ(out[0], 0) << "an empty list";
    EXPECT_EQ(trasParola(nullptr, nullptr, "casa", 0, 0), SNV_ERR_ARGUMENT);
}

// Every byte alone, and words at and beyond the 63 letters the working word
// holds, stay within twice their letters plus one (checked by Transcriber).
TEST(SpanishTranscription, WordLengthLimits) {
    for (const char* dialect : kDialects) {
        SCOPED_TRACE(dialect);
        Transcriber transcriber(dialect, "idiolect3");
        for (int byte = 1; byte < 256; ++byte) {
            Codes codes = transcriber.codes(std::string(1, static_cast<char>(byte)));
            EXPECT_LE(codes.size(), 2u) << byte;
        }
        for (size_t length : {63u, 64u, 200u}) {
            EXPECT_EQ(transcriber.codes(std::string(length, 'x')).size(), 126u) << length;
        }
        EXPECT_EQ(transcriber.codes(std::string(62, 'x')).size(), 125u) << "an 'e' and 62 letters";
    }
    Transcriber castilian("castilian");
    Codes sixtyThree(63, 5);
    EXPECT_EQ(castilian.codes(std::string(63, 'a')), sixtyThree);
    EXPECT_EQ(castilian.codes(std::string(300, 'a')), sixtyThree);
    // the 'e' goes before a word of 62 letters, not before one of 63
    EXPECT_EQ(castilian.codes("st" + std::string(60, 'a')).front(), 7);
    EXPECT_EQ(castilian.codes("st" + std::string(61, 'a')).front(), 42);
}

}  // namespace
