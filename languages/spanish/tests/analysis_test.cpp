// Function-word classes and accent degrees, called as LES calls them: from
// the bound module by number, on a sentence of word records.
#include "analysis.h"
#include <string>
#include "sentence_builders.h"
#include "snv/engine_text.h"
#include "word_classes.h"

namespace {

using namespace spanish;
using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::kSubLanguages;
using spanishtest::LesSentence;
using spanishtest::LesWord;

// Checks how words are classed and then given an accent degree, by running the two sentence
// procedures over small hand-made sentences and reading the word records afterwards. Analizza
// fills in the classes from the function-word table, and GradiAccentuali derives the accent from
// those classes, the text and the boundary, so a test that uses both runs them in that order. Both
// write into the records they are given, which is why sentences are built afresh for each dialect
// or case. Most calls go through a bound module by procedure number; a few call the functions
// directly.
struct Classes {
    uint8_t class1, class2, class3;
};

// Checks the lookup in both directions: each row can be reached by its own word, and texts that
// are merely close to a word are refused.
TEST(SpanishFunctionWords, EveryRowIsFoundAndNothingElse) {
    for (const FunctionWordRow& row : FunctionWordTable) {
        // Comparing addresses and not contents also catches a word entered twice: the lookup can
        // return only one of the two rows, so the other one would fail here.
        EXPECT_EQ(findFunctionWord(row.word), &row) << row.word;
        EXPECT_EQ(row.zero, 0) << row.word;
    }
    // The misses cover the edges of a search in a sorted table: an empty text, texts shorter or
    // longer than a likely entry, one near the end of the alphabet and one starting with the
    // highest byte value. "La" shows that case matters, since "la" is a function word.
    for (const char* text : {"", "b", "aunq", "unoss", "zzz", "La", "doñas"_et, "ÿ"_et}) {
        EXPECT_EQ(findFunctionWord(text), nullptr) << text;
    }
    EXPECT_EQ(findFunctionWord(nullptr), nullptr);
}

// The three conditions are a word LES has not classed, a noun whose second class is kClassX, and a
// number word that is one of "y", "de", "un" and "e". Anything else has to come out exactly as it
// went in.
TEST(SpanishFunctionWords, AnalizzaClassesOnlyUnderItsThreeConditions) {
    struct Case {
        LesWord word;
        Classes expected;
    };
    // The cases work in pairs. "a" loses its kClassInterr because an unclassed word takes all
    // three classes from its row, while the noun "la" with kClassInterr keeps everything. Class 41
    // blocks "la" but not "y", since "y" also carries kClassNumM; with that same mark "la" and
    // "una" stay numbers although "la" is in the table. "casa" starts with class3 at 0, so a
    // default written over an unknown word would show.
    const Case cases[] = {
        // not classed by LES
        {{.text = "la", .class1 = kPosNonTro}, {kPosArtPron, kClassX, kGenderFeSi}},
        {{.text = "doña"_et, .class1 = kPosNonTro}, {kPosArt, kClassX, kGenderFeSi}},
        {{.text = "a", .class1 = kPosNonTro, .class2 = kClassInterr}, {kPosPrepS, kClassX, kGenderIndef}},
        {{.text = "quienes", .class1 = kPosNonTro}, {kPosPronR, kClassInterr, kGenderXPlu}},
        {{.text = "casa", .class1 = kPosNonTro, .class3 = 0}, {kPosNonTro, kClassX, 0}},
        {{.text = "La", .class1 = kPosNonTro}, {kPosNonTro, kClassX, kGenderIndef}},
        // a noun of no particular word class
        {{.text = "la", .class1 = kPosSost}, {kPosArtPron, kClassX, kGenderFeSi}},
        {{.text = "la", .class1 = kPosSost, .class2 = kClassInterr}, {kPosSost, kClassInterr, kGenderIndef}},
        {{.text = "la", .class1 = 41}, {41, kClassX, kGenderIndef}},
        // read as a number word, but one of the four function words
        {{.text = "y", .class1 = 41, .class2 = kClassNumM}, {kPosCong, kClassECong, kGenderIndef}},
        {{.text = "de", .class1 = 9, .class2 = kClassNumM}, {kPosPrepS, kClassX, kGenderIndef}},
        {{.text = "un", .class1 = 9, .class2 = kClassNumM}, {kPosArt, kClassX, kGenderMaSi}},
        {{.text = "e", .class1 = 9, .class2 = kClassNumM}, {kPosCong, kClassECong, kGenderIndef}},
        {{.text = "la", .class1 = 9, .class2 = kClassNumM}, {9, kClassNumM, kGenderIndef}},
        {{.text = "una", .class1 = 9, .class2 = kClassNumM}, {9, kClassNumM, kGenderIndef}},
    };
    // All cases share one sentence, so the test also shows that a word's result does not depend on
    // its neighbours. Word i of the sentence is case i, which the checks below rely on.
    std::vector<LesWord> words;
    for (const Case& c : cases) words.push_back(c.word);
    for (const char* dialect : kSubLanguages) {
        SCOPED_TRACE(dialect);
        BoundModule module(Descriptor::WithSubLanguage(dialect));
        auto analizza = module.procedure<SNVSentenceProcedure>(SNV_LANG_ANALIZZA);
        // An assertion that ends the test, because the next step calls through this pointer.
        ASSERT_NE(analizza, nullptr);
        // Built inside the loop: the procedure overwrites the classes, and a reused sentence would
        // hand the next dialect words that are already classed.
        LesSentence sentence(words);
        EXPECT_EQ(analizza(sentence.get()), SNV_OK);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(testing::Message() << "word " << i << " " << cases[i].word.text);
            const LesWordType& word = sentence.word(i);
            EXPECT_EQ(word.class1, cases[i].expected.class1);
            EXPECT_EQ(word.class2, cases[i].expected.class2);
            EXPECT_EQ(word.class3, cases[i].expected.class3);
        }
    }
}

