// CAT's input read from phoneme lines.
#include "cat/fon_reader.h"
#include <cstdio>
#include <gtest/gtest.h>
#include "cat_fixture.h"
#include "testsupport/tempdir.h"

namespace {

// Each read writes the text to a temporary file and parses it into the same phrase and channel, so
// the channel's log and string space carry over between reads within a test.
class FonReaderTest : public testing::Test {
protected:
    SNVResult read(const std::string& text) {
        FILE* file = std::fopen(dir.write("in.fon", text).c_str(), "r");
        const SNVResult r = SNVReadFonPhonemes(file, phrase.get(), c.ch, &end);
        std::fclose(file);
        return r;
    }
    testsupport::TempDir dir;
    cattest::Channel c;
    cattest::Phrase phrase{{}};
    // Neither 0 nor 1, so a reader that leaves the flag unset is noticed.
    uint8_t end = 9;
};

// Blank lines take no place in the phrase: o and l land in records 0 and 1. The last line has no
// line feed after its a, which is why record 2 holds the unknown code.
TEST_F(FonReaderTest, FieldsReadBackAsWrittenAndMissingOnesTakeTheirDefaults) {
    ASSERT_EQ(read("o\t  80\t 120\t13000\tI S\t\\Cc\n\n   \nl\na"), SNV_OK);
    EXPECT_EQ(end, 0);
    const FonPhonemeType* p = phrase.get()->phonemes;
    EXPECT_EQ(p[0].code, cattest::code("o"));
    EXPECT_EQ(p[0].duration, 80);
    EXPECT_EQ(p[0].pitch, 120);
    EXPECT_EQ(p[0].volume, 13000);
    EXPECT_EQ(p[0].label, FON_LABEL_S);
    EXPECT_STREQ(p[0].tags, "\\Cc");
    EXPECT_EQ(phrase.get()->modality, 'I');
    EXPECT_EQ(p[1].code, cattest::code("l"));
    EXPECT_EQ(p[1].duration, 100);
    EXPECT_EQ(p[1].pitch, 100);
    EXPECT_EQ(p[1].volume, 13107);
    EXPECT_EQ(p[1].label, FON_LABEL_NONE);
    EXPECT_EQ(p[1].tags, nullptr);
    EXPECT_EQ(p[2].code, FON_CODE_UNKNOWN) << "a name without white space after it is not taken";
    EXPECT_EQ(p[3].code, FON_CODE_END);
    EXPECT_EQ(p[3].pitch, 100);
    EXPECT_EQ(p[3].label, FON_LABEL_NONE);
}

TEST_F(FonReaderTest, AnEmptyFileEndsTheInput) {
    ASSERT_EQ(read("\n  \n"), SNV_OK);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(phrase.get()->phonemes[0].code, FON_CODE_END);
    EXPECT_EQ(phrase.get()->modality, 'D');
}

// A line that names no phoneme of the voice is reported, once a phrase:
// a file of another kind is not read as silence without a word.
TEST_F(FonReaderTest, ALineThatNamesNoPhonemeIsReportedOnce) {
    // The first text has two unknown lines but expects one report, which quotes the first of them.
    struct Case {
        const char* text;
        const char* reported;  // null: nothing
    } cases[] = {
        {"root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/bin/sh\n", "\"root:x:0:0:root:/root:/bin/bash\""},
        {"o 80 120 13000 D S\nzz 10 100 13107 D U\n", "\"zz\""},
        {"o 80 120 13000 D S\nl 90 110 13107 D U\n", nullptr},
    };
    for (const Case& k : cases) {
        // The cases share one channel, so messages of the case before would be counted again.
        c.log.messages.clear();
        ASSERT_EQ(read(k.text), SNV_OK) << k.text;
        size_t reports = 0;
        // rfind from position 0 tests for the prefix alone, and each match adds 1.
        for (const std::string& m : c.log.messages) reports += m.rfind("Unknown phoneme ", 0) == 0;
        EXPECT_EQ(reports, k.reported ? 1u : 0u) << k.text;
        if (k.reported) {
            EXPECT_TRUE(c.log.sawPart(k.reported)) << k.text;
        }
    }
}

TEST_F(FonReaderTest, TagsThatDoNotFitStopTheReadingWithAWarning) {
    // The space was allocated with 2048, so 2030 characters leave at most 18: room for the 3 of
    // the first tag, not for the 29 of the second.
    ASSERT_TRUE(SNVSpaceAdd(std::string(2030, 'x').c_str(), c.strings));
    EXPECT_EQ(read("a 1 1 1 D U \\Cc\na 1 1 1 D U \\Pp=longer-than-the-room-left\na\n"), SNV_WARN_CAT_TAGS_FULL);
    EXPECT_EQ(phrase.get()->phonemes[0].code, cattest::code("a"));
    EXPECT_STREQ(phrase.get()->phonemes[0].tags, "\\Cc");
    // The phoneme whose tags did not fit is dropped with them, and the phrase ends in its place.
    EXPECT_EQ(phrase.get()->phonemes[1].code, FON_CODE_END);
}

}  // namespace
