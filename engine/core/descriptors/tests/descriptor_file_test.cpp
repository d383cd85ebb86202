// Descriptor lines, records and files: the line form, key replacement and the
// FrequencyAndCoding merge, the record's limits, include files.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "core/descriptors/descriptors.h"
#include "core/testing/descriptor_fixture.h"
#include "snv/url.h"

namespace {

// Takes descriptor text through its stages: one line through SNVParseDescriptorLine, one key and
// value through SNVSetDescriptorKey, a whole file through SNVVde2Mem, and a file's lines, includes
// followed, through SNVApplyDescriptorLines. Records are built in memory and held by Record, while
// the file tests write their input into a TempDir of their own. Refusals are checked by return
// code and by the message in a CapturedLog, so a change to a message's wording breaks these tests
// too.
struct LineCase {
    const char* what;
    const char* line;
    bool entry;
    const char* key;
    const char* value;
};

// Blanks may stand before the key but a tab may not, whereas after the equals sign tabs, carriage
// returns and blanks are all passed over. An empty value still makes an entry, an empty key does
// not. What follows the value's closing quote is ignored, so the line with trailing "c" gives b.
const LineCase kLines[] = {
    {"plain entry", "\"Language\" = \"Italian\"\n", true, "Language", "Italian"},
    {"leading blanks", "   \"Language\"=\"Italian\"", true, "Language", "Italian"},
    {"white space after the equals sign", "\"Speed\" =\t\r \"50\"", true, "Speed", "50"},
    {"empty value", "\"Gender\" = \"\"", true, "Gender", ""},
    {"value stops at its quote", "\"a\" = \"b\" trailing \"c\"", true, "a", "b"},
    {"leading tab", "\t\"Language\" = \"Italian\"", false, "", ""},
    {"unquoted value", "\"Language\" = Italian", false, "", ""},
    {"unclosed value", "\"Language\" = \"Italian", false, "", ""},
    {"no equals sign", "\"Language\" \"Italian\"", false, "", ""},
    {"unquoted key", "Language = \"Italian\"", false, "", ""},
    {"empty key", "\"\" = \"x\"", false, "", ""},
};

TEST(DescriptorLine, ParsesOnlyEntryLines) {
    for (const LineCase& c : kLines) {
        std::string key, value;
        EXPECT_EQ(SNVParseDescriptorLine(c.line, &key, &value), c.entry) << c.what;
        // For a refused line only the return value counts; what the two strings then hold is left
        // open.
        if (!c.entry) continue;
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

// Pairs SNVNewDescriptor with SNVFreeDescriptor, so a record is freed even when an ASSERT leaves
// the test early.
struct RecordDeleter {
    void operator()(SNVDescriptorType* r) const { SNVFreeDescriptor(r); }
};
using Record = std::unique_ptr<SNVDescriptorType, RecordDeleter>;

// Turns the null of a missing key into a visible text. This keeps a missing key apart from an
// empty value and keeps null out of the std::string.
std::string valueOf(const Record& r, const char* key) {
    const char* v = SNVDescriptorValue(r.get(), key);
    return v ? v : "<missing>";
}

// Six assignments leave three keys, because key names match in any case. Gender goes from male to
// female. The coding list starts as 16000.l, takes 16000.L as the same item, and from "8000.a,
// 16000.l" gains only 8000.a at its end.
TEST(DescriptorRecord, LaterLinesReplaceButFrequencyAndCodingAccumulates) {
    fixture::CapturedLog log;
    Record r(SNVNewDescriptor("Alpha"));
    const char* lines[][2] = {{"Speaker", "Alpha"},
                              {"Gender", "male"},
                              {"FrequencyAndCoding", "16000.l"},
                              {"gender", "female"},
                              {"FREQUENCYANDCODING", "16000.L"},
                              {"FrequencyAndCoding", "8000.a, 16000.l"}};
    for (auto& kv : lines) ASSERT_EQ(SNVSetDescriptorKey(&log.context, r.get(), kv[0], kv[1]), SNV_OK);
    EXPECT_EQ(r->count, 3u);
    // Replacing later values does not reorder the pairs: the key set first stays at index 0.
    EXPECT_STREQ(r->pairs[0].name, "Speaker");
    EXPECT_EQ(valueOf(r, "GENDER"), "female");
    EXPECT_EQ(valueOf(r, "FrequencyAndCoding"), "16000.l,8000.a");
}

TEST(DescriptorRecord, RefusesKeysBeyondItsLimits) {
    fixture::CapturedLog log;
    Record r(SNVNewDescriptor("Alpha"));
    EXPECT_EQ(SNVSetDescriptorKey(&log.context, r.get(), std::string(79, 'k').c_str(), "v"), SNV_OK);
    // One character over the limit. The refused key must not use up a place, or the loop below
    // would reach the limit one key early.
    EXPECT_EQ(SNVSetDescriptorKey(&log.context, r.get(), std::string(80, 'k').c_str(), "v"), SNV_ERR_REFUSED);
    EXPECT_TRUE(log.holds("Key longer than 79 characters in descriptor Alpha"));
    // The key of 79 characters already holds one place, so Key1 to Key199 bring the record to
    // exactly 200.
    for (int i = 1; i < 200; ++i)
        ASSERT_EQ(SNVSetDescriptorKey(&log.context, r.get(), ("Key" + std::to_string(i)).c_str(), "v"), SNV_OK);
    EXPECT_EQ(SNVSetDescriptorKey(&log.context, r.get(), "OneTooMany", "v"), SNV_ERR_REFUSED);
    EXPECT_TRUE(log.holds("Too many keys in descriptor Alpha (at most 200)"));
    // A key already there still takes a new value.
    EXPECT_EQ(SNVSetDescriptorKey(&log.context, r.get(), "Key7", "changed"), SNV_OK);
    EXPECT_EQ(r->count, 200u);
    EXPECT_EQ(valueOf(r, "Key7"), "changed");
    EXPECT_EQ(valueOf(r, "OneTooMany"), "<missing>");
}

// Spanish.vde does not exist, so the same base name is tried with .lde. Of the four lines there,
// the comment, the empty one and the one of blanks are dropped; the line kept still has its
// newline.
TEST(DescriptorFile, FallsBackToTheLanguageFileAndSkipsComments) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    dir.write("Spanish.lde", "; comment\n\n   \n\"Language\" = \"Spanish\"\n");
    std::vector<std::string> lines;
    ASSERT_EQ(SNVVde2Mem(&log.context, dir.file("Spanish.vde").c_str(), &lines), SNV_OK);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\"Language\" = \"Spanish\"\n");

    // With neither form present, both full paths appear in the log, each in a message of its own.
    EXPECT_EQ(SNVVde2Mem(&log.context, dir.file("Nobody.vde").c_str(), &lines), SNV_ERR_NO_DESCRIPTOR);
    EXPECT_TRUE(log.holds("Unable to open descriptor file \"" + dir.file("Nobody.vde") + "\".\n"));
    EXPECT_TRUE(log.holds("Unable to open descriptor file \"" + dir.file("Nobody.lde") + "\".\n"));
}

TEST(DescriptorFile, RefusesMoreThanOneHundredLines) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    std::string text;
    // Key0 to Key99 make exactly 100 lines, the most that is accepted; Over.vde adds the one that
    // tips it.
    for (int i = 0; i < 100; ++i) text += "\"Key" + std::to_string(i) + "\" = \"v\"\n";
    dir.write("Full.vde", text);
    dir.write("Over.vde", text + "\"Key100\" = \"v\"\n");
    std::vector<std::string> lines;
    EXPECT_EQ(SNVVde2Mem(&log.context, dir.file("Full.vde").c_str(), &lines), SNV_OK);
    EXPECT_EQ(lines.size(), 100u);
    EXPECT_EQ(SNVVde2Mem(&log.context, dir.file("Over.vde").c_str(), &lines), SNV_ERR_REFUSED);
    // The vector still held the 100 lines of Full.vde before this call, so a refusal must empty it
    // rather than leave old or partial lines.
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(log.holds("Too many lines in vde file\n"));
}

