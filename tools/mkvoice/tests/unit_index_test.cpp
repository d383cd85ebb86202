// The unit indexes of the test voices: names their dialect's table knows, a
// unit for every phoneme the dialect uses, demiphones that follow on from
// each other except at the one gap, and positions inside the samples.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include "dialects.h"
#include "snv/textconv.h"
#include "tables.h"
#include "voice_files.h"

using voicetest::Index;
using voicetest::IndexHalf;
using voicetest::IndexUnit;

namespace {

const TabellaFonemi* castilian() { return SpanishDialectPhonemes(SPANISH_CASTILIAN); }

struct IndexCase {
    const char* database;
    bool counted;   // an N line, P lines and D lines; else the compact form
    bool ownFiles;  // units in files of their own (F lines)
    int gaps;
    SpanishDialect dialect = SPANISH_CASTILIAN;  // whose table names the phonemes
};

const IndexCase kIndexes[] = {
    {"fixone", true, false, 0},
    {"fixtwo", false, false, 1},
    {"fixfile", true, true, 0},
    {"Lucia", true, false, 0},
    {"Jorge", true, false, 0, SPANISH_MEXICAN},
};

// Samples at 16000 Hz of the unit's sample data.
size_t samplesOf(const IndexCase& c, const IndexUnit& unit) {
    const std::string name = c.ownFiles ? unit.file : std::string(c.database) + "16li.bin";
    return voicetest::readVoiceFile(name).size() / 2;
}

TEST(UnitIndexTest, EveryIndexIsWellFormed) {
    for (const IndexCase& c : kIndexes) {
        SCOPED_TRACE(c.database);
        const std::string text = voicetest::readVoiceFile(std::string(c.database) + ".sde");
        ASSERT_FALSE(text.empty());
        EXPECT_LT(static_cast<unsigned char>(text[0]), 0x80) << "a first byte of 0x80 or more reads as scrambled";
        const Index index = voicetest::readIndex(text);
        EXPECT_EQ(index.version.substr(0, 2), "6.");
        EXPECT_TRUE(index.errors.empty()) << index.errors.front();
        EXPECT_EQ(index.counted, c.counted);
        uint32_t phonemes = 0;
        for (const IndexUnit& unit : index.units) {
            SCOPED_TRACE(unit.names.front());
            phonemes += static_cast<uint32_t>(unit.names.size());
            EXPECT_EQ(unit.halves.size(), 2 * unit.names.size());
            EXPECT_EQ(!unit.file.empty(), c.ownFiles);
            for (const std::string& name : unit.names)
                EXPECT_NE(SNVPhonemeCode(SpanishDialectPhonemes(c.dialect), name.c_str()), FON_CODE_UNKNOWN) << name;
            EXPECT_EQ(unit.labels.size(), c.counted ? unit.names.size() : 0);
        }
        if (c.counted) {
            EXPECT_EQ(index.unitCount, index.units.size());
            EXPECT_EQ(index.phonemeCount, phonemes);
        }
    }
}

// Each demiphone is the next half and starts where the one before ended;
// a unit with a file of its own starts at 0, the others where the previous
// unit ended, in one sample file that holds them all.
TEST(UnitIndexTest, DemiphonesFollowOnExceptAtTheOneGapAndLieInsideTheSamples) {
    for (const IndexCase& c : kIndexes) {
        SCOPED_TRACE(c.database);
        const Index index = voicetest::readVoiceIndex(c.database);
        int gaps = 0;
        uint32_t end = 0;
        for (const IndexUnit& unit : index.units) {
            SCOPED_TRACE(unit.names.front());
            if (c.ownFiles) end = 0;
            for (size_t h = 0; h < unit.halves.size(); ++h) {
                const IndexHalf& half = unit.halves[h];
                EXPECT_EQ(half.phoneme, h / 2);
                EXPECT_EQ(half.right, h % 2 == 1);
                EXPECT_GT(half.duration, 0u);
                EXPECT_EQ(half.duration % 100, 0u) << "whole milliseconds fall on samples at every rate";
                EXPECT_LT(half.pitch, 1024u) << "a pitch of 1024 or more runs into the duration bits";
                if (half.start != end) {
                    ++gaps;
                    EXPECT_TRUE(half.startGiven);
                    EXPECT_TRUE(half.right) << "the gap lies inside a phoneme";
                }
                end = half.start + half.duration;
            }
            EXPECT_LE(static_cast<size_t>(end) * 16 / 100, samplesOf(c, unit));
        }
        EXPECT_EQ(gaps, c.gaps);
    }
}

TEST(UnitIndexTest, TheMainAndDialectDatabasesHaveAUnitForEveryPhonemeOfTheirDialect) {
    for (const IndexCase& c : kIndexes) {
        if (!c.counted || c.ownFiles) continue;
        SCOPED_TRACE(c.database);
        const Index index = voicetest::readVoiceIndex(c.database);
        std::set<std::string> single;
        std::multiset<char> phraseClasses;
        for (const IndexUnit& unit : index.units) {
            if (unit.names.size() == 1) single.insert(unit.names[0]);
            if (unit.names == std::vector<std::string>{"#", "`o", "l", "a", "@"})
                phraseClasses.insert(unit.classLetter);
        }
        const TabellaFonemi* table = SpanishDialectPhonemes(c.dialect);
        for (uint32_t code = FON_CODE_PAUSE; code < table->count; ++code) {
            const FonPhonemeInfoType& row = table->rows[code];
            if (row.features || code < FON_CODE_FIRST_PHONEME) {
                EXPECT_TRUE(single.count(row.name)) << row.name;
            }
        }
        EXPECT_EQ(phraseClasses, (std::multiset<char>{'D', 'i'}));
    }
}

// The compact form writes a start where a demiphone does not follow on, and
// marks word ends; its units include one voiced unit whose pitch is not
// given and one whose samples are silence.
TEST(UnitIndexTest, TheSecondDatabaseHasTheCasesTheEngineMustMeet) {
    const Index index = voicetest::readVoiceIndex("fixtwo");
    const std::vector<int16_t> samples = voicetest::linearSamples(voicetest::readVoiceFile("fixtwo16li.bin"));
    int given = 0, followed = 0, wordEnds = 0;
    bool unknownPitch = false, silence = false;
    for (const IndexUnit& unit : index.units) {
        wordEnds += static_cast<int>(std::count(unit.wordEnds.begin(), unit.wordEnds.end(), true));
        for (const IndexHalf& half : unit.halves) (half.startGiven ? given : followed)++;
        const FonFeatureMask features = castilian()->rows[SNVPhonemeCode(castilian(), unit.names[0].c_str())].features;
        if (unit.names.size() != 1 || !(features & FON_FEAT_VOWEL)) continue;
        const IndexHalf& first = unit.halves.front();
        const IndexHalf& last = unit.halves.back();
        unknownPitch |= first.pitch == 0;
        const auto from = samples.begin() + first.start * 16 / 100;
        const auto to = samples.begin() + (last.start + last.duration) * 16 / 100;
        silence |= first.pitch != 0 && std::all_of(from, to, [](int16_t s) { return s == 0; });
    }
    EXPECT_GT(given, 0);
    EXPECT_GT(followed, 0);
    EXPECT_GT(wordEnds, 1);
    EXPECT_TRUE(unknownPitch);
    EXPECT_TRUE(silence);
}

// Two units at position 0 in different files with different pitches (the
// first units of the two main databases, and of the unit files), and two
// units that share one file.
TEST(UnitIndexTest, UnitsAtPositionZeroDifferInPeriod) {
    const Index one = voicetest::readVoiceIndex("fixone");
    const Index two = voicetest::readVoiceIndex("fixtwo");
    EXPECT_EQ(one.units[0].halves[0].start, 0u);
    EXPECT_EQ(two.units[0].halves[0].start, 0u);
    EXPECT_NE(one.units[0].halves[0].pitch, two.units[0].halves[0].pitch);
    EXPECT_NE(one.units[0].halves[0].pitch, 0u);
    EXPECT_NE(two.units[0].halves[0].pitch, 0u);

    const Index files = voicetest::readVoiceIndex("fixfile");
    ASSERT_GE(files.units.size(), 2u);
    EXPECT_NE(files.units[0].file, files.units[1].file);
    EXPECT_NE(files.units[0].halves[0].pitch, files.units[1].halves[0].pitch);
    std::multiset<std::string> names;
    for (const IndexUnit& unit : files.units) names.insert(unit.file);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& f) { return names.count(f) == 2; }));
}

}  // namespace
