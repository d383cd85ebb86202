// SIG's input read from a file: unit blocks as CAT's tap writes them.
#include "sig/unit_reader.h"
#include <gtest/gtest.h>
#include <string>
#include "testsupport/tempdir.h"

namespace {

// Gives the reader a channel with no session behind it: a log for its messages and a string space
// of 256 bytes, small enough for one long text to overflow.
class UnitReaderTest : public testing::Test {
protected:
    void SetUp() override {
        SNVLogInit(&log);
        log.target[0] = 0;
        ch.log = &log;
        ch.strings = SNVSpaceAlloc(256);
    }
    void TearDown() override {
        if (file) std::fclose(file);
        SNVSpaceFree(ch.strings);
    }
    // Writes the text to the file afresh and reads its first unit. end starts at 0 so that a 1 can
    // only come from the call, and meanPitch gets a value that the reader must leave alone.
    SNVResult read(const std::string& text) {
        if (file) std::fclose(file);
        file = std::fopen(dir.write("units.txt", text).c_str(), "r");
        end = 0;
        unit.meanPitch = 77;
        return SNVReadCatUnit(file, &unit, ch, &end);
    }

    testsupport::TempDir dir;
    SNVLogContext log{};
    SigChannelType ch;
    CatUnitType unit{};
    FILE* file = nullptr;
    uint8_t end = 0;
};

TEST_F(UnitReaderTest, ABlockAsTheTapWritesItReadsBack) {
    ASSERT_EQ(read("; a comment\nBEGIN\nPRELOADED = fixone\nALGO = SEQUENS\nFONEMA = a\nIPACODE = -5\n"
                   "ESCAPE = \\t+\nCONFINI = 0.000010 0.010010\nDURATA = 50\nF0 = 126 115\n"
                   "GUADAGNO = 0.5 2\nTIPOVOC = u\nNMARKERS = 1\nEND\n\n"),
              SNV_OK);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(unit.kind, 1);
    EXPECT_STREQ(unit.name, "fixone");
    EXPECT_EQ(unit.algorithm, CAT_SEQUENS);
    EXPECT_EQ(unit.phoneme, FON_CODE_UNKNOWN) << "FONEMA is not read";
    EXPECT_EQ(static_cast<int32_t>(unit.ipa), -5);
    EXPECT_STREQ(unit.tags, "\\t+");
    // Borders count steps of 10 microseconds: 0.000010 s is 1 and 0.010010 s is 1001.
    EXPECT_EQ(unit.start, 1u);
    EXPECT_EQ(unit.end, 1001u);
    EXPECT_EQ(unit.duration, 50u);
    EXPECT_EQ(unit.startPitch, 126u);
    EXPECT_EQ(unit.endPitch, 115u);
    // A gain of 1 is 13107, so 0.5 gives 6553.5, cut to 6553, and 2 gives 26214.
    EXPECT_EQ(unit.startGain, 6553u);
    EXPECT_EQ(unit.endGain, 26214u);
    EXPECT_EQ(unit.voicing, 'u');
    EXPECT_EQ(unit.pitchMarks, 0) << "NMARKERS is not read";
    EXPECT_EQ(unit.meanPitch, 77u) << "left as it was";
}

// The first three blocks have no END line: the file's end closes them just as well. Algorithm
// names are matched with their case, so "sequens" leaves CAT_CONCATENAZIONE in place, while the
// CONFINI line after it still counts: 1 s is 100000.
TEST_F(UnitReaderTest, MissingKeysKeepTheirDefaults) {
    const struct {
        const char* what;
        const char* block;
        uint8_t algorithm;
        uint32_t end;
        char voicing;
    } cases[] = {
        {"CONCATENAZIONE", "BEGIN\nFILE = x.bin\nALGO = CONCATENAZIONE\nFONEMA = a\n", CAT_CONCATENAZIONE, 0xFFFFFFFFu,
         0},
        {"only a start", "BEGIN\nFILE = x.bin\nCONFINI = 0.5\nALGO = COPIA\n", CAT_COPIA, 0xFFFFFFFFu, 0},
        {"an unknown algorithm", "BEGIN\nFILE = x.bin\nALGO = sequens\nCONFINI = 0 1\n", CAT_CONCATENAZIONE, 100000, 0},
        {"a voicing of no kind", "BEGIN\nFILE = x.bin\nTIPOVOC = v\nALGO = SCALING\nEND\n", CAT_SCALING, 0xFFFFFFFFu,
         0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(read(c.block), SNV_OK) << c.what;
        EXPECT_EQ(unit.kind, 2) << c.what;
        EXPECT_EQ(unit.algorithm, c.algorithm) << c.what;
        EXPECT_EQ(unit.end, c.end) << c.what;
        EXPECT_EQ(unit.voicing, c.voicing) << c.what;
        EXPECT_EQ(unit.startPitch, 100u) << c.what;
        EXPECT_EQ(unit.startGain, 13107u) << c.what;
        EXPECT_EQ(unit.tags, nullptr) << c.what;
    }
}

TEST_F(UnitReaderTest, UnitsAreReadOneAtATimeUntilNoneIsLeft) {
    // Opened here and not by read(), which would rewrite the file and start again at its first
    // block on each call.
    file = std::fopen(dir.write("units.txt", "BEGIN\nFILE = a\nEND\nBEGIN\nPRELOADED = b\nEND\n").c_str(), "r");
    const char* expected[] = {"a", "b"};
    for (const char* name : expected) {
        ASSERT_EQ(SNVReadCatUnit(file, &unit, ch, &end), SNV_OK);
        EXPECT_EQ(end, 0);
        EXPECT_STREQ(unit.name, name);
    }
    // Running out of units is no error: the result is SNV_OK and end tells it.
    EXPECT_EQ(SNVReadCatUnit(file, &unit, ch, &end), SNV_OK);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(read("FILE = a\n"), SNV_OK) << "no BEGIN line";
    EXPECT_EQ(end, 1);
}

// CAT's tap writes no block for the end of a phrase: the file's end is
// one, so that SIG hands over the samples it still holds before the input
// ends.
TEST_F(UnitReaderTest, TheFilesEndEndsThePhraseBeforeItEndsTheInput) {
    file = std::fopen(dir.write("units.txt", "BEGIN\nFILE = a\nEND\n").c_str(), "r");
    ASSERT_EQ(SNVReadCatUnit(file, &unit, ch, &end), SNV_OK);
    ch.outputLength = 300;  // what SIG made of the unit
    ASSERT_EQ(SNVReadCatUnit(file, &unit, ch, &end), SNV_OK);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(unit.kind, 0) << "the end of the phrase";
    ch.hasOutput = 1;  // SIG handed all of it over
    ch.output.length = 300;
    ASSERT_EQ(SNVReadCatUnit(file, &unit, ch, &end), SNV_OK);
    EXPECT_EQ(end, 1);
    // 200 of 300 samples handed over leaves 100, so the file's end gives a phrase end once more
    // instead of ending the input.
    ch.output.length = 200;  // a tail stayed behind
    ASSERT_EQ(SNVReadCatUnit(file, &unit, ch, &end), SNV_OK);
    EXPECT_EQ(end, 0);
}

TEST_F(UnitReaderTest, UnsortedBordersAndOverlongTextsStopTheInput) {
    EXPECT_EQ(read("BEGIN\nALGO = SEQUENS\nCONFINI = 2 1\nFILE = x\nEND\n"), SNV_ERR_SIG_BORDERS);
    EXPECT_STREQ(log.lastError, "Unsorted borders (line 3)\n");
    EXPECT_EQ(end, 1);
    EXPECT_EQ(unit.algorithm, CAT_CONCATENAZIONE);
    // 400 characters cannot fit in the 256 bytes of the string space.
    EXPECT_EQ(read("BEGIN\nFILE = " + std::string(400, 'n') + "\nEND\n"), SNV_ERR_SIG_STRINGS);
    EXPECT_STREQ(log.lastError, "Strings buffer overflow\n");
    EXPECT_EQ(end, 1);
}

}  // namespace
