// Reading ".sde" unit indexes: the record a well-formed index gives, in its
// full and compact forms, with and without its count line; the faults that
// end a read, and the line faults that are only reported.
#include "cat/unit_index.h"
#include <gtest/gtest.h>
#include "cat_fixture.h"
#include "phonetics/prosodic_labels.h"
#include "testsupport/tempdir.h"

namespace {

using cattest::code;

// A fixture that turns an index given as text into a file and reads it with the test phoneme
// table, the default labelling and a log whose messages the tests look through.
class UnitIndexTest : public testing::Test {
protected:
    SNVResult read(const std::string& text, cat::UnitDatabasePtr* db) {
        // Kept in the fixture because the messages name the file: the tests put this path into the
        // text they expect, and so can do that only after the read.
        path = dir.write("index.sde", text);
        return cat::readUnitIndex(db, path.c_str(), {&cattest::kTable, FonDefaultCalcProsLab, &log.ctx});
    }
    testsupport::TempDir dir;
    cattest::Log log;
    std::string path;
};

// Three units, "a l", "s" and "o", with four phonemes, which is what "N 3,4" counts. A D line
// gives the phoneme's place in its unit, the half (S or D), start, end and pitch. The units differ
// on purpose: P comes before S in the first and after it in the second, while the third has
// neither and gives only one half of its phoneme.
const std::string kCounted =
    "VERSION=6.5\n"
    "N 3,4\n"
    "F one.raw\n"
    "U a l\n"
    "P S Y\n"
    "S I\n"
    "D 0,S,100,200,110\n"
    "D 0,D,,300,120\n"
    "D 1,S,300,400,130\n"
    "D 1,D,,500,140\n"
    "; a comment\n"
    "U s\n"
    "S D\n"
    "P U\n"
    "D 0,S,500,600,0\n"
    "D 0,D,,700,0\n"
    "F two.raw\n"
    "U o\n"
    "D 0,S,0,100,90\n";

// Compares everything a read fills in.
void expectSameRecord(const dbunita& a, const dbunita& b) {
    // The counts bound the loops below, so a difference has to end the comparison here, before one
    // record is read past its end.
    ASSERT_EQ(a.unitCount, b.unitCount);
    ASSERT_EQ(a.phonemeTotal, b.phonemeTotal);
    for (uint32_t u = 0; u < a.unitCount; ++u) {
        EXPECT_EQ(a.units[u].firstPhoneme, b.units[u].firstPhoneme);
        EXPECT_EQ(a.units[u].phonemeCount, b.units[u].phonemeCount);
        EXPECT_EQ(a.units[u].classLetter, b.units[u].classLetter);
        // An index without F lines may have no name table at all; that counts as empty names.
        EXPECT_STREQ(a.unitNames ? a.unitNames[u] : "", b.unitNames ? b.unitNames[u] : "");
    }
    for (uint32_t p = 0; p < a.phonemeTotal; ++p) {
        EXPECT_EQ(a.phonemes[p].code, b.phonemes[p].code) << p;
        EXPECT_EQ(a.phonemes[p].label, b.phonemes[p].label) << p;
    }
    // One step past the last half on purpose: there are two records for each phoneme and one more
    // after them.
    for (uint32_t d = 0; d <= 2 * a.phonemeTotal; ++d) {
        EXPECT_EQ(a.demiphones[d].start, b.demiphones[d].start) << d;
        EXPECT_EQ(a.demiphones[d].durationPitch, b.demiphones[d].durationPitch) << d;
    }
    ASSERT_EQ(a.codeCount, b.codeCount);
    // Only the lengths of the lists are compared, not their entries.
    for (uint32_t c = 0; c < a.codeCount; ++c) ASSERT_EQ(a.candidates[c].count, b.candidates[c].count) << c;
}

TEST_F(UnitIndexTest, AFullIndexGivesUnitsPhonemesLabelsDemiphonesAndCandidates) {
    cat::UnitDatabasePtr db;
    ASSERT_EQ(read(kCounted, &db), SNV_OK) << log.all();
    EXPECT_EQ(db->unitCount, 3u);
    EXPECT_EQ(db->units[0].classLetter, 'I');
    EXPECT_EQ(db->units[1].classLetter, 'D');
    // The units before it hold two phonemes and one, so its first is number 3 in the whole index.
    EXPECT_EQ(db->units[2].firstPhoneme, 3u);
    EXPECT_EQ(db->phonemes[1].code, code("l"));
    EXPECT_EQ(db->phonemes[1].label, FON_LABEL_Y);
    EXPECT_EQ(db->phonemes[3].label, FON_LABEL_V) << "no P line: labelled as a phrase of one phoneme";
    EXPECT_STREQ(db->unitNames[0], "one.raw");
    // Compares the pointers, not the texts: the second unit has no F line of its own and goes on
    // with the name in force.
    EXPECT_EQ(db->unitNames[1], db->unitNames[0]) << "units of one file share its name";
    EXPECT_STREQ(db->unitNames[2], "two.raw");
    // The halves of phoneme p are at 2p and 2p + 1, so this is the right half of a. Its line has
    // no start, so it takes 200, the end of the left half, and lasts 300 - 200 = 100.
    EXPECT_EQ(db->demiphones[1].start, 200u) << "an empty start follows on";
    EXPECT_EQ(CatDemiphoneDuration(db->demiphones[1]), 100u);
    EXPECT_EQ(CatDemiphonePitch(db->demiphones[3]), 140u);
    EXPECT_EQ(db->demiphones[2 * 4].start, 0u) << "the record after the last phoneme";
    // Number 7 is the right half of phoneme 3, the o, for which the index has only an S line.
    EXPECT_EQ(db->demiphones[7].durationPitch, 0u) << "a half the index does not give";
    EXPECT_STREQ(db->path, path.c_str());
    // There is one list for each code of the table, so a phoneme's code serves directly as the
    // index into the lists.
    ASSERT_EQ(db->codeCount, cattest::kTable.count);
    const CatCandidateList& o = db->candidates[code("o")];
    ASSERT_EQ(o.count, 1u);
    EXPECT_EQ(o.entries[0].unit, 2);
    // The position counts within the unit: this o is phoneme 3 of the index but the first of its
    // unit.
    EXPECT_EQ(o.entries[0].position, 0);
    EXPECT_EQ(db->candidates[code("l")].entries[0].position, 1);
}

TEST_F(UnitIndexTest, WithoutItsCountLineAnIndexGivesTheSameRecord) {
    cat::UnitDatabasePtr counted, uncounted;
    ASSERT_EQ(read(kCounted, &counted), SNV_OK);
    std::string text = kCounted;
    // Takes out six characters, the line and its newline, so the reader has to arrive at both
    // totals without being told them.
    text.erase(text.find("N 3,4\n"), 6);
    ASSERT_EQ(read(text, &uncounted), SNV_OK) << log.all();
    expectSameRecord(*counted, *uncounted);
}

TEST_F(UnitIndexTest, CompactLinesInBaseNinetyThreeGiveWhatDecimalLinesGive) {
    // 100 is "#)" (1 x 93 + 7), 110 "#3", 120 "#=", 200 "$0", 300 "%7"; the
    // field after the duration is read over.
    const std::string full = "VERSION=6\nU a\nP U\nD 0,S,100,200,110\nD 0,D,,300,120\n";
    // The digits start at the double quote, which is 0. In the L line the phoneme 0 is followed by
    // "!" and a start of 100, then the duration 100, the field read over and the pitch 110. The R
    // line has a blank in place of "!" and a start, so its half follows on at 200 and ends at 300,
    // as the D line with the empty start does.
    const std::string compact = "VERSION=6\nU a\nP U\nL\"!#) #) $0 #3\nR\" #) %7 #=\n";
    cat::UnitDatabasePtr a, b;
    ASSERT_EQ(read(full, &a), SNV_OK) << log.all();
    ASSERT_EQ(read(compact, &b), SNV_OK) << log.all();
    expectSameRecord(*a, *b);
}

TEST_F(UnitIndexTest, UnitsWithoutLabelsAreLabelledBeforeTheirFirstDemiphone) {
    cat::UnitDatabasePtr db;
    // There is no P line, so the labels have to be worked out from the phonemes when the D line
    // arrives.
    ASSERT_EQ(read("VERSION=6\nU # `a- l a @\nD 0,S,1,2,0\n", &db), SNV_OK) << log.all();
    // The default labelling of "# `a l a @" in class D: the leading pause
    // none, the stressed first phoneme N, then C, and W for the last phoneme
    // and the final pause.
    const uint8_t expected[] = {FON_LABEL_NONE, FON_LABEL_N, FON_LABEL_C, FON_LABEL_W, FON_LABEL_W};
    for (int p = 0; p < 5; ++p) EXPECT_EQ(db->phonemes[p].label, expected[p]) << p;
}

TEST_F(UnitIndexTest, AGapMarksThePhonemesAroundItUnknown) {
    cat::UnitDatabasePtr db;
    const std::string text =
        "VERSION=6\nU n `a\nP U S\nD 0,S,0,10,100\nD 0,D,,20,100\nD 1,S,,30,100\n"
        "D 1,D,40,50,100\n";
    ASSERT_EQ(read(text, &db), SNV_OK);
    EXPECT_TRUE(log.saw("Unsorted offset in file \"" + path + "\" at line 7\n")) << log.all();
    EXPECT_EQ(db->phonemes[0].code, code("n"));
    EXPECT_EQ(db->phonemes[1].code, FON_CODE_UNKNOWN);
    EXPECT_EQ(db->candidates[code("`a")].count, 0u);
    // The phoneme is not dropped: it moves to the list of the unknown code, so a search for `a
    // cannot find it.
    EXPECT_EQ(db->candidates[FON_CODE_UNKNOWN].count, 1u);
    EXPECT_EQ(db->demiphones[3].start, 40u) << "the demiphone itself is kept";
}

TEST_F(UnitIndexTest, FaultsThatEndTheReadNameTheFileAndLine) {
    struct Case {
        const char* what;
        std::string text;
        SNVResult result;
        std::string message;  // "%s" stands for the path
    } cases[] = {
        {"no lines", "; nothing\n", SNV_ERR_CAT_FORMAT, "File \"%s\" has no valid info\n"},
        {"another version", "VERSION=5.1\n", SNV_ERR_CAT_FORMAT,
         "TTS version (6) is not compatible with \"%s\" version (5.1)\n"},
        {"no version line", "U a\n", SNV_ERR_CAT_FORMAT,
         "TTS version (6) is not compatible with \"%s\" version (NULL)\n"},
        {"U after U", "VERSION=6\nU a\nU o\n", SNV_ERR_CAT_FORMAT, "Syntax error in file \"%s\" at line 3\n"},
        {"F after U", "VERSION=6\nU a\nF x\n", SNV_ERR_CAT_FORMAT, "Syntax error in file \"%s\" at line 3\n"},
        {"P after a demiphone", "VERSION=6\nU a\nD 0,S,0,1,0\nP U\n", SNV_ERR_CAT_FORMAT,
         "Syntax error in file \"%s\" at line 4\n"},
        {"S after F", "VERSION=6\nF x\nS D\n", SNV_ERR_CAT_FORMAT, "Syntax error in file \"%s\" at line 3\n"},
        {"demiphone after N", "VERSION=6\nN 1,1\nD 0,S,0,1,0\n", SNV_ERR_CAT_FORMAT,
         "Syntax error in file \"%s\" at line 3\n"},
        {"demiphone after F", "VERSION=6\nU a\nD 0,S,0,1,0\nF x\nL\"!\" \" \" \"\n", SNV_ERR_CAT_FORMAT,
         "Syntax error in file \"%s\" at line 5\n"},
        {"unknown letter", "VERSION=6\nU a\nQ 1\n", SNV_ERR_CAT_FORMAT, "Unknown label in file \"%s\" at line 3\n"},
        {"a label too many", "VERSION=6\nU a o\nP U U S\n", SNV_ERR_CAT_FORMAT,
         "Prosodic labels and phonemes does not match in file \"%s\" at line 3 (i=3 Nfonemi=2)\n"},
        {"more units than counted", "VERSION=6\nN 1,1\nU a\nD 0,S,0,1,0\nU o\n", SNV_ERR_CAT_FORMAT,
         "Too many speech units in file \"%s\" at line 5\n"},
        {"fewer units than counted", "VERSION=6\nN 2,1\nU a\n", SNV_ERR_CAT_FORMAT,
         "Wrong number of speech units in file \"%s\" at line 3\n"},
        {"fewer phonemes than counted", "VERSION=6\nN 1,3\nU a\n", SNV_ERR_CAT_FORMAT,
         "Wrong number of phonemes in file \"%s\" at line 3\n"},
        // Counts no file of this size could fill are refused, not allocated.
        {"counts beyond the file", "VERSION=6\nN 4294967295,4294967295\nU a\n", SNV_ERR_CAT_FORMAT,
         "Wrong number of speech units in file \"%s\" at line 3\n"},
        {"phonemes beyond the file", "VERSION=6\nN 1,4000000000\nU a\n", SNV_ERR_CAT_FORMAT,
         "Wrong number of phonemes in file \"%s\" at line 3\n"},
        // A unit line with more phonemes than remain would run past the phonemes.
        {"more phonemes than counted", "VERSION=6\nN 2,2\nU a\nD 0,S,0,1,0\nU o l s\n", SNV_ERR_CAT_FORMAT,
         "Wrong number of phonemes in file \"%s\" at line 5\n"},
        {"scrambled", "\xA5\x13garbage\n", SNV_ERR_CAT_FORMAT,
         "Unit index \"%s\" is stored scrambled and cannot be read\n"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a message left by an earlier one cannot satisfy the
        // check.
        log.messages.clear();
        cat::UnitDatabasePtr db;
        EXPECT_EQ(read(c.text, &db), c.result) << c.what;
        // A failed read must leave the caller's pointer empty, not holding a half-filled record.
        EXPECT_FALSE(db) << c.what;
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_TRUE(log.saw(expected)) << c.what << ": " << log.all();
    }
    cat::UnitDatabasePtr db;
    const std::string missing = dir.file("missing.sde");
    // Called directly, because read() would create the file first. The labelling function can be
    // null here, as there are no units to label.
    EXPECT_EQ(cat::readUnitIndex(&db, missing.c_str(), {&cattest::kTable, nullptr, &log.ctx}), SNV_ERR_CAT_NO_DATABASE);
    EXPECT_TRUE(log.saw("Error opening file \"" + missing + "\"\n"));
}

TEST_F(UnitIndexTest, ADemiphoneLineThatCannotBeUsedIsReportedAndLeftOut) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"D 0S,0,10,100", "No separator in file \"%s\" at line 4\n"},
        {"D -1,S,0,10,100", "Error in phoneme order in file \"%s\" at line 4\n"},
        {"D 0,X,0,10,100", "Unknown phoneme part in file \"%s\" at line 4\n"},
        {"D 0,S,20,10,100", "Negative duration in file \"%s\" at line 4\n"},
        {"D 0,S,0,10,-5", "Pitch negative in file \"%s\" at line 4\n"},
        // The packed word keeps 10 bits of pitch and 22 of duration.
        {"D 0,S,0,10,1024", "Pitch too high in file \"%s\" at line 4\n"},
        {"D 0,S,0,4194304,100", "Duration too long in file \"%s\" at line 4\n"},
        {"L\"!\" \" \" %%%", "Pitch too high in file \"%s\" at line 4\n"},
        {"L\" \"", "No separator in file \"%s\" at line 4\n"},
        {"D 2,S,0,10,100", "Phonetic array outbound index in file \"%s\" at line 4\n"},
    };
    for (const auto& c : cases) {
        log.messages.clear();
        cat::UnitDatabasePtr db;
        // The read itself succeeds, unlike with the faults above, so there is a record to look
        // into.
        ASSERT_EQ(read(std::string("VERSION=6\nU a\nP U\n") + c.line + "\n", &db), SNV_OK) << c.line;
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_TRUE(log.saw(expected)) << c.line << ": " << log.all();
        EXPECT_EQ(db->demiphones[0].durationPitch, 0u) << c.line;
        // With its only line left out the phoneme has no half at all and must not be offered as a
        // candidate; one usable half is enough, as the o of kCounted shows.
        EXPECT_EQ(db->candidates[code("a")].count, 0u) << c.line;
    }
}

}  // namespace