// A descriptor named by a session or an include line may be any path: what
// is no regular file is refused, saying what it is, and blank lines count
// towards the line bound, so that no descriptor is read for ever.
TEST(DescriptorFile, ASpecialFileIsRefusedAndBlankLinesAreBounded) {
    testsupport::TempDir dir;
    std::vector<std::string> lines;
    for (const testsupport::SpecialFile& c : testsupport::specialFiles(dir, "Pipe.vde")) {
        // A new log for each file, so that a message from an earlier one cannot satisfy this
        // check.
        fixture::CapturedLog log;
        EXPECT_EQ(SNVVde2Mem(&log.context, c.path.c_str(), &lines), SNV_ERR_NO_DESCRIPTOR) << c.path;
        EXPECT_TRUE(log.holds("\"" + c.path + "\" is " + c.kind + ", not a regular file: it is not read\n")) << c.path;
    }
    fixture::CapturedLog log;
    // The single key is far below the limit of 100 entries; it is the newlines before it that use
    // up the bound.
    dir.write("Blank.vde", std::string(SNV_TEXT_FILE_MAX_LINES, '\n') + "\"Key\" = \"v\"\n");
    EXPECT_EQ(SNVVde2Mem(&log.context, dir.file("Blank.vde").c_str(), &lines), SNV_ERR_REFUSED);
    EXPECT_TRUE(log.holds("Too many lines in vde file\n"));
}