// Relatives, conjunctions and prepositions written without an accent lean
// on the next word ("cuando vengas", "sobre la mesa"); the interrogatives
// written with one keep their stress ("¿cuándo vienes?").
TEST(SpanishFunctionWords, UnaccentedRelativesAreUnstressedAndInterrogativesStressed) {
    // The accent expected for the first word of a two-word sentence, after both passes.
    struct Case {
        const char* text;
        uint8_t accent;
    };
    const Case cases[] = {
        {"cuando", kAccentDea},  {"donde", kAccentDea},    {"como", kAccentDea},      {"quien", kAccentDea},
        {"sino", kAccentDea},    {"sobre", kAccentDea},    {"cuándo"_et, kAccentAcc}, {"dónde"_et, kAccentAcc},
        {"cómo"_et, kAccentAcc}, {"quién"_et, kAccentAcc},
    };
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    auto analizza = module.procedure<SNVSentenceProcedure>(SNV_LANG_ANALIZZA);
    auto grade = module.procedure<SNVSentenceProcedure>(SNV_LANG_GRADI_ACCENTUALI);
    ASSERT_NE(analizza, nullptr);
    ASSERT_NE(grade, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second word keeps the tested one away from a pause. Before kBoundaryPau even an
        // article is stressed, as the one-word cases show for "la", and the result would then say
        // nothing about the word itself.
        LesSentence sentence({{.text = c.text, .class1 = kPosNonTro, .boundary = kBoundaryCl0},
                              {.text = "vengas", .class1 = kPosNonTro, .boundary = kBoundaryPau}});
        // Has to come before the grading, which reads the classes written here; the words start
        // out as kPosNonTro.
        EXPECT_EQ(analizza(sentence.get()), SNV_OK);
        EXPECT_EQ(grade(sentence.get()), SNV_OK);
        EXPECT_EQ(sentence.word(0).accent, c.accent);
    }
}

// An interrogative written with its accent, in any case, marks the
// question it opens as one with an interrogative word.
TEST(SpanishFunctionWords, InterrogativesWithTheirAccentAreClassedInterrogative) {
    struct Case {
        const char* text;
        uint8_t class2;
    };
    // Capitals are accepted here, unlike in the function-word table. The last two are near misses:
    // "quiero" only begins like "quién", and "cuantísimo" has an accent, but on another vowel than
    // "cuántas".
    const Case cases[] = {
        {"qué"_et, kClassInterr},    {"Qué"_et, kClassInterr},     {"dónde"_et, kClassInterr},
        {"CUÁNDO"_et, kClassInterr}, {"cuántas"_et, kClassInterr}, {"quiénes"_et, kClassInterr},
        {"quiero", kClassX},         {"cuantísimo"_et, kClassX},
    };
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    auto analizza = module.procedure<SNVSentenceProcedure>(SNV_LANG_ANALIZZA);
    ASSERT_NE(analizza, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LesSentence sentence({{.text = c.text, .class1 = kPosNonTro}});
        EXPECT_EQ(analizza(sentence.get()), SNV_OK);
        // The interrogative mark goes into the second class alone. Unaccented "quienes", by
        // contrast, also has its first class replaced from the table.
        EXPECT_EQ(sentence.word(0).class1, kPosNonTro);
        EXPECT_EQ(sentence.word(0).class2, c.class2);
    }
}

