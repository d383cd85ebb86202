#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/record/change_payloads.h"
#include "core/text/labels.h"
#include "les/lexicon.h"
#include "les_rig.h"
#include "testsupport/tempdir.h"

namespace {

using toy::LesRig;

// The engine's default accents and boundaries, so that the boundaries the
// classification sets (CMP, NEB) show.
class ChunkClasses : public ::testing::Test {
protected:
    void SetUp() override {
        toy::module() = {};
        toy::module().leftOut = {SNV_LANG_GRADI_ACCENTUALI, SNV_LANG_CONFINI_PROSODICI};
    }
};

// Every step's word lines, one after the other.
std::string linesOf(LesRig& rig, const std::string& paragraph) {
    std::string all;
    for (const toy::Step& step : rig.read(paragraph)) all += step.written;
    return all;
}

struct LinesCase {
    const char* paragraph;
    const char* lines;
};

void expectLines(const std::vector<LinesCase>& cases, char spellingLevel = SNV_SPELL_NORMAL) {
    for (const LinesCase& c : cases) {
        toy::module().numbers.clear();
        LesRig rig;
        rig.params().spellingLevel = spellingLevel;
        EXPECT_EQ(linesOf(rig, c.paragraph), c.lines) << c.paragraph;
    }
}

TEST_F(ChunkClasses, NumbersAreReadIntoNumberWords) {
    expectLines({
        {"15 apples.",
         "fifteen        SOST      NUMU ACC PAB\n"
         "apples         NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // A group ends at each '#'; the number's last word is NUMU.
        {"1234567 go.",
         "one            SOST      NUMP ACC NEB\n"
         "two            SOST      NUMM ACC PA0\n"
         "three          SOST      NUMM ACC PA0\n"
         "four           SOST      NUMP ACC NEB\n"
         "five           SOST      NUMM ACC PA0\n"
         "six            SOST      NUMM ACC PA0\n"
         "seven          SOST      NUMU ACC PAB\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // A number followed by another ends a group, not the number.
        {"12 \\{n 34.",
         "one            SOST      NUMM ACC PA0\n"
         "two            SOST      NUMP ACC PAU\n"
         "three          SOST      NUMM ACC PA0\t\\{n\n"
         "four           SOST      NUMU ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
    });
}

TEST_F(ChunkClasses, ANumberWordCountsOneOnlyForTheNumberOne) {
    toy::module().leftOut.insert(SNV_LANG_ACCENTA);
    LesRig rig;
    rig.read("1 apple, 15 apples.");
    EXPECT_EQ(rig.word(0).class3, SNV_POS_XSIN);
    EXPECT_EQ(rig.word(3).class3, SNV_POS_XPLU);
    EXPECT_EQ(rig.word(3).stress, -1);
}

TEST_F(ChunkClasses, WithoutANumberReaderNumbersAreSilent) {
    LesRig rig;
    rig.channel().numbers.numberChunk = nullptr;
    rig.params().plainLesOut = 1;
    EXPECT_EQ(linesOf(rig, "I saw 15 apples."), "i saw apples.\n");
}

TEST_F(ChunkClasses, RomanNumeralsUnderOrdinalAndCardinalKinds) {
    struct Case {
        const char* paragraph;
        std::vector<std::pair<int32_t, std::string>> numbers;  // kind and text handed to the reader
        const char* plain;
    };
    const Case cases[] = {
        {"\\Nm XIV.", {{5, "14"}}, "one four.\n"},
        {"\\Nf V. go", {{6, "5"}}, "five go.\n"},
        {"\\Nr mcm go.", {{10, "1900"}}, "one nine zero zero go.\n"},
        // No canonical numeral, or a kind that reads no numerals: a word.
        {"\\Nm IIII go.", {}, "iiii go.\n"},
        {"\\Nt XIV go.", {}, "xiv go.\n"},
        {"XIV go.", {}, "xiv go.\n"},
    };
    for (const Case& c : cases) {
        toy::module().numbers.clear();
        LesRig rig;
        rig.params().plainLesOut = 1;
        EXPECT_EQ(linesOf(rig, c.paragraph), c.plain) << c.paragraph;
        EXPECT_EQ(toy::module().numbers, c.numbers) << c.paragraph;
    }
}

TEST_F(ChunkClasses, InitialismsAndAbbreviations) {
    expectLines({
        // Not pronounceable: spelled, the last letter SIGLAU.
        {"XYZ said.",
         "letx           SOST      SIGLAM ACC PA0\n"
         "lety           SOST      SIGLAM ACC PA0\n"
         "letz           SOST      SIGLAU ACC PAB\n"
         "said           NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // Dotted letters read as one word, or spelled when they cannot be.
        {"N.A.T.O. met.",
         "nato           SOST      SIGLAU ACC PAB\n"
         "met            NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        {"B.B.C. met.",
         "letb           SOST      SIGLAM ACC PA0\n"
         "letb           SOST      SIGLAM ACC PA0\n"
         "letc           SOST      SIGLAU ACC PAB\n"
         "met            NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // An abbreviation the language expands.
        {"a.m. today.",
         "antemeridian   AGG       X ACC GCL\n"
         "today          NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // An initialism that is not dotted letters is read by its parts.
        {"ab.cd go.",
         "ab             NONTRO    X ACC GCL\n"
         "let.           NONTRO    X ACC GCL\n"
         "cd             NONTRO    X ACC GCL\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
    });
    toy::module().dottedAsked.clear();
    LesRig rig;
    rig.read("N.A.T.O. met.");
    // The letters came with dots; the word "met" without.
    EXPECT_EQ(toy::module().dottedAsked, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(rig.word(1).class3, SNV_POS_NONTRO);
}

TEST_F(ChunkClasses, WordsOfTheLanguageAndCompounds) {
    expectLines({
        {"sunflower etc.",
         "sun            NONTRO    X ACC CMP\n"
         "flower         NONTRO    X ACC GCL\n"
         "et             NONTRO    X ACC GCL\n"
         "cetera         NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // An F tag keeps the word whole.
        {"\\F sunflower go.",
         "sunflower      NONTRO    X ACC GCL\t\\F\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
    });
}

TEST_F(ChunkClasses, SymbolsPausesAndHyphens) {
    expectLines({
        // A long run is one pause after a word, nothing at the start.
        {"we *****.",
         "we             NONTRO    X ACC DDE\n"
         ";              PAUSA     FORTE SKP DDE\n"
         ".              PAUSA     FORTE SKP DDE\n"},
        {"***** we.",
         "we             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // The language's reading of a symbol, else its name.
        {"a & b % go.",
         "a              NONTRO    X ACC GCL\n"
         "and            SOST      X ACC GCL\n"
         "b              NONTRO    X ACC GCL\n"
         "sym%           SOST      X ACC GCL\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // A currency sign beside a number is the number reader's.
        {"5 $ go.",
         "five           SOST      NUMU ACC PAB\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        {"anti-war.",
         "anti           NONTRO    X ACC GCL\n"
         "-              TRATTINO  X SKP SKP\n"
         "war            NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // A degree sign before "c" takes its reading form and the "c".
        {"7\xBA c go.",
         "seven          SOST      NUMU ACC PAB\n"
         "let\xBA           SOST      X ACC GCL\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // Inside a quotation symbols take the reading form too.
        {"\"a % b\" go.",
         "\"              PAUSA     DEBOLE SKP SKP\n"
         "a              NONTRO    X ACC GCL\n"
         "let%           SOST      X ACC GCL\n"
         "b              NONTRO    X ACC GCL\n"
         "\"              PAUSA     DEBOLE SKP SKP\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
    });
}

TEST_F(ChunkClasses, Quotations) {
    struct Case {
        const char* paragraph;
        const char* plain;
    };
    const Case cases[] = {
        // A quoted mark is named and adds no pause.
        {"go \",\" now.", "go sym, now.\n"},
        // Symbols read in the reading form while a quotation is open; a
        // single quotation closes by itself after three words, a double
        // one after six.
        {"'a b % go.", "'a b let% go.\n"},
        {"'a b c d % go.", "'a b c d sym% go.\n"},
        {"\"a b c d % go.", "\" a b c d let% go.\n"},
        {"\"a b c d e f g % go.", "\" a b c d e f g sym% go.\n"},
    };
    for (const Case& c : cases) {
        LesRig rig;
        rig.params().plainLesOut = 1;
        EXPECT_EQ(linesOf(rig, c.paragraph), c.plain) << c.paragraph;
    }
}

TEST_F(ChunkClasses, AddressesAreReadByTheirParts) {
    expectLines({
        {"www.abc12.com go.",
         "www            SOST      SIGLAU ACC PAB\n"
         "let.           SOST      SIGLAM ACC PA0\n"
         "abc            SOST      SIGLAU ACC PAB\n"
         "one            SOST      NUMM ACC PA0\n"
         "two            SOST      NUMU ACC PAB\n"
         "let.           SOST      SIGLAM ACC PA0\n"
         "com            SOST      SIGLAU ACC PAB\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // Parts that cannot be read as words are spelled, the last SIGLAU.
        {"BCD@xy.org.",
         "letb           SOST      SIGLAM ACC PA0\n"
         "letc           SOST      SIGLAM ACC PA0\n"
         "letd           SOST      SIGLAU ACC PAB\n"
         "let@           SOST      SIGLAM ACC PA0\n"
         "xy             SOST      SIGLAU ACC PAB\n"
         "let.           SOST      SIGLAM ACC PA0\n"
         "org            SOST      SIGLAU ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
    });
}

TEST_F(ChunkClasses, APartOfAnAddressTheLexiconTranscribesIsAPhoneticWord) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/toy.lex";
    std::ofstream(path) << "\"xy\" = \"\\fa-n\"\n";
    LesRig rig;
    ASSERT_EQ(LesSetLexicon(rig.channel(), 0, path.c_str(), SNV_LEXICON_LOAD), SNV_OK) << rig.log.all();
    EXPECT_EQ(linesOf(rig, "xy@ab.org go."),
              "\\fa-n          NONTRO    SIGLAU ACC PAB\t\\fa-n\n"
              "let@           SOST      SIGLAM ACC PA0\n"
              "ab             SOST      SIGLAU ACC PAB\n"
              "let.           SOST      SIGLAM ACC PA0\n"
              "org            SOST      SIGLAU ACC PAB\n"
              "go             NONTRO    X ACC DIC\n"
              ".              PAUSA     FORTE SKP DIC\n");
}

TEST_F(ChunkClasses, PhoneticWordsAndTheLoneBackslash) {
    expectLines({
        {"say \\{fa-n go.",
         "say            NONTRO    X ACC GCL\n"
         "\\{fa-n         NONTRO    X ACC GCL\t\\{fa-n\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        {"say \\{SAMPA=a go.",
         "say            NONTRO    X ACC GCL\n"
         "\\{sampa=a      SOST      X ACC GCL\t\\{SAMPA=a\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
    });
}

// A backslash with no name after it is read as the backslash; a name the
// tag table does not know is a tag all the same and rides on the next word.
TEST_F(ChunkClasses, TheNullTagAndUnknownTags) {
    expectLines({
        {"say \\ go.",
         "say            NONTRO    X ACC GCL\n"
         "sym\\           SOST      X ACC GCL\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        {"say \\{ go.",
         "say            NONTRO    X ACC GCL\n"
         "sym\\           SOST      X ACC GCL\n"
         "go             NONTRO    X ACC DIC\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        {"say \\#wd4,2 go.",
         "say            NONTRO    X ACC GCL\n"
         "go             NONTRO    X ACC DIC\t\\#wd4,2\n"
         ".              PAUSA     FORTE SKP DIC\n"},
        // Unknown and known tags wait together, in the order of the text.
        {"\\#V100 \\#sn0,00011 \\{qq say \\z3 \\#wd4,2 go.",
         "say            NONTRO    X ACC GCL\t\\#V100\\#sn0,00011\\{qq\n"
         "go             NONTRO    X ACC DIC\t\\z3\\#wd4,2\n"
         ".              PAUSA     FORTE SKP DIC\n"},
    });
    for (const char* paragraph : {"say \\ go.", "say \\{ go."}) {
        LesRig rig;
        rig.read(paragraph);
        EXPECT_TRUE(rig.log.saw("* SYSTEM: Null control tag\n")) << paragraph << rig.log.all();
    }
    LesRig rig;
    rig.read("say \\#wd4,2 go.");
    EXPECT_FALSE(rig.log.saw("* SYSTEM: Null control tag\n")) << rig.log.all();
}

TEST_F(ChunkClasses, UnknownTagsStopAtTheTagLimit) {
    // 39 of these fill 507 of the 511 characters; the 40th is dropped.
    const std::string marker = "\\#wd1000,1000";
    std::string paragraph;
    std::string kept;
    for (int i = 0; i < 40; ++i) {
        paragraph += marker + " ";
        if (i < 39) kept += marker;
    }
    LesRig rig;
    EXPECT_EQ(linesOf(rig, paragraph + "go."),
              "go             NONTRO    X ACC DIC\t" + kept + "\n.              PAUSA     FORTE SKP DIC\n");
    EXPECT_TRUE(rig.log.saw("Too long control tag\n")) << rig.log.all();
}

TEST_F(ChunkClasses, SpellingTagsUnderEachSpellingLevel) {
    struct Case {
        char level;
        const char* paragraph;
        const char* plain;
    };
    const Case cases[] = {
        {SNV_SPELL_PRONOUNCE, "XYZ go.", "xyz go.\n"},
        {SNV_SPELL_NORMAL, "XYZ go.", "letx lety letz go.\n"},
        {SNV_SPELL_SPELL, "XYZ go.", "letx lety letz letg leto.\n"},
        // An "s" tag spells the next chunk whatever the level; the
        // possessive stays with its letter.
        {SNV_SPELL_PRONOUNCE, "\\s ABC's go.", "leta letb letc's go.\n"},
        {SNV_SPELL_NORMAL, "\\s ab, go.", "leta letb , go.\n"},
        {SNV_SPELL_NORMAL, "\\sp1 a, \\sp0 go.", "leta let, , go.\n"},
        // "sp" spells every chunk until it is switched off.
        {SNV_SPELL_PRONOUNCE, "\\sp1 ab cd \\sp0 ef.", "leta letb letc letd ef.\n"},
        {SNV_SPELL_PRONOUNCE, "\\s2 ab. \\s0 XYZ.", "leta letb.\nxyz.\n"},
    };
    for (const Case& c : cases) {
        LesRig rig;
        rig.params().spellingLevel = c.level;
        rig.params().plainLesOut = 1;
        EXPECT_EQ(linesOf(rig, c.paragraph), c.plain) << c.paragraph << " at level " << c.level;
    }
}

// A word longer than a word's text is read in pieces that hold it all.
TEST_F(ChunkClasses, ATooLongWordIsReadInPieces) {
    struct Case {
        size_t letters;
        std::vector<size_t> pieces;
    } cases[] = {{70, {63, 7}}, {126, {63, 63}}, {130, {63, 63, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        LesRig rig;
        rig.read(std::string(c.letters, 'a') + " go.");
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(std::string(rig.word(static_cast<int>(i)).text), std::string(c.pieces[i], 'a'));
        EXPECT_STREQ(rig.word(static_cast<int>(c.pieces.size())).text, "go");
        EXPECT_FALSE(rig.log.saw("Too long word\n"));
    }
}

// Words of every step's lines, the closing record left out.
std::vector<std::string> wordsRead(const std::vector<toy::Step>& steps) {
    std::vector<std::string> words;
    for (const toy::Step& step : steps) {
        size_t at = 0;
        for (size_t end; (end = step.written.find('\n', at)) != std::string::npos; at = end + 1)
            words.push_back(step.written.substr(at, step.written.find(' ', at) - at));
    }
    if (!words.empty() && words.back() == ".") words.pop_back();
    return words;
}

TEST_F(ChunkClasses, ChunksOfManyWordsStopAtTheWordLimit) {
    // Six numbers of 42 digits, 42 words each: the fifth reaches the limit,
    // its words past it are dropped and the next sentence starts with the
    // sixth. Spelled words of 60 letters likewise: the fourth reaches it.
    std::string digits;
    for (int i = 0; i < 42; ++i) digits += static_cast<char>('0' + i % 10);
    std::string numbers;
    for (int i = 0; i < 6; ++i) numbers += digits + " ";
    std::string spelled;
    for (int i = 0; i < 4; ++i) spelled += std::string(60, 'a') + " ";
    struct Case {
        std::string paragraph;
        size_t secondStepWords;
    };
    const Case cases[] = {{numbers, 42}, {"\\sp1 " + spelled + "\\sp0 go", 1}};
    for (const Case& c : cases) {
        LesRig rig;
        const std::vector<toy::Step> steps = rig.read(c.paragraph);
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0].result, LES_WARN_TOO_MANY_WORDS);
        EXPECT_TRUE(rig.log.saw("Too many words in this sentence\n"));
        // 199 lines: the writer found the end record in the last slot.
        EXPECT_EQ(wordsRead({steps[0]}).size(), 199u);
        EXPECT_EQ(wordsRead({steps[1]}).size(), c.secondStepWords);
    }
}

}  // namespace

// The Spanish module in the library folder as the channel's language: its
// LES channel pair is null, and its number slot reads the numbers.
class SpanishNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(descriptor_.name, "spanish");
        descriptor_.pairs[descriptor_.count++] = {key_, value_};
        ASSERT_EQ(SNVLoadLibrary(&library_, &log_, "spanish", testsupport::libDir().c_str(), "Spanish", &descriptor_),
                  SNV_OK);
        language_.language = "spanish";
        language_.descriptor = &descriptor_;
        language_.graphemes = table<SNVGraphemeTableProcedure, SNVGraphemeRow>(SNV_LANG_GRAPHEME_TABLE);
        language_.languageChannels =
            table<SNVInitializationTableProcedure, SNVLanguageChannelTable>(SNV_LANG_INITIALIZATION_TABLE);
    }
    void TearDown() override { SNVUnloadLibrary(&library_); }

    template <class Procedure, class Table>
    const Table* table(uint32_t number) {
        SNVProcedure get = nullptr;
        EXPECT_EQ(SNVGetProcedure(&library_, number, &get), SNV_OK);
        const Table* found = nullptr;
        if (get) reinterpret_cast<Procedure>(get)(&found);
        return found;
    }

    char key_[12] = "SubLanguage";
    char value_[10] = "castilian";
    SNVDescriptorType descriptor_{};
    SNVLogContext log_{};
    SNVLibrary library_{};
    SNVVoiceSwitch language_{};
};

TEST_F(SpanishNumbers, ANumberIsReadEndToEnd) {
    LesRig rig(library_, language_);
    EXPECT_EQ(rig.channel().sentence.languageChannel, nullptr);
    ASSERT_NE(rig.channel().numbers.numberChunk, nullptr);
    rig.params().plainLesOut = 1;
    // The module's stress shows in the written form.
    EXPECT_EQ(linesOf(rig, "Tengo 15 gatos."), "t\xE9ngo qu\xEDnce g\xE1tos.\n") << rig.log.all();
    EXPECT_EQ(rig.word(1).class2, SNV_CLASS_NUMU);
}