// Two physical lines must give two entries. The 1100 x's push "Hidden" = "yes" far along the first
// line, where a reader that took the remainder for a new line would find text that parses as an
// entry.
TEST(DescriptorFile, TheTailOfAnOverlongLineIsNoLineOfItsOwn) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    dir.write("Long.vde", "\"Notes\" = \"" + std::string(1100, 'x') + "\"Hidden\" = \"yes\"\n\"Kept\" = \"1\"\n");
    std::vector<std::string> lines;
    ASSERT_EQ(SNVVde2Mem(&log.context, dir.file("Long.vde").c_str(), &lines), SNV_OK);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "\"Kept\" = \"1\"\n");
}

// Applies a descriptor file as the loader does, with the descriptor's
// directory given.
Record apply(const testsupport::TempDir& dir, fixture::CapturedLog& log, const std::string& file,
             const std::string& directory) {
    Record r(SNVNewDescriptor("Test"));
    std::vector<std::string> lines;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a Record.
    EXPECT_EQ(SNVVde2Mem(&log.context, dir.file(file).c_str(), &lines), SNV_OK);
    // The first argument is the directory for include names that begin with a star, the last one
    // the directory for all others.
    EXPECT_TRUE(SNVApplyDescriptorLines(dir.path().c_str(), &log.context, r.get(), lines, directory.c_str()));
    return r;
}

// Includes take effect where they stand, so later lines win: Gender goes from male to female, and
// From goes from datapath to subdirectory because local.inc comes second. FrequencyAndCoding is
// merged instead. GDEINCLUDE works as include does.
TEST(DescriptorIncludes, StarNamesDataPathOtherNamesTheDescriptorsDirectory) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    dir.write("shared.inc", "\"From\" = \"datapath\"\n\"Gender\" = \"female\"\n\"FrequencyAndCoding\" = \"8000.a\"\n");
    dir.write("sub/local.inc", "\"From\" = \"subdirectory\"\n\"Library\" = \"lib\"\n");
    dir.write("sub/Test.vde",
              "\"Gender\" = \"male\"\n"
              "\"FrequencyAndCoding\" = \"16000.l\"\n"
              "\"include\" = \"*shared.inc\"\n"
              "\"GDEINCLUDE\" = \"local.inc\"\n"
              "\"include\" = \"missing.inc\"\n");
    Record r = apply(dir, log, "sub/Test.vde", dir.file("sub"));
    EXPECT_EQ(valueOf(r, "Gender"), "female");
    EXPECT_EQ(valueOf(r, "From"), "subdirectory");
    EXPECT_EQ(valueOf(r, "Library"), "lib");
    EXPECT_EQ(valueOf(r, "FrequencyAndCoding"), "16000.l,8000.a");
    // Include lines are carried out and not stored as keys.
    EXPECT_EQ(valueOf(r, "include"), "<missing>");
    // A missing include is only logged; apply() still expects success.
    EXPECT_TRUE(log.holds("missing.inc"));
}

// The refusal covers just the nested include line: Test.vde goes on after it, which the key After
// shows.
TEST(DescriptorIncludes, AFileThatIncludesItselfIsReadOnce) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    dir.write("loop.inc", "\"Count\" = \"x\"\n\"include\" = \"loop.inc\"\n\"include\" = \"loop.inc\"\n");
    dir.write("Test.vde", "\"include\" = \"loop.inc\"\n\"After\" = \"yes\"\n");
    Record r = apply(dir, log, "Test.vde", dir.path());
    EXPECT_EQ(valueOf(r, "After"), "yes");
    EXPECT_TRUE(log.holds("Include file \"" + dir.file("loop.inc") + "\" not read: it includes itself"));
}

TEST(DescriptorIncludes, StopAfterSixteenLevels) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    // Files exist up to level 18, so the missing Level17 comes from the limit and not from a
    // missing file. Test.vde itself is not counted: level1.inc is the first level.
    for (int i = 1; i <= 18; ++i) {
        std::string n = std::to_string(i), next = std::to_string(i + 1);
        dir.write("level" + n + ".inc", "\"Level" + n + "\" = \"yes\"\n\"include\" = \"level" + next + ".inc\"\n");
    }
    dir.write("Test.vde", "\"include\" = \"level1.inc\"\n");
    Record r = apply(dir, log, "Test.vde", dir.path());
    EXPECT_EQ(valueOf(r, "Level16"), "yes");
    EXPECT_EQ(valueOf(r, "Level17"), "<missing>");
    EXPECT_TRUE(log.holds("Include file \"" + dir.file("level17.inc") + "\" not read: more than 16 include levels"));
}

}  // namespace