TEST(SpanishFunctionWords, AnalizzaStopsAtTheWordCount) {
    LesSentence sentence({{.text = "el", .class1 = kPosNonTro}, {.text = "el", .class1 = kPosNonTro}});
    // Both records hold the same word, so the count is the only thing that can make their results
    // differ.
    sentence.get()->count = 1;
    EXPECT_EQ(Analizza(sentence.get()), SNV_OK);
    EXPECT_EQ(sentence.word(0).class1, kPosArtPron);
    EXPECT_EQ(sentence.word(1).class1, kPosNonTro);
    // Value-initialised, so its count is 0; a sentence without words is refused with the same
    // error as a null pointer.
    LesSentenceType empty{};
    EXPECT_EQ(Analizza(&empty), SNV_ERR_ARGUMENT);
    EXPECT_EQ(Analizza(nullptr), SNV_ERR_ARGUMENT);
}

// One word before the end record, graded alone.
TEST(SpanishAccentDegrees, OneWord) {
    struct Case {
        LesWord word;
        uint8_t accent;
    };
    // The cases fix which rule wins. Short function words lose their stress inside a phrase but
    // keep it before a pause, and length sets the limit: 7 characters are unstressed, 8 are
    // stressed. A final apostrophe beats both, so "d'" before a pause and the long "alrededor'"
    // are unstressed. An accent set beforehand survives, even on "de", except on pause and hyphen
    // records, which are always skipped. An empty text still counts as a word and is graded.
    const Case cases[] = {
        {{.text = "de", .class1 = kPosPrepS, .boundary = kBoundaryCl0}, kAccentDea},
        {{.text = "desde", .class1 = kPosPrepS, .boundary = kBoundaryCl0}, kAccentDea},
        {{.text = "durante", .class1 = kPosPrepS, .boundary = kBoundaryGcl}, kAccentDea},   // 7 characters
        {{.text = "mediante", .class1 = kPosPrepS, .boundary = kBoundaryGcl}, kAccentAcc},  // 8
        {{.text = "alrededor", .class1 = kPosPrepS, .boundary = kBoundaryCl0}, kAccentAcc},
        {{.text = "la", .class1 = kPosArtPron, .boundary = kBoundarySkp}, kAccentDea},
        {{.text = "la", .class1 = kPosArtPron, .boundary = kBoundaryPab}, kAccentDea},
        {{.text = "la", .class1 = kPosArtPron, .boundary = kBoundaryPau}, kAccentAcc},
        {{.text = "la", .class1 = kPosArtPron, .boundary = 4}, kAccentAcc},  // CMP
        {{.text = "no", .class1 = kPosNeg, .boundary = kBoundaryLia}, kAccentDea},
        {{.text = "casa", .class1 = kPosSost, .boundary = kBoundaryCl0}, kAccentAcc},
        {{.text = "d'", .class1 = kPosSost, .boundary = kBoundaryPau}, kAccentDea},
        {{.text = "alrededor'", .class1 = kPosPrepS, .boundary = kBoundaryCl0}, kAccentDea},
        {{.text = "casa", .class2 = kClassUnstressed, .boundary = kBoundaryPau}, kAccentDea},
        {{.text = "casa", .boundary = kBoundaryPau, .accent = 6}, 6},  // FOC kept
        {{.text = "de", .class1 = kPosPrepS, .boundary = kBoundaryCl0, .accent = kAccentAcc}, kAccentAcc},
        {{.text = ",", .class1 = kPosPausa, .boundary = kBoundaryCnt, .accent = kAccentAcc}, kAccentSkp},
        {{.text = "-", .class1 = kPosTrattino, .accent = 6}, kAccentSkp},
        {{.text = "", .class1 = kPosSost, .boundary = kBoundaryPau}, kAccentAcc},
    };
    for (const char* dialect : {"castilian", "chilean"}) {
        BoundModule module(Descriptor::WithSubLanguage(dialect));
        auto grade = module.procedure<SNVSentenceProcedure>(SNV_LANG_GRADI_ACCENTUALI);
        ASSERT_NE(grade, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(dialect) + " \"" + c.word.text + "\"");
            LesSentence sentence({c.word});
            EXPECT_EQ(grade(sentence.get()), SNV_OK);
            EXPECT_EQ(sentence.word(0).accent, c.accent);
            // The record after the last word becomes the end record: the pass marks both its
            // accent and its boundary, not just the accent.
            EXPECT_EQ(sentence.word(1).accent, kAccentFin);
            EXPECT_EQ(sentence.word(1).boundary, kBoundaryFin);
        }
    }
}

