/*
 * Checks how a text of word=transcription lines becomes a table of pairs and how a word is then
 * found in it. The fixture writes the bytes to a temporary file, loads it and keeps both the table
 * pointer and the log, so a test states bytes and compares pairs, result codes or messages.
 * Loading and searching share one rule: pairs stay in file order, and the search expects that
 * order to be sorted. A table that the loader made has to be freed before the next load replaces
 * the pointer.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/lexical.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class TranscriptionLoad : public ::testing::Test {
protected:
    ~TranscriptionLoad() override {
        // The stale table is a member of the fixture and no allocation of the loader, so it must
        // not be freed. After a failed load the pointer is null, which the free function accepts.
        if (table != &stale) SNVTranscriptionFree(table);
    }
    // Loads a file of these bytes; table is set to a stale value first, so
    // that a failure shows whether the loader stored null.
    SNVResult load(const std::string& bytes) {
        path = dir.write("words.txt", bytes);
        return loadFile(path);
    }
    // Overwrites the pointer without freeing what it held, so a test that loads in a loop frees
    // the table first.
    SNVResult loadFile(const std::string& name) {
        table = &stale;
        return SNVTranscriptionLoad(&table, name.c_str(), log.log());
    }
    // Needs a non-null table. The pairs come in table order: the "empty sides" case expects "",
    // "x", "", which shows that loading does not sort.
    Pairs pairs() const {
        Pairs all;
        for (uint32_t i = 0; i < table->count; ++i) {
            all.emplace_back(table->pairs[i].word, table->pairs[i].transcription);
        }
        return all;
    }

    testsupport::TempDir dir;
    testsupport::LogCapture log;
    std::string path;
    SNVTranscriptionTable stale{};
    SNVTranscriptionTable* table = &stale;
};

TEST_F(TranscriptionLoad, CutsLinesAtRunsOfLineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        Pairs expected;
    };
    const Case cases[] = {
        {"final LF", "casa=kasa\n", {{"casa", "kasa"}}},
        {"no final line end", "casa=kasa", {{"casa", "kasa"}}},
        {"empty line between pairs", "a=1\n\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        {"CR LF and lone CR", "a=1\r\nb=2\rc=3\r\n\r\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"split at the first '='", "a=b=c\n", {{"a", "b=c"}}},
        {"empty sides", "=\nx=\n=y\n", {{"", ""}, {"x", ""}, {"", "y"}}},
        {"Latin-1 kept", "d\xF3lar=d\xF3lar\n", {{"d\xF3lar", "d\xF3lar"}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(load(c.bytes), SNV_OK) << log.all();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(pairs(), c.expected);
        EXPECT_EQ(std::string(table->name), path);
        // The next pass would lose the pointer, so the table is freed here. Going back to the
        // stale one keeps the destructor from freeing it a second time.
        SNVTranscriptionFree(table);
        table = &stale;
    }
}

TEST_F(TranscriptionLoad, LineWithoutEqualsFailsWithItsNumber) {
    struct Case {
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        {"casa kasa\n", 1},
        {"\ncasa=kasa\n", 1},  // the empty text before the first line end
        {"a=1\nb=2\nxyz\n", 3},
        {"a=1\n\n\nxyz\n", 2},  // a run of line ends is one separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        log.messages.clear();
        EXPECT_EQ(load(c.bytes), SNV_ERR_TRANSCRIPTION_LINE);
        EXPECT_EQ(table, nullptr);
        EXPECT_TRUE(log.saw("Wrong transcription in file " + path + " at line " + std::to_string(c.line) + "\n"))
            << log.all();
    }
}

TEST_F(TranscriptionLoad, MissingAndScrambledFilesAreRefused) {
    log.ctx.levelMask = SNV_LOG_ERROR;  // what arrives is reported as an error
    const std::string missing = dir.file("absent.txt");
    EXPECT_EQ(loadFile(missing), SNV_ERR_TRANSCRIPTION_OPEN);
    EXPECT_EQ(table, nullptr);
    EXPECT_TRUE(log.saw("Error opening file \"" + missing + "\"\n")) << log.all();

    log.messages.clear();
    // The literal is split because a hex escape takes in every hex digit that follows: the "ca" of
    // "casa" would become part of the second \x01.
    EXPECT_EQ(load(std::string("\x01\x01"
                               "casa=kasa\n")),
              SNV_ERR_TRANSCRIPTION_OPEN);
    EXPECT_EQ(table, nullptr);
    const std::string refusal = "SNVTranscriptionLoad: scrambled file \"" + path + "\" cannot be deciphered\n";
    EXPECT_TRUE(log.saw(refusal)) << log.all();

    // One marker byte alone is ordinary text.
    EXPECT_EQ(load(std::string("\x01"
                               "a=1\n")),
              SNV_OK);
    // The single marker byte is kept as the first character of the word.
    EXPECT_EQ(pairs(), (Pairs{{"\x01"
                               "a",
                               "1"}}));
}

TEST_F(TranscriptionLoad, NullNameStoresNull) {
    table = &stale;
    EXPECT_EQ(SNVTranscriptionLoad(&table, nullptr, log.log()), SNV_OK);
    EXPECT_EQ(table, nullptr);
    EXPECT_TRUE(log.messages.empty());
    // A null name is a valid way to ask for no table, while a null place to store the table is an
    // argument error.
    EXPECT_EQ(SNVTranscriptionLoad(nullptr, "x", log.log()), SNV_ERR_ARGUMENT);
}

TEST_F(TranscriptionLoad, FindSearchesTheSortedWords) {
    // Written in ascending byte order, as the search needs. The result is the zero-based position,
    // so "b" on the third line gives 2.
    ASSERT_EQ(load("aa=1\nab=2\nb=3\nba=4\n\xE9=5\n"), SNV_OK);
    struct Case {
        const char* word;
        int32_t expected;
    };
    const Case cases[] = {
        {"aa", 0}, {"ab", 1},   {"b", 2}, {"ba", 3},  {"\xE9", 4},  // bytes above 0x7F sort last
        {"a", -1}, {"abc", -1}, {"", -1}, {"zz", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(SNVTranscriptionFind(c.word, table), c.expected) << c.word;
    EXPECT_EQ(SNVTranscriptionFind(nullptr, table), -1);
}

TEST(TranscriptionFind, NullAndEmptyTablesFindNothing) {
    EXPECT_EQ(SNVTranscriptionFind("casa", nullptr), -1);
    SNVTranscriptionTable empty{};
    EXPECT_EQ(SNVTranscriptionFind("casa", &empty), -1);
    SNVTranscriptionFree(nullptr);
}

}  // namespace
