/*
 * Drives the LES stage through a LesRig bound to the toy language and checks the sentences, word
 * records, keywords and log messages that come out. A test first sets toy::module(), because the
 * rig binds the language while it is constructed, then adjusts the instance keywords and calls
 * read(), which returns one step per sentence with its result, kind and written form. Afterwards
 * the rig still shows the word records of the last sentence. The module is state shared by the
 * whole program, so it must be reset between tests. The two LesWords tests skip reading and fill
 * the word records by hand to check the writer alone.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "core/record/change_payloads.h"
#include "core/text/labels.h"
#include "les/sentence_builder.h"
#include "les_rig.h"
#include "testsupport/tempdir.h"

namespace {

using toy::LesRig;

class LesStage : public ::testing::Test {
protected:
    // The module is a function static that outlives each test; without this reset, left out
    // procedures and counters would carry over into the next one.
    void SetUp() override { toy::module() = {}; }
};

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct KindCase {
    const char* paragraph;
    std::vector<std::string> sentences;  // plain form of each step
    std::vector<int32_t> kinds;
};

// A full stop, written or supplied at the paragraph's end, gives kind 0, a colon or semicolon 5
// and an exclamation mark 6. A question mark gives 2, or 3 when the toy analizza has marked an
// asking word: "why" gets class2 120, "hello" does not.
TEST_F(LesStage, SentencesEndAtStrongPunctuationWithTheirKind) {
    const KindCase cases[] = {
        {"Hello world?", {"hello world?\n"}, {2}},
        {"Why is it so?", {"why is it so?\n"}, {3}},
        {"Stop!", {"stop!\n"}, {6}},
        {"Note: x", {"note:\n", "x.\n"}, {5, 0}},
        {"Hello world", {"hello world.\n"}, {0}},
        {"One. Two; three", {"one.\n", "two;\n", "three.\n"}, {0, 5, 0}},
    };
    for (const KindCase& c : cases) {
        LesRig rig;
        rig.params().plainLesOut = 1;
        const std::vector<toy::Step> steps = rig.read(c.paragraph);
        // Must stop the test on a mismatch, since the loop below indexes the expected values by
        // step.
        ASSERT_EQ(steps.size(), c.sentences.size()) << c.paragraph;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].result, SNV_OK) << c.paragraph;
            EXPECT_EQ(steps[i].written, c.sentences[i]) << c.paragraph;
            EXPECT_EQ(steps[i].kind, c.kinds[i]) << c.paragraph << " step " << i;
        }
    }
}

TEST_F(LesStage, WritesOneLineAWordWithClassesAndTags) {
    // The toy versions of these two would overwrite every accent and boundary with fixed values;
    // without them the ACC, GCL and IYN in the lines below are the engine's own defaults.
    toy::module().leftOut = {SNV_LANG_GRADI_ACCENTUALI, SNV_LANG_CONFINI_PROSODICI};
    LesRig rig;
    const std::vector<toy::Step> steps = rig.read("Hello world?");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].written,
              "hello          NONTRO    X ACC GCL\n"
              "world          NONTRO    X ACC IYN\n"
              "?              PAUSA     FORTE SKP IYN\n");
    // After the step the count reads 0 and the words stay readable up to the end record.
    EXPECT_EQ(rig.channel().sentence.count, 0);
    // Records 0 to 2 are "hello", "world" and "?", so the end record, marked by a null text, is
    // number 3.
    EXPECT_EQ(rig.word(3).text, nullptr);
    EXPECT_EQ(rig.word(3).boundary, SNV_BOUNDARY_FIN);
    EXPECT_EQ(rig.word(3).accent, SNV_ACCENT_FIN);

    // With no closing punctuation in the text, the stage adds a "." record of its own at index 2,
    // carrying the tag "\{p0".
    rig.read("Hello world");
    EXPECT_STREQ(rig.word(2).text, ".");
    EXPECT_STREQ(rig.word(2).tags, "\\{p0");
    EXPECT_EQ(rig.word(2).class1, SNV_POS_PAUSA);
    EXPECT_EQ(rig.word(2).accent, SNV_ACCENT_SKP);
}

TEST_F(LesStage, LanguageProceduresOrTheDefaults) {
    struct Case {
        std::set<uint32_t> leftOut;
        uint8_t accent;
        uint8_t boundary;
        const char* dateOrder;
    };
    // The first row has the full toy language. Each later row leaves out one procedure, and only
    // the value that procedure supplies may fall back to the default: the accent, the boundary, or
    // the date order from "ymd" to "dmy".
    const Case cases[] = {
        {{}, SNV_ACCENT_ACV, SNV_BOUNDARY_SEP, "ymd"},
        {{SNV_LANG_GRADI_ACCENTUALI}, SNV_ACCENT_ACC, SNV_BOUNDARY_SEP, "ymd"},
        {{SNV_LANG_CONFINI_PROSODICI}, SNV_ACCENT_ACV, SNV_BOUNDARY_GCL, "ymd"},
        {{SNV_LANG_DATE_ORDER}, SNV_ACCENT_ACV, SNV_BOUNDARY_SEP, "dmy"},
    };
    for (const Case& c : cases) {
        // Has to come before the rig is constructed, as the procedures are looked up then.
        toy::module().leftOut = c.leftOut;
        LesRig rig;
        rig.read("Hello world.");
        EXPECT_EQ(rig.word(0).accent, c.accent);
        EXPECT_EQ(rig.word(0).boundary, c.boundary);
        EXPECT_STREQ(rig.channel().dateOrder, c.dateOrder);
    }
}

TEST_F(LesStage, ALanguageWithoutARequiredProcedureIsRefused) {
    toy::module().leftOut = {SNV_LANG_PRONUNCIABILE};
    LesRig rig;
    // Nothing has been read yet: the refusal happens while the rig is being built.
    EXPECT_TRUE(rig.log.saw("Error loading \"Pronunciabile\" procedure from toy\n")) << rig.log.all();
    EXPECT_TRUE(rig.log.saw("Error setting function pointers for this language\n"));
    const LesProcedures none;
    // One missing required procedure clears the whole set, so the channel is never left with a
    // half filled table, and iniNumeri is not called either.
    EXPECT_EQ(std::memcmp(&rig.channel().procedures, &none, sizeof none), 0);
    EXPECT_EQ(rig.channel().numbers.numberChunk, nullptr);
    EXPECT_EQ(toy::module().numberSetups, 0);
    // Still read, without a language's analysis.
    rig.params().plainLesOut = 1;
    // The capital H stays, unlike in the reads with a language, which give "hello world?".
    EXPECT_EQ(rig.read("Hello world?")[0].written, "Hello world?\n");
    EXPECT_EQ(toy::module().analyses, 0);
}

TEST_F(LesStage, TheLanguagesLesChannelDecidesWhetherNumbersAreSetUp) {
    struct Case {
        toy::LesPair pair;
        bool opened;
    };
    // A language with no LES pair counts as opened, just without a channel. Only an open that
    // returns an error keeps iniNumeri from being called and the number slots from being filled.
    for (const Case& c :
         {Case{toy::LesPair::kNull, true}, Case{toy::LesPair::kOpens, true}, Case{toy::LesPair::kFails, false}}) {
        // The counters add up across rigs, so each case starts from a fresh module.
        toy::module() = {};
        toy::module().lesPair = c.pair;
        {
            // The inner block ends the rig's life before lesCloses is checked, since the language
            // channel is closed when the rig goes. An open that failed must not be matched by a
            // close.
            LesRig rig;
            EXPECT_EQ(toy::module().numberSetups, c.opened ? 1 : 0);
            EXPECT_EQ(rig.channel().numbers.numberChunk != nullptr, c.opened);
            EXPECT_EQ(rig.channel().procedures.iniNumeri != nullptr, c.opened);
            EXPECT_EQ(rig.log.saw("Error opening language channel for this language\n"), !c.opened);
            EXPECT_EQ(rig.channel().sentence.languageChannel != nullptr, c.pair == toy::LesPair::kOpens);
        }
        EXPECT_EQ(toy::module().lesCloses, c.pair == toy::LesPair::kOpens ? 1 : 0);
    }
}

TEST_F(LesStage, AnalysisRunsOnlyWithGrammaticalAnalysis) {
    {
        LesRig rig;
        rig.params().grammaticalAnalysis = 0;
        rig.read("Hello world.");
        EXPECT_EQ(toy::module().analyses, 0);
        // Accentuation does not depend on the keyword: accenta still runs once for the sentence.
        EXPECT_EQ(toy::module().accentuations, 1);
    }
    {
        LesRig rig;
        // The first sentence is analysed, \g turns analysis off for the second and \G turns it on
        // again for the third, which makes 2. The block above left the counter at 0, so no reset
        // is needed here.
        rig.read("Hello. \\g world. \\G again.");
        EXPECT_EQ(toy::module().analyses, 2);
        EXPECT_EQ(rig.params().grammaticalAnalysis, 1);
    }
}

TEST_F(LesStage, PauseModeHoldsAcrossSentencesUntilChanged) {
    struct Case {
        const char* paragraph;
        uint8_t firstWordBoundary;  // of the last sentence's first word
        char modeAfter;
    };
    // A boundary opens only where the mode changes to 'W' within the sentence looked at. In "one
    // two. three \Pw four." the switch falls in the second sentence, so "three" gets NEU; a change
    // back to 'P' leaves the default GCL.
    const Case cases[] = {
        // The switch to 'W' at the second word opens its boundary before it.
        {"one \\Pw two.", SNV_BOUNDARY_NEU, SNV_PAUSES_WORD},
        // Already 'W' from the first sentence: no switch in the second.
        {"one \\Pw two. three \\Pw four.", SNV_BOUNDARY_GCL, SNV_PAUSES_WORD},
        {"one two. three \\Pw four.", SNV_BOUNDARY_NEU, SNV_PAUSES_WORD},
        {"one \\Pw two. three \\Pp four.", SNV_BOUNDARY_GCL, SNV_PAUSES_PHRASE},
    };
    for (const Case& c : cases) {
        // confiniProsodici would set every boundary to the same value and hide the one that the
        // mode switch opens.
        toy::module().leftOut = {SNV_LANG_GRADI_ACCENTUALI, SNV_LANG_CONFINI_PROSODICI};
        LesRig rig;
        rig.read(c.paragraph);
        EXPECT_EQ(rig.word(0).boundary, c.firstWordBoundary) << c.paragraph;
        EXPECT_EQ(rig.params().pauses, c.modeAfter) << c.paragraph;
    }
}

TEST_F(LesStage, CapitalsInsideASentenceMarkNames) {
    LesRig rig;
    rig.read("Hello McDonald and Paris.");
    // "Hello" has a capital too, but as the first word of the sentence it is not taken for a name.
    // "McDonald" is marked and still stored in lower case.
    const uint8_t expected[] = {SNV_POS_NONTRO, SNV_POS_SOST, SNV_POS_NONTRO, SNV_POS_SOST};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.word(i).class1, expected[i]) << rig.word(i).text;
    EXPECT_STREQ(rig.word(1).text, "mcdonald");
}

TEST_F(LesStage, TagsWaitForTheNextWord) {
    LesRig rig;
    // Each tag goes to the word after it: POSAGG makes "big" an AGG and \{n makes "house" a SOST,
    // while \{Nd sets the channel's date order.
    rig.read("\\{POSAGG big \\{n house \\{Ndabcdefghij x.");
    EXPECT_STREQ(rig.word(0).tags, "\\{POSAGG");
    EXPECT_EQ(rig.word(0).class1, SNV_POS_AGG);
    EXPECT_EQ(rig.word(1).class1, SNV_POS_SOST);
    // A date order longer than its field keeps its first characters.
    EXPECT_STREQ(rig.channel().dateOrder, "abcdefg");
}

// The words past the end of a sentence shorter than the one before it were
// that one's: their texts lie where the string space now keeps this
// sentence's tags, which marking names must leave as they are.
TEST_F(LesStage, TagsAfterALongerSentenceKeepTheirCapitals) {
    LesRig rig;
    // The first sentence fills records 0 to 3 and the second only 0 and 1 before its end record,
    // so record 3 still points at an old text.
    const auto steps = rig.read("One two three. \\{k/Path/File x.");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NE(steps[1].written.find("\\{k/Path/File"), std::string::npos) << steps[1].written;
}

TEST_F(LesStage, TagsReachTheInstanceKeywords) {
    struct Case {
        const char* paragraph;
        char spelling;
        uint8_t analysis;
    };
    const Case cases[] = {
        {"\\{s0 word.", SNV_SPELL_PRONOUNCE, 1},
        {"\\{s2 word.", SNV_SPELL_SPELL, 1},
        {"\\{s1 \\g word.", SNV_SPELL_NORMAL, 0},
    };
    for (const Case& c : cases) {
        LesRig rig;
        // Starts from a level other than those that \{s0 and \{s1 set, so that their effect shows.
        rig.params().spellingLevel = SNV_SPELL_SPELL;
        rig.read(c.paragraph);
        EXPECT_EQ(rig.params().spellingLevel, c.spelling) << c.paragraph;
        EXPECT_EQ(rig.params().grammaticalAnalysis, c.analysis) << c.paragraph;
    }
}

TEST_F(LesStage, APhoneticTagIsAWordOfItsOwn) {
    LesRig rig;
    rig.read("say \\{fa-n now.");
    EXPECT_STREQ(rig.word(1).text, "\\{fa-n");
    EXPECT_STREQ(rig.word(1).tags, "\\{fa-n");
    // A stress of 0 also keeps accenta away, which sets only words whose stress is -1.
    EXPECT_EQ(rig.word(1).stress, 0);
    EXPECT_STREQ(rig.word(2).text, "now");
    EXPECT_EQ(rig.word(2).tags, nullptr);
}

// A letters-only word for each number: "aa", "ab", ...
std::string distinctWord(int n) {
    std::string w;
    // Writes n as three base 26 digits, the lowest inserted first: 0 gives "aaa" and 27 gives
    // "abb". Words stay distinct for n below 26 * 26 * 26 = 17576, and none can equal the two
    // letter lexicon key "aa".
    for (int i = 0; i < 3; ++i, n /= 26) w.insert(w.begin(), static_cast<char>('a' + n % 26));
    return w;
}

TEST_F(LesStage, LexiconEntriesReplaceChunksAndPushedOutChunksAreReadAgain) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/toy.lex";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the lexicon is loaded from it.
    std::ofstream(path) << "\"aa\" = \"xa xb xc xd\"\n\"new york\" = \"big apple\"\n";
    LesRig rig;
    ASSERT_EQ(LesSetLexicon(rig.channel(), 0, path.c_str(), SNV_LEXICON_LOAD), SNV_OK) << rig.log.all();
    EXPECT_EQ(rig.plainText("I like new york."), "i like big apple.\n");
    // More chunks than the window holds: it is full when the first grows by three.
    std::string paragraph = "aa", expected = "xa xb xc xd";
    // Together with "aa" this makes twice as many words as the window has records. Replacing one
    // chunk by four pushes others out of the full window, and the comparison fails if one of them
    // is lost, doubled or out of order.
    for (int i = 1; i < 2 * rig.channel().windowRecords; ++i) {
        paragraph += " " + distinctWord(i);
        expected += " " + distinctWord(i);
    }
    EXPECT_EQ(rig.plainText(paragraph), expected + ".\n");
    EXPECT_EQ(LesSetLexicon(rig.channel(), 0, nullptr, SNV_LEXICON_RELEASE), SNV_OK);
    // With the lexicon released, "aa" is an ordinary word again.
    EXPECT_EQ(rig.plainText("aa bb."), "aa bb.\n");
}

// The words of the normal form: the first field of each line.
std::vector<std::string> firstFields(const std::string& lines) {
    std::istringstream in(lines);
    std::vector<std::string> words;
    // Each line must hold at least one word, because front() needs a vector that is not empty.
    for (std::string line; std::getline(in, line);) words.push_back(wordsOf(line).front());
    return words;
}

TEST_F(LesStage, ALongParagraphIsCutAtTheWordLimitAndGoesOnAfterIt) {
    std::string paragraph;
    std::vector<std::string> expected;
    for (int i = 0; i < 250; ++i) {
        expected.push_back(distinctWord(i));
        paragraph += expected.back() + " ";
    }
    LesRig rig;
    const std::vector<toy::Step> steps = rig.read(paragraph);
    ASSERT_EQ(steps.size(), 2u);
    // Reaching the limit is a warning, not an error: the sentence is still written and the next
    // step goes on with the 200th word.
    EXPECT_EQ(steps[0].result, LES_WARN_TOO_MANY_WORDS);
    EXPECT_TRUE(rig.log.saw("Too many words in this sentence\n"));
    EXPECT_EQ(steps[1].result, SNV_OK);
    const std::vector<std::string> first = firstFields(steps[0].written);
    EXPECT_EQ(first.size(), 199u);
    std::vector<std::string> read = first;
    for (const std::string& w : firstFields(steps[1].written)) read.push_back(w);
    ASSERT_EQ(read.back(), ".");  // the closing record
    read.pop_back();
    // Equal only if the cut falls between words and adds no closing record: 199 words come from
    // the first step, then 51 and the "." from the second.
    EXPECT_EQ(read, expected);
}

TEST_F(LesStage, WordOffsetsPointIntoTheTextAsRead) {
    LesRig rig;
    TopCommonInstanceType top = LesRig::emptyTop();
    top.paragraphOffset = 100;
    // A replacement at 4 that shifted what stands before it by 5.
    top.replacements[0][0] = {4, 5};
    top.replacements[0][1] = {-1, 0};
    rig.read("one two three", top);
    // Positions up to 4 lose the shift (never below 0); the closing record
    // stands at the paragraph's end.
    const int32_t expected[] = {100, 100, 108, 113};
    // The words start at 0, 4 and 8 and the text ends at 13. 0 - 5 and 4 - 5 are both raised to 0,
    // while 8 and 13 lie past the replacement and stay; adding paragraphOffset gives 100, 100, 108
    // and 113.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.word(i).offset, expected[i]) << i;
}

// A paragraph that TOP hands on a part at a time builds the sentences the
// whole paragraph builds, also when a part ends inside one of them, after a
// lexicon has pushed chunks on, inside a quotation or after tags that change
// the instance keywords: a step that ran out of text leaves no trace.
TEST_F(LesStage, AParagraphHandedOnInPartsBuildsTheSentencesOfTheWhole) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/toy.lex";
    std::ofstream(path) << "\"aa\" = \"xa xb xc xd\"\n\"new york\" = \"big apple\"\n";
    std::string paragraph;
    // The remainders by 7, 11 and 3 vary the tags, the sentence length and the closing mark
    // independently, so part ends meet many different combinations.
    for (int i = 0; i < 40; ++i) {
        paragraph += "I like new york, aa " + distinctWord(i) + "! \\{s2 \\g 'quoted words' and \"more of them\" " +
                     std::string(i % 7 == 0 ? "\\{s1 \\{Nd" + distinctWord(i) + " " : "") + "then ";
        for (int w = 0; w < i % 11; ++w) paragraph += distinctWord(w + i) + " ";
        paragraph += i % 3 ? "end. " : "open: ";
    }
    LesRig whole;
    ASSERT_EQ(LesSetLexicon(whole.channel(), 0, path.c_str(), SNV_LEXICON_LOAD), SNV_OK) << whole.log.all();
    const std::vector<toy::Step> expected = whole.read(paragraph);
    // Guards against a paragraph that yields too little to compare; each of the 40 rounds has two
    // strong marks, the "!" and the closing "." or ":".
    ASSERT_GT(expected.size(), 40u);
    for (size_t step : {1, 2, 9, 60}) {
        // A new rig for each part size, since tags change keywords that last beyond a sentence.
        LesRig parts;
        ASSERT_EQ(LesSetLexicon(parts.channel(), 0, path.c_str(), SNV_LEXICON_LOAD), SNV_OK);
        const std::vector<toy::Step> read = parts.readGrowing(paragraph, step);
        ASSERT_EQ(read.size(), expected.size()) << "parts of " << step;
        for (size_t s = 0; s < read.size(); ++s) {
            EXPECT_EQ(read[s].result, expected[s].result) << "sentence " << s << ", parts of " << step;
            EXPECT_EQ(read[s].kind, expected[s].kind) << "sentence " << s << ", parts of " << step;
            EXPECT_EQ(read[s].written, expected[s].written) << "sentence " << s << ", parts of " << step;
        }
        // The written sentences alone would not show a keyword left wrong after the final step.
        EXPECT_EQ(parts.params().spellingLevel, whole.params().spellingLevel);
        EXPECT_STREQ(parts.channel().dateOrder, whole.channel().dateOrder);
    }
}

TEST_F(LesStage, SplitChunksEndsWithAFineRecord) {
    LesRig rig;
    LesChunkType chunks[3];
    // The returned count leaves out the FINE record. Of the three records one goes to that end
    // mark, so "one" and "," fit and "two" does not.
    EXPECT_EQ(LesSplitChunks(rig.channel(), chunks, 3, "one, two", false), 2);
    EXPECT_STREQ(chunks[0].text, "one");
    EXPECT_EQ(chunks[1].kind, LesChunkKind::PUNTEGGIATURA);
    EXPECT_EQ(chunks[2].kind, LesChunkKind::FINE);
}

TEST_F(LesStage, AFullStringSpaceCutsTheSentenceAndLosesNoWord) {
    std::string paragraph;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        expected.push_back(distinctWord(i));
        paragraph += expected.back() + " ";
    }
    // The forty words have 120 letters even without separators, too many for a space of 64, so the
    // paragraph needs several steps.
    LesRig rig(true, 64);
    const std::vector<toy::Step> steps = rig.read(paragraph);
    ASSERT_GT(steps.size(), 2u);
    EXPECT_EQ(steps[0].result, LES_WARN_TOO_MANY_CHARACTERS);
    EXPECT_TRUE(rig.log.saw("Too many characters in this sentence\n"));
    std::vector<std::string> read;
    for (const toy::Step& step : steps)
        for (const std::string& w : firstFields(step.written)) read.push_back(w);
    ASSERT_EQ(read.back(), ".");
    read.pop_back();
    // Each cut must resume with the very word that did not fit, neither skipping nor repeating it.
    EXPECT_EQ(read, expected);
}

TEST_F(LesStage, ResetAndDefaults) {
    LesRig rig;
    // Both keywords are moved off their defaults first, so the checks show that the reset restores
    // them.
    rig.params().pauses = SNV_PAUSES_MARK;
    rig.params().grammaticalAnalysis = 0;
    LesResetDefaults(rig.channel());
    EXPECT_EQ(rig.params().pauses, SNV_PAUSES_PHRASE);
    EXPECT_EQ(rig.params().grammaticalAnalysis, 1);
    std::strcpy(rig.channel().pendingText(), "left over");
    // Drops the pending text as well; otherwise "left over" would be read ahead of the next
    // paragraph.
    LesResetChan(rig.channel());
    EXPECT_TRUE(LesNeedsInput(rig.channel()));
    EXPECT_FALSE(LesHasOutput(rig.channel()));
    EXPECT_STREQ(rig.channel().pendingText(), "");
}

TEST_F(LesStage, InjectedTextIsReadBeforeTheParagraph) {
    LesRig rig;
    std::strcpy(rig.channel().pendingText(), "first");
    // The pending text and the paragraph join into one sentence with a blank between them.
    EXPECT_EQ(rig.plainText("then."), "first then.\n");
}

TEST(LesWords, PlainFormJoinsAfterApostrophesAndBeforeTheLastWord) {
    // These tests do not use the fixture, so they reset the module themselves.
    toy::module() = {};
    LesRig rig;
    char l[] = "l'", amour[] = "amour", bang[] = "!", x[] = "x";
    LesWordType* w = rig.channel().sentence.words;
    w[0].text = x;
    w[1].text = l;
    w[2].text = amour;
    w[3].text = bang;
    // The null text ends the list; the writer needs it to know which word is the last and takes no
    // blank before it.
    w[4].text = nullptr;
    rig.params().plainLesOut = 1;
    toy::tapped().clear();
    SNVWriteLesWords(stderr, rig.channel(), toy::tap);
    EXPECT_EQ(toy::tapped(), "x l'amour!\n");
}

// The console's code page on standard output only: "ni\xF1o" (Latin-1)
// is "ni\xA4o" in code page 850.
TEST(LesWords, StandardOutputGetsTheOemCodePage) {
    toy::module() = {};
    LesRig rig;
    // The escape ends at the "o", which is not a hex digit, so it stands for the single byte F1.
    char word[] = "ni\xF1o", dot[] = ".";
    LesWordType* w = rig.channel().sentence.words;
    w[0].text = word;
    w[1].text = dot;
    w[2].text = nullptr;
    rig.params().plainLesOut = 1;
    for (FILE* stream : {SNVStdout(), stderr}) {
        toy::tapped().clear();
        SNVWriteLesWords(stream, rig.channel(), toy::tap);
        EXPECT_EQ(toy::tapped(), stream == stderr ? "ni\xF1o.\n" : "ni\xA4o.\n");
    }
    // The conversion must work on a copy, because the same record is written again to the other
    // stream in its Latin-1 form.
    EXPECT_STREQ(word, "ni\xF1o") << "the word itself is left as it was";
}

}  // namespace
