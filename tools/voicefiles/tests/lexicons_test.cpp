// The Spanish lexicons as the voice writers write them: their text turned
// into the engine's, and both files read by the engine's two lexicon readers
// with the Spanish letters and without a message.
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include "les/lexicon.h"
#include "tables.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"
#include "top/regex_lexicon.h"
#include "voicefiles.h"

namespace {

struct TextCase {
    const char* utf8;
    const char* engine;  // null: refused
};

const TextCase kTextCases[] = {
    {"\"Sra.\" = \"se\xC3\xB1ora\"\n", "\"Sra.\" = \"se\xF1ora\"\n"},
    {"n\xC2\xBA y 1\xC2\xAA, \xC2\xBFs\xC3\xAD?", "n\xBA y 1\xAA, \xBFs\xED?"},
    {"cinco \xE2\x82\xAC", "cinco \x80"},  // the euro sign has a place of its own
    {"", ""},
    {"uno\ndos \xE2\x86\x92 tres\n", nullptr},  // an arrow on the second line
    {"\xF0\x9F\x98\x80", nullptr},
    {"\xC2\x85", nullptr},  // a control character of the upper half
    {"se\xC3", nullptr},    // a sequence cut short
};

TEST(EngineTextTest, TurnsTheSpanishLettersAndRefusesACharacterWithoutAPlace) {
    for (const TextCase& c : kTextCases) {
        std::string text;
        const bool turned = voicefiles::engineText("case", c.utf8, text);
        EXPECT_EQ(turned, c.engine != nullptr) << c.utf8;
        if (c.engine && turned) {
            EXPECT_EQ(text, c.engine) << c.utf8;
        }
    }
}

struct FreePlain {
    void operator()(LesLexiconType* lexicon) const { LesFreeLexicon(lexicon, nullptr); }
};
struct FreeExpressions {
    void operator()(TopRegexLexiconType* lexicon) const { TopFreeRegexLexicon(lexicon); }
};

class WrittenLexiconsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(voicefiles::writeSpanishLexicons(dir_.path())); }

    std::string path(const char* name) const { return dir_.file(name); }

    std::unique_ptr<LesLexiconType, FreePlain> plainEntries(const char* name) {
        LesChannelType channel;
        channel.log = &log_.ctx;
        channel.graphemes = SpanishGraphemes();
        void* lexicon = nullptr;
        EXPECT_EQ(LesLoadLexicon(&lexicon, path(name).c_str(), &channel), SNV_OK) << name << ": " << log_.all();
        return std::unique_ptr<LesLexiconType, FreePlain>(static_cast<LesLexiconType*>(lexicon));
    }

    std::unique_ptr<TopRegexLexiconType, FreeExpressions> expressions(const char* name) {
        TopRegexLexiconType* lexicon = nullptr;
        EXPECT_EQ(TopOpenRegexLexicon(&lexicon, path(name).c_str(), {SpanishGraphemes(), &log_.ctx, nullptr}), SNV_OK)
            << name << ": " << log_.all();
        return std::unique_ptr<TopRegexLexiconType, FreeExpressions>(lexicon);
    }

    const testsupport::TempDir dir_;
    testsupport::LogCapture log_;
};

// A reader's message (a duplicate, a line it cannot parse, an expression it
// cannot compile) would be a message in every session that opens the voice.
TEST_F(WrittenLexiconsTest, BothReadersTakeEveryFileWithoutAMessage) {
    auto abbreviations = plainEntries("SpanishAbbreviations.lex");
    auto numerals = expressions("SpanishNumerals.lex");
    ASSERT_TRUE(abbreviations && numerals);
    EXPECT_GT(abbreviations->heads.size() + abbreviations->simple.size(), 150u);
    EXPECT_GE(numerals->entries.size(), 20u);
    EXPECT_TRUE(plainEntries("SpanishNumerals.lex")) << "its plain part is empty";
    EXPECT_TRUE(expressions("SpanishAbbreviations.lex"));
    EXPECT_EQ(log_.all(), "");
}

// The reader reports a duplicated entry of one word only; an entry of several
// words given twice would leave the second one unread.
TEST_F(WrittenLexiconsTest, NoEntryOfSeveralWordsIsGivenTwice) {
    auto abbreviations = plainEntries("SpanishAbbreviations.lex");
    ASSERT_TRUE(abbreviations);
    std::set<std::string> lefts;
    for (const LesLexiconChain& chain : abbreviations->heads) {
        for (const LesLexiconEntryType& entry : chain.entries)
            EXPECT_TRUE(lefts.insert(entry.left).second) << entry.left;
    }
    EXPECT_GT(lefts.size(), 100u);
}

TEST_F(WrittenLexiconsTest, TheDescriptorLinesNameTheWrittenFilesInTheirSlots) {
    EXPECT_EQ(voicefiles::spanishLexiconLines(),
              "\"Lexicon[0]\" = \"SpanishAbbreviations.lex\"\n"
              "\"Lexicon[1]\" = \"SpanishNumerals.lex\"\n");
    for (const char* name : {"SpanishAbbreviations.lex", "SpanishNumerals.lex"})
        EXPECT_TRUE(std::filesystem::is_regular_file(path(name))) << name;
}

}  // namespace
