/*
 * Drives a TOP channel directly, without an engine record or scheduler, and compares the
 * paragraphs it makes with expected text. A test puts one text on the read list and marks it in
 * progress; each step then runs TopProcess once, and the TOP tap writes the finished paragraph
 * into a string shared by the helpers. Voice, language, lexicon and skip requests pass through the
 * shared block, where the tests play the part of the rest of the engine. A second fixture adds
 * regular-expression lexicons in slots and handles, and the last test swaps the toy language for a
 * real library.
 */
#include "top/process.h"
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/config/settings.h"
#include "core/record/change_payloads.h"
#include "core/stage/read_element.h"
#include "core/stage/stage_ops.h"
#include "testsupport/tempdir.h"
#include "top/stage.h"
#include "top/text_decoding.h"
#include "top/writer.h"

namespace top_process_test {
namespace {

// Gathers what the tap writes. It is global because the callback gets no context pointer, so it
// must be cleared before each use of the tap.
std::string tapped;

// Appends, since the tap calls it once for each piece it writes; the FILE the tap was given goes
// unused.
void* collect(const char* text, FILE*) {
    tapped += text;
    return nullptr;
}

// A TOP channel of its own, reading texts of a small Latin-1 language whose
// letters are the ASCII ones and the accented vowels of its grapheme table.
struct TopTest : testing::Test {
    // The channel works on this block and, through it, on params, so a test can change a setting
    // or read a pending tag between two steps without opening the channel again.
    SNVStageShared shared{};
    SNVInstanceParams params{};
    SNVGraphemeRow graphemes[SNV_GRAPHEME_ROWS]{};
    TopChannelType* channel = nullptr;
    SNVList* readList = nullptr;
    SNVResult lastResult = SNV_OK;