TEST(SpanishAccentDegrees, PassStopsBeforeTheEndOfTheSentence) {
    // A word whose boundary is already FIN ends the sentence: it is the end
    // record, text or not, and what follows is not graded.
    LesSentence sentence({{.text = "de", .class1 = kPosPrepS, .boundary = kBoundaryCl0},
                          {.text = "casa", .boundary = kBoundaryPau},
                          {.text = "la", .class1 = kPosArtPron, .boundary = kBoundaryFin},
                          {.text = "la", .class1 = kPosArtPron, .boundary = kBoundaryCl0}});
    // The third word would get an accent of its own if it were graded; ending up with kAccentFin
    // shows that the boundary is tested before the class.
    EXPECT_EQ(GradiAccentuali(sentence.get()), SNV_OK);
    EXPECT_EQ(sentence.word(0).accent, kAccentDea);
    EXPECT_EQ(sentence.word(1).accent, kAccentAcc);
    EXPECT_EQ(sentence.word(2).accent, kAccentFin);
    EXPECT_EQ(sentence.word(2).boundary, kBoundaryFin);
    // Still unset, so the pass did not touch the record behind the end.
    EXPECT_EQ(sentence.word(3).accent, kAccentUnset);

    // A record without text ends the pass too, whatever its boundary.
    LesSentence cut({{.text = "casa", .boundary = kBoundaryPau}, {.text = "de", .class1 = kPosPrepS}});
    // Cleared after the sentence is built, which leaves a record whose class is valid and whose
    // text alone is missing. This differs from an empty text, which is graded as a word.
    cut.word(1).text = nullptr;
    EXPECT_EQ(GradiAccentuali(cut.get()), SNV_OK);
    EXPECT_EQ(cut.word(1).accent, kAccentFin);
    EXPECT_EQ(cut.word(1).boundary, kBoundaryFin);

    // A sentence that is its end record at once grades nothing.
    LesSentence ended({{.text = "de", .class1 = kPosPrepS, .boundary = kBoundaryFin},
                       {.text = "de", .class1 = kPosPrepS, .boundary = kBoundaryCl0}});
    // The end test comes before the first word is graded, so even record 0 can be the end record.
    EXPECT_EQ(GradiAccentuali(ended.get()), SNV_OK);
    EXPECT_EQ(ended.word(0).accent, kAccentFin);
    EXPECT_EQ(ended.word(1).accent, kAccentUnset);
}

// Every record holding a word leaves no room for the end record: the pass
// grades them all and writes nothing beyond (AddressSanitizer watches).
TEST(SpanishAccentDegrees, FullSentenceStaysInItsRecords) {
    BoundModule module(Descriptor::WithSubLanguage("mexican"));
    auto grade = module.procedure<SNVSentenceProcedure>(SNV_LANG_GRADI_ACCENTUALI);
    ASSERT_NE(grade, nullptr);
    // The two sizes lie on either side of the limit: one record short leaves exactly one place for
    // the end record, and a full sentence leaves none.
    for (size_t count : {size_t(LES_SENTENCE_WORDS) - 1, size_t(LES_SENTENCE_WORDS)}) {
        SCOPED_TRACE(count);
        std::vector<LesWord> words(count, {.text = "de", .class1 = kPosPrepS, .boundary = kBoundaryCl0});
        LesSentence sentence(words);
        EXPECT_EQ(grade(sentence.get()), SNV_OK);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(sentence.word(i).accent, kAccentDea) << i;
        // With a full sentence, word(count) would itself lie outside the records, so the end
        // record is read only when there is room for it.
        if (count < size_t(LES_SENTENCE_WORDS)) {
            EXPECT_EQ(sentence.word(count).accent, kAccentFin);
        }
    }
    EXPECT_EQ(grade(nullptr), SNV_ERR_ARGUMENT);
}

}  // namespace