    void SetUp() override {
        // Characters that can close a sentence. The last, B6, is also what TOP writes for a line
        // break joined into a paragraph: "one\ntwo" read with code 1 becomes "one", B6, "two".
        std::strcpy(params.paragraphCharSet, ".;:!?\xB6");
        params.taggedText = params.multiCRPause = params.multiSpacePause = 1;
        params.maxParPause = 5;
        shared.top.params = &params;
        SNVChannelSetup setup{};
        setup.shared = &shared;
        ASSERT_EQ(SNVOpenChannel(top::kOps, &channel, setup), SNV_OK);
        ASSERT_TRUE(SNVListCreateList(&readList, nullptr, SNVFreeReadElement, nullptr, nullptr));
        // Every byte first maps to itself; the letter pairs must come after, or this loop would
        // undo their case mapping. Bytes outside the pairs thus have no other case and pass
        // unchanged.
        for (int c = 0; c < SNV_GRAPHEME_ROWS; ++c) graphemes[c].lower = graphemes[c].upper = static_cast<uint8_t>(c);
        for (int c = 'a'; c <= 'z'; ++c) letterPair(c - 32, c);
        letterPair(0xC9, 0xE9);  // E and e acute
    }
    void TearDown() override {
        // The channel is closed while the list it read from still exists.
        top::kOps.closeChannel(channel);
        SNVListDestroyList(readList);
    }
    // Both rows hold the same two bytes, lower then upper, and differ only in the class that says
    // which of them the row stands for.
    void letterPair(int upper, int lower) {
        graphemes[upper] = {static_cast<uint8_t>(lower), static_cast<uint8_t>(upper), {}, SNV_GRAPHEME_UPPER};
        graphemes[lower] = {static_cast<uint8_t>(lower), static_cast<uint8_t>(upper), {}, SNV_GRAPHEME_LOWER};
    }
    // Left out of SetUp so that a test can see TOP with no language bound. The voice switch is
    // local, but the grapheme rows it points to belong to the fixture and last as long as the
    // channel.
    void bindLanguage() {
        SNVVoiceSwitch language;
        language.speaker = "toy";
        language.language = "toy";
        language.graphemes = graphemes;
        ASSERT_EQ(TopSetLanguage(*channel, language), SNV_OK);
    }
    // The runtime drops the texts read at the end of speech: each read
    // here starts on an empty list.
    void read(const std::string& text, uint32_t code = 1, size_t size = 0) {
        SNVListDestroyList(readList);
        SNVListCreateList(&readList, nullptr, SNVFreeReadElement, nullptr, nullptr);
        // A size of 0 stands for the whole string, counted by the string and not by a terminator:
        // UTF-16 text has a zero byte beside every ASCII letter.
        SNVListAppend(readList, SNVAllocReadElement(text.data(), size ? size : text.size(), code, 0, nullptr, 0, 1));
        // TOP clears this flag when the text is used up or fails, which is what ends the loop in
        // paragraphs().
        shared.top.textInProgress = 1;
    }
    // One step; what the TOP tap wrote of its paragraph.
    std::string step() {
        tapped.clear();
        lastResult = TopProcess(*channel, readList);
        // A step may end without a paragraph, and the result is then the empty string. The stream
        // is only there to fill the parameter.
        if (TopHasOutput(*channel)) SNVWriteTopText(stderr, *channel, collect);
        return tapped;
    }
    // The paragraphs of the text in hand, each as the tap wrote it.
    std::vector<std::string> paragraphs() {
        std::vector<std::string> all;
        // The first step runs even if no text is in progress, and a hundred steps are the most, so
        // a text that never ends fails a comparison instead of hanging. An error stops the loop
        // and stays in lastResult; steps without output are dropped, which is why a text of blanks
        // gives an empty list.
        for (int i = 0; i < 100 && (shared.top.textInProgress || i == 0); ++i) {
            std::string p = step();
            if (lastResult) break;
            if (!p.empty()) all.push_back(p);
        }
        return all;
    }
};

using Paragraphs = std::vector<std::string>;

// With code 0 each line end closes a paragraph, while with code 1 lines join until a sentence ends
// at a line end. TOP puts \{$ after a sentence that has more text behind it, so "One. Two." gets
// one mark and not two. Letters are lowered only if the text has no lower-case ones: "HELLO WORLD"
// changes, "Hello WORLD" does not, and the X of a tag neither counts nor changes.
TEST_F(TopTest, CutsPlainTextIntoParagraphs) {
    struct Case {
        const char* text;
        uint32_t code;
        Paragraphs expected;
    } cases[] = {
        {"one\ntwo", 0, {"one\n", "two\n"}},
        {"one\ntwo", 1, {"one\xB6two\n"}},
        {"Line one.\nLine two", 1, {"Line one. \\{$\n", "Line two\n"}},
        {"Line one.\n   ", 1, {"Line one.\n   \n"}},
        {"One. Two.", 1, {"One. \\{$ Two.\n"}},
        {"HELLO WORLD", 1, {"hello world\n"}},
        {"Hello WORLD", 1, {"Hello WORLD\n"}},
        {"\xC9T\xC9 \\{X=1", 1, {"\xE9t\xE9 \\{X=1\n"}},
        {"   \n\t ", 1, {}},
        {"", 1, {}},
        {"two  \n\nlines", 0, {"two  \n", " \\{$\n", "lines\n"}},
        // Long runs of plain text between the marks, tags and line ends.
        {"first words here\r\nsecond words here", 0, {"first words here\r\n", "second words here\n"}},
        {"Why not? Yes! So;so and then.", 1, {"Why not? \\{$ Yes! \\{$ So;so and then.\n"}},
        {"plain words \\{X=1 more words.\n\nnext words", 1, {"plain words \\{X=1 more words. \\{$\n", "next words\n"}},
    };
    bindLanguage();
    for (const Case& c : cases) {
        read(c.text, c.code);
        EXPECT_EQ(paragraphs(), c.expected) << c.text;
        EXPECT_EQ(lastResult, SNV_OK) << c.text;
        EXPECT_FALSE(shared.top.textInProgress) << c.text;
    }
}

// With no grapheme table bound the text itself never comes through, yet its division does: two
// lines still give two paragraphs.
TEST_F(TopTest, WithoutALanguageEveryParagraphIsASemicolon) {
    read("One.\nTwo", 1);
    EXPECT_EQ(paragraphs(), (Paragraphs{";\n", ";\n"}));
}

TEST_F(TopTest, CutsAParagraphWithoutBlanksAtTheLimit) {
    bindLanguage();
    read(std::string(9000, 'x'));
    const Paragraphs p = paragraphs();
    ASSERT_EQ(p.size(), 2u);
    // The extra 1 is the line end the tap adds to each paragraph. The two sizes together make
    // 9002, so no character is lost or doubled at the cut.
    EXPECT_EQ(p[0].size(), static_cast<size_t>(TOP_PARAGRAPH_MAX) + 1);
    EXPECT_EQ(p[1].size(), 9000u - TOP_PARAGRAPH_MAX + 1);
}

TEST_F(TopTest, CutsALongParagraphAfterItsLastBlank) {
    bindLanguage();
    read(std::string(5000, 'x') + " " + std::string(5000, 'y'));
    const Paragraphs p = paragraphs();
    ASSERT_EQ(p.size(), 2u);
    // The blank stays with the part before the cut: 5000 letters and the blank, then the tap's
    // line end.
    EXPECT_EQ(p[0], std::string(5000, 'x') + " \n");
}

TEST_F(TopTest, DecodesEveryCodingOfKindsZeroAndOne) {
    const std::u16string wide = u"caf\u00E9 \u00C9T\u00C9";
    // The string is taken as raw bytes in the machine's own order: 8 code units make 16 bytes.
    const std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    struct Case {
        uint32_t code;
        // The codes go in threes, the coding changing with code / 3 and the kind being code % 3: 7
        // is 3 * 2 + 1, UTF-8 of kind 1. Kind 2 is markup and has its own test. The lower-case
        // "caf" keeps the capitals after it from being lowered.
        std::string text;
    } cases[] = {
        {0, "caf\xE9 \xC9T\xC9"},
        {1, "caf\xE9 \xC9T\xC9"},
        {3, utf16},
        {4, utf16},
        {6, "caf\xC3\xA9 \xC3\x89T\xC3\x89"},
        {7, "caf\xC3\xA9 \xC3\x89T\xC3\x89"},
        {9, "caf\xE9 \xC9T\xC9"},
        {10, "caf\xE9 \xC9T\xC9"},
    };
    bindLanguage();
    for (const Case& c : cases) {
        read(c.text, c.code);
        EXPECT_EQ(paragraphs(), Paragraphs{"caf\xE9 \xC9T\xC9\n"}) << "code " << c.code;
    }
}

// One step is enough, since the parser meets the broken end tag before any paragraph is handed on.
// The failure must also clear textInProgress, or a caller looping on that flag would go on with
// the same text.
TEST_F(TopTest, MarkupThatIsNotWellFormedFailsTheText) {
    bindLanguage();
    for (uint32_t code : {2u, 5u, 8u, 11u}) {
        read("<speak>x</spea", code);
        step();
        EXPECT_EQ(lastResult, SNV_ERR_ARGUMENT) << code;
        EXPECT_FALSE(shared.top.textInProgress);
    }
    char* out = nullptr;
    // Code 12 lies past the last markup code, 11, and is refused before any output is allocated.
    EXPECT_EQ(XMLParser(*channel, "x", &out, 12, true), SNV_ERR_REFUSED);
    EXPECT_EQ(out, nullptr);
}

TEST_F(TopTest, OemTextIsReadInTheConsoleCodePage) {
    bindLanguage();
    params.oem = 1;
    // Byte 82 is e acute in the usual DOS code pages and E9 in Latin-1, so the result shows that
    // the conversion took place.
    read("caf\x82");
    EXPECT_EQ(paragraphs(), Paragraphs{"caf\xE9\n"});
}

// Two languages to choose from and a directive are set, but the channel has nothing to guess with:
// the text must come through whole, without an error.
TEST_F(TopTest, AutomaticChoiceThatCannotRunLeavesTheText) {
    bindLanguage();
    SNVAutoGuessDirective(&params.autoGuess, "LanguageWord");
    std::strcpy(params.languageSetForGuesser, "it, en");
    read("One. Two.");
    EXPECT_EQ(paragraphs(), Paragraphs{"One. \\{$ Two.\n"}) << "no guesser in the session";
}

// One text with its expected paragraphs and what must be pending in the shared block afterwards;
// an empty string means that nothing may be pending.
struct SwitchCase {
    const char* text;
    bool taggedText;
    Paragraphs expected;
    const char* voice;
    const char* language;
    const char* lexicon;
};

TEST_F(TopTest, SwitchTagsEndTheParagraphAndStayPending) {
    // The tag closes its paragraph and the next one starts with the blank behind it. An empty
    // value asks for a return: RESTORE for a language, REMOVELAST for a lexicon or plugin. A
    // plugin shares the lexicon's field and is told apart by a leading question mark, so "abc" is
    // pending as "?abc". A language tag also adds a blank paragraph at the end of the text.
    const SwitchCase cases[] = {
        {"a \\{voice=x b", true, {"a \\{voice=x\n", " b\n"}, "x", "", ""},
        {"a \\!y b", true, {"a \\!y\n", " b\n"}, "y", "", ""},
        {"a \\voice=x b", false, {"a \\voice=x b\n"}, "", "", ""},
        // Without tagged text no tag form switches: the brace's backslash is a blank.
        {"a \\{voice=x b", false, {"a  {voice=x b\n"}, "", "", ""},
        {"a \\{lang=es b", true, {"a \\{lang=es\n", " b\n", " \n"}, "", "es", ""},
        {"a \\{lang= b", true, {"a \\{lang=\n", " b\n", " \n"}, "", "RESTORE", ""},
        {"a \\{lexicon=my.lex b", true, {"a \\{lexicon=my.lex\n", " b\n"}, "", "", "my.lex"},
        {"a \\{lexicon= b", true, {"a \\{lexicon=\n", " b\n"}, "", "", "REMOVELAST"},
        {"a \\{plugin= b", true, {"a \\{plugin=\n", " b\n"}, "", "", "REMOVELAST"},
        {"a \\{plugin=abc b", true, {"a \\{plugin=abc\n", " b\n"}, "", "", "?abc"},
        {"a \\lang=es b", false, {"a \\lang=es b\n"}, "", "", ""},
        {"end.\\{voice=v \nnext", true, {"end. \\{$\\{voice=v \n", "next\n"}, "v", "", ""},
    };
    bindLanguage();
    for (const SwitchCase& c : cases) {
        params.taggedText = c.taggedText;
        // Nothing here takes up the pending values as the engine would, so without this a row
        // would still see those of the row before.
        shared.top.pendingVoice[0] = shared.top.pendingLanguage[0] = shared.top.pendingLexicon[0] = 0;
        read(c.text);
        EXPECT_EQ(paragraphs(), c.expected) << c.text;
        EXPECT_STREQ(shared.top.pendingVoice, c.voice) << c.text;
        EXPECT_STREQ(shared.top.pendingLexicon, c.lexicon) << c.text;
        if (!*c.language) EXPECT_STREQ(shared.top.pendingLanguage, "") << c.text;
        else EXPECT_STREQ(shared.top.pendingLanguage, c.language) << c.text;
    }
}

// The block ends after the tag, and with it the paragraph; the value is
// pending until the next block is cut.
TEST_F(TopTest, AConfigurationTagEndsTheBlock) {
    bindLanguage();
    read("A \\@Pitch=120 B");
    // The only letters outside the tag are capitals, so they are lowered, while the name in the
    // tag keeps its case.
    EXPECT_EQ(step(), "a \\@Pitch=120\n");
    EXPECT_STREQ(shared.top.pendingConfiguration, "Pitch=120");
    EXPECT_EQ(step(), " b\n");
    EXPECT_STREQ(shared.top.pendingConfiguration, "");
}

TEST_F(TopTest, APendingLanguageAtTheEndGetsOneMoreParagraph) {
    bindLanguage();
    read("a \\{lang=es");
    // No text follows the tag, yet a blank paragraph comes after it, so that a step still runs
    // with the language pending.
    EXPECT_EQ(paragraphs(), (Paragraphs{"a \\{lang=es\n", " \n"}));
}

// The target is currentSentence plus skipCount, held to the sentences there are, counted from 0: 1
// - 100 gives 0 and 0 + 100 gives 2, the last. With absoluteSkip set, a count of 0 also restarts,
// here at the current sentence 1. TOP writes back the sentence reached and clears the request.
TEST_F(TopTest, ASkipRestartsTheTextAtASentence) {
    struct Case {
        int32_t current, count;
        uint8_t absolute;
        int32_t sentence;
        const char* paragraph;
    } cases[] = {
        {1, -100, 0, 0, "One. \\{$ Two. \\{$ Three.\n"},
        {0, 100, 0, 2, " Three.\n"},
        {0, 1, 0, 1, " Two. \\{$ Three.\n"},
        {1, 0, 1, 1, " Two. \\{$ Three.\n"},
    };
    bindLanguage();
    for (const Case& c : cases) {
        read("One. Two. Three.");
        // The first step cuts the whole text as one paragraph, which gives the skip sentences to
        // go back to.
        step();
        shared.top.currentSentence = c.current;
        shared.top.skipCount = c.count;
        shared.top.absoluteSkip = c.absolute;
        EXPECT_EQ(step(), c.paragraph) << c.count;
        EXPECT_EQ(shared.top.currentSentence, c.sentence);
        EXPECT_EQ(shared.top.skipCount, 0);
        EXPECT_EQ(shared.top.absoluteSkip, 0);
        // Runs the text to its end, so that the next row starts with nothing in hand.
        paragraphs();
    }
}

TEST_F(TopTest, AResetKeepsThePendingLexiconOnly) {
    bindLanguage();
    // The first step stops at the lexicon tag and the second at the voice tag, leaving both
    // pending; the language is put in by hand. The reset must then tell the three apart.
    read("a \\{lexicon=my.lex b \\{voice=v c");
    step();
    step();
    std::strcpy(shared.top.pendingLanguage, "es");
    TopResetChan(*channel);
    EXPECT_STREQ(shared.top.pendingLexicon, "my.lex");
    EXPECT_STREQ(shared.top.pendingVoice, "");
    EXPECT_STREQ(shared.top.pendingLanguage, "");
    EXPECT_FALSE(TopHasOutput(*channel));
}

TEST_F(TopTest, TheTapWritesEachLineOfTheParagraph) {
    char paragraph[] = "one\n\ntwo";
    // The paragraph is a local array lent to the channel, so the pointer is taken back before the
    // channel is closed. The empty line is not written, and the last line gets the line end it
    // lacks.
    channel->common.paragraph = paragraph;
    tapped.clear();
    SNVWriteTopText(stderr, *channel, collect);
    channel->common.paragraph = nullptr;
    EXPECT_EQ(tapped, "one\ntwo\n");
}

// ---- regular-expression lexicons ------------------------------------------------

std::string lexiconPath(const char* name) {
    const char* testdata = std::getenv("STTS_TESTDATA");
    return std::string(testdata ? testdata : "testdata") + "/lexicons/" + name;
}

// TOP with lexicon slots loaded as the lexicon change messages load them,
// and lexicons attached by lexicon handles.
struct TopRegexTest : TopTest {
    // Made by the first attach, so it stays null in tests that use slots only. It owns the
    // entries, which it releases with SNVFree.
    SNVList* handles = nullptr;

    // The language is bound before any lexicon is loaded, because the expressions read its
    // grapheme table.
    void SetUp() override {
        TopTest::SetUp();
        bindLanguage();
    }
    void TearDown() override {
        // Each lexicon is released while its entry and the channel still exist; only then does the
        // list free the entries, and the base fixture closes the channel last.
        void* item = nullptr;
        for (bool more = handles && SNVListFirst(handles, &item, nullptr); more; more = SNVListNext(handles, &item))
            TopSetHandleLexicon(*channel, *static_cast<SNVLexiconEntryType*>(item), SNV_LEXICON_RELEASE);
        SNVListDestroyList(handles);
        TopTest::TearDown();
    }
    // A null name is passed on as an empty path, which loads nothing. The result is returned
    // unchecked, as some tests expect a failure.
    SNVResult loadSlot(uint32_t slot, const char* name, uint32_t flags = SNV_LEXICON_LOAD) {
        return TopSetLexiconSlot(*channel, slot, name ? lexiconPath(name).c_str() : "", flags);
    }
    void attach(const char* name) {
        if (!handles) {
            ASSERT_TRUE(SNVListCreateList(&handles, nullptr, SNVFree, nullptr, nullptr));
        }
        auto* entry = static_cast<SNVLexiconEntryType*>(SNVMalloc(sizeof(SNVLexiconEntryType)));
        ASSERT_NE(entry, nullptr);
        // The entry comes from plain memory, so it is cleared before its path is filled in: TOP
        // must not find a leftover value in it.
        std::memset(entry, 0, sizeof *entry);
        SNVCopyText(entry->path, lexiconPath(name).c_str());
        ASSERT_EQ(TopSetHandleLexicon(*channel, *entry, SNV_LEXICON_LOAD), SNV_OK);
        SNVListAppend(handles, entry);
        // TOP finds the handles through this pointer when it rewrites. New entries go to the end
        // of the list, so newest first means from the end backwards.
        shared.top.lexiconHandles = handles;
    }
    // A set whose first record has a negative position is empty. Sets 0 and 1 belong to the slots
    // of the same number, set 2 to the handles.
    bool setUsed(int set) const { return channel->common.replacements[set][0].position >= 0; }
};

TEST_F(TopRegexTest, EachPassRewritesWhatTheOneBeforeWrote) {
    EXPECT_EQ(step(), "");
    read("bird cat dog x colour");
    EXPECT_EQ(paragraphs(), Paragraphs{"bird cat dog x colour\n"}) << "no lexicon";

    ASSERT_EQ(loadSlot(0, "regex_slot0.lex"), SNV_OK);
    read("dog colour");
    EXPECT_EQ(paragraphs(), Paragraphs{"wolf color\n"}) << "slot 0";
    EXPECT_TRUE(setUsed(0));
    EXPECT_FALSE(setUsed(1));

    // Slot 1 turns "cat" into "dog" and slot 0 then turns that into "wolf", which neither does
    // alone; run the other way round, the passes would stop at "dog".
    ASSERT_EQ(loadSlot(1, "regex_slot1.lex"), SNV_OK);
    read("cat");
    EXPECT_EQ(paragraphs(), Paragraphs{"wolf\n"}) << "slot 1, then slot 0";
    EXPECT_TRUE(setUsed(0));
    EXPECT_TRUE(setUsed(1));

    // The newer handle's "y" to "z" runs before the older one writes "y".
    attach("regex_handle_old.lex");
    attach("regex_handle_new.lex");
    read("bird x");
    EXPECT_EQ(paragraphs(), Paragraphs{"wolf y\n"}) << "the handles newest first, then slot 1, then slot 0";
    EXPECT_TRUE(setUsed(2));
}

TEST_F(TopRegexTest, APassWithoutALexiconLeavesItsSetEmpty) {
    ASSERT_EQ(loadSlot(0, "regex_slot0.lex"), SNV_OK);
    // Fills set 0 with a record, so that the check at the end can tell a set that was emptied from
    // one that was never used.
    read("dog");
    paragraphs();
    ASSERT_TRUE(setUsed(0));
    ASSERT_EQ(loadSlot(0, nullptr, SNV_LEXICON_RELEASE), SNV_OK);
    EXPECT_EQ(channel->regexLexicons[0], nullptr);
    read("dog");
    EXPECT_EQ(paragraphs(), Paragraphs{"dog\n"});
    EXPECT_FALSE(setUsed(0)) << "no record of the paragraph before";
}

// Their expressions read the grapheme table of the library that goes.
TEST_F(TopRegexTest, ClosingTheLanguageLetsTheSlotsGo) {
    // Either value of the flag empties both slots, so each round loads them anew.
    for (uint8_t foreignOnly : {0, 1}) {
        ASSERT_EQ(loadSlot(0, "regex_slot0.lex"), SNV_OK);
        ASSERT_EQ(loadSlot(1, "regex_slot1.lex"), SNV_OK);
        EXPECT_EQ(TopCloseLanguage(*channel, foreignOnly), SNV_OK);
        EXPECT_EQ(channel->regexLexicons[0], nullptr);
        EXPECT_EQ(channel->regexLexicons[1], nullptr);
    }
}

TEST_F(TopRegexTest, ASlotTakesTheRegularExpressionsOfItsFile) {
    // A file without expressions still gives a loaded lexicon that changes nothing, unlike a slot
    // left empty. Release wins over the file name given with it. In every row the lexicon held
    // before is gone, even when the new file is missing or has a syntax error.
    struct Case {
        const char* file;
        uint32_t flags;
        SNVResult result;
        bool loaded;
        const char* paragraph;  // of "cat dog"
    } cases[] = {
        {"regex_slot1.lex", SNV_LEXICON_LOAD, SNV_OK, true, "dog dog\n"},
        {"regex_none.lex", SNV_LEXICON_LOAD, SNV_OK, true, "cat dog\n"},
        {"regex_slot1.lex", SNV_LEXICON_RELEASE, SNV_OK, false, "cat dog\n"},
        {nullptr, SNV_LEXICON_LOAD, SNV_OK, false, "cat dog\n"},
        {"missing.lex", SNV_LEXICON_LOAD, TOP_ERR_LEXICON_FILE, false, "cat dog\n"},
        {"regex_bad.lex", SNV_LEXICON_LOAD, TOP_ERR_LEXICON_SYNTAX, false, "cat dog\n"},
    };
    for (const Case& c : cases) {
        // Each starts from a slot that holds a lexicon: it is let go first.
        ASSERT_EQ(loadSlot(1, "regex_slot1.lex"), SNV_OK);
        EXPECT_EQ(loadSlot(1, c.file, c.flags), c.result) << (c.file ? c.file : "no file");
        EXPECT_EQ(channel->regexLexicons[1] != nullptr, c.loaded) << (c.file ? c.file : "no file");
        read("cat dog");
        EXPECT_EQ(paragraphs(), Paragraphs{c.paragraph}) << (c.file ? c.file : "no file");
    }
    // The slots are 0 and 1; the number is checked even though the file itself could be read.
    EXPECT_EQ(TopSetLexiconSlot(*channel, 2, lexiconPath("regex_slot1.lex").c_str(), SNV_LEXICON_LOAD),
              SNV_ERR_ARGUMENT);
}

}  // namespace

namespace {

// TOP bound to the test language library: its text procedures take over the
// conversions, and a switch to no voice hands them back to the built-in ones.
TEST_F(TopTest, TheLanguagesTextProceduresConvertWhileItIsBound) {
    SNVLibrary library{};
    const std::string folder = testsupport::libDir() + "/test-language";
    ASSERT_EQ(SNVLoadLibrary(&library, nullptr, "testlanguage", folder.c_str(), "TestLanguage", nullptr), SNV_OK);
    SNVLibrary* inForce = &library;
    // The channel takes a pointer to the pointer in force, so both locals must last while the
    // language is bound.
    channel->library = &inForce;
    SNVProcedure tables[2] = {};
    ASSERT_EQ(SNVGetProcedure(&library, SNV_LANG_GRAPHEME_TABLE, &tables[0]), SNV_OK);
    ASSERT_EQ(SNVGetProcedure(&library, SNV_LANG_INITIALIZATION_TABLE, &tables[1]), SNV_OK);
    const SNVGraphemeRow* rows = nullptr;
    const SNVLanguageChannelTable* languageChannels = nullptr;
    // SNVProcedure is a generic pointer type, so each one is cast to its true signature before the
    // call that fetches the table.
    reinterpret_cast<SNVResult (*)(const SNVGraphemeRow**)>(tables[0])(&rows);
    reinterpret_cast<SNVResult (*)(const SNVLanguageChannelTable**)>(tables[1])(&languageChannels);
    SNVVoiceSwitch language;
    language.speaker = "toy";
    language.language = "TestLanguage";
    language.graphemes = rows;
    language.languageChannels = languageChannels;
    ASSERT_EQ(TopSetLanguage(*channel, language), SNV_OK);
    EXPECT_NE(channel->common.languageChannel, nullptr);

    read(
        "a\xE2\x98\x83"
        "b \xC3\x89T\xC3\x89",
        7);
    // The UTF-8 snowman has no byte in the target set and becomes one question mark for its three
    // bytes. The literal is split because "b" would otherwise be read as a further digit of the
    // hex escape.
    EXPECT_EQ(paragraphs(), Paragraphs{"a?b \xC9T\xC9\n"});
    read("\xA4 5", 10);
    EXPECT_EQ(paragraphs(), Paragraphs{"\x80 5\n"});

    // The language is closed and a switch to no voice made before the library is unloaded, as the
    // channel holds procedures and tables that lie in it. Afterwards the speaker is "*", both
    // conversion pointers are null, and text comes out as a semicolon again.
    EXPECT_EQ(TopCloseLanguage(*channel, 0), SNV_OK);
    SNVVoiceSwitch none;
    ASSERT_EQ(TopSetLanguage(*channel, none), SNV_OK);
    SNVUnloadLibrary(&library);
    EXPECT_STREQ(channel->speaker, "*");
    EXPECT_EQ(channel->common.languageChannel, nullptr);
    read(
        "a\xE2\x98\x83"
        "b",
        7);
    EXPECT_EQ(paragraphs(), Paragraphs{";\n"});
    EXPECT_EQ(channel->unicode2Byte, nullptr);
    EXPECT_EQ(channel->textRemapChars, nullptr);
}

}  // namespace
}  // namespace top_process_test
