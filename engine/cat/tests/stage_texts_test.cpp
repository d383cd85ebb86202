// CAT's two text forms in round trips through a file: the phonemes FON's tap
// writes, read back as CAT's input, and the units CAT's tap writes, read back
// as SIG's input.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include "cat/fon_reader.h"
#include "cat/unit_writer.h"
#include "cat_fixture.h"
#include "fon/channel.h"
#include "sig/channel.h"
#include "sig/unit_reader.h"
#include "snv/portable.h"
#include "testsupport/tempdir.h"

namespace {

// A fixture that writes one stage's text form to a temporary file and reads it back with the next
// stage's reader. Both directions use the same file name, so each trip closes the file after
// writing and opens it anew for reading.
class StageTextsTest : public testing::Test {
protected:
    // The string space belongs to the fixture: made here, reset after each unit in
    // expectUnitsComeBack and freed in TearDown.
    void SetUp() override { sig.strings = SNVSpaceAlloc(2048), sig.log = &c.log.ctx; }
    void TearDown() override { SNVSpaceFree(sig.strings); }

    // Opening with "w" empties the file, so nothing an earlier trip wrote can be read back by a
    // later one.
    FILE* openFile(const char* mode) { return std::fopen(dir.file("stage.txt").c_str(), mode); }

    // FON's tap of the phonemes, read back by CAT.
    SNVResult phonemesRoundTrip(FonPhonemeType* phonemes, char modality) {
        FonChannelType fon;
        SNVInstanceParams params{};
        fon.params = &params;
        // Only the pointer is handed over, with no count, so the callers close their arrays with a
        // FON_CODE_END record.
        fon.sentence.phonemes = phonemes;
        fon.sentence.voicePhonemes = &cattest::kTable;
        fon.sentence.modality = modality;
        FILE* out = openFile("w");
        SNVWriteFonPhonemes(out, fon, SNVTraceTextStream);
        // Closing flushes the buffered text; a reader that opened the file before this could find
        // it incomplete.
        std::fclose(out);
        FILE* in = openFile("r");
        const SNVResult r = SNVReadFonPhonemes(in, phrase.get(), c.ch, &end);
        std::fclose(in);
        return r;
    }

    // CAT's tap of the unit, read back by SIG.
    CatUnitType unitRoundTrip(const CatUnitType& unit) {
        c.ch.unit = unit;
        FILE* out = openFile("w");
        SNVWriteCatUnit(out, c.ch, SNVTraceTextStream);
        std::fclose(out);
        CatUnitType back{};
        FILE* in = openFile("r");
        // An EXPECT and not an ASSERT, because gtest's fatal checks return without a value and
        // this method has to return a unit.
        EXPECT_EQ(SNVReadCatUnit(in, &back, sig, &end), SNV_OK);
        std::fclose(in);
        return back;
    }

    // Defined below UnitCase, whose fields it needs; a member so that the tests in both locales
    // run the same cases.
    void expectUnitsComeBack();

    testsupport::TempDir dir;
    cattest::Channel c;
    cattest::Phrase phrase{{}};
    SigChannelType sig;
    // Starts at 9 so that the 0 expected after a read can only have come from the reader.
    uint8_t end = 9;
};

TEST_F(StageTextsTest, PhonemesComeBackFieldForField) {
    char tags[] = "\\Cc\\Pp=2";
    // The words 7 and 3 are not zero on purpose: the 0 read back then shows that the text does not
    // carry them. 65535 is the largest value 16 bits hold.
    FonPhonemeType written[] = {
        {80, 120, 13000, cattest::code("o"), FON_LABEL_S, tags, 7},
        {1234, 999, 65535, cattest::code("`a"), FON_LABEL_E, nullptr, 3},
        {0, 100, 13107, FON_CODE_END, FON_LABEL_NONE, nullptr, 0},
    };
    ASSERT_EQ(phonemesRoundTrip(written, 'I'), SNV_OK);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(phrase.get()->modality, 'I');
    const FonPhonemeType* p = phrase.get()->phonemes;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].code, written[i].code);
        EXPECT_EQ(p[i].duration, written[i].duration);
        EXPECT_EQ(p[i].pitch, written[i].pitch);
        EXPECT_EQ(p[i].volume, written[i].volume);
        EXPECT_EQ(p[i].label, written[i].label);
        EXPECT_EQ(p[i].word, 0) << "the form has no word reference";
    }
    EXPECT_STREQ(p[0].tags, tags);
    // A phoneme without tags has to come back with a null pointer, not with an empty text.
    EXPECT_EQ(p[1].tags, nullptr);
    EXPECT_EQ(p[2].code, FON_CODE_END);
}

// A tag text longer than a line is cut, and the rest of its line is passed
// over instead of being read as phonemes of its own.
TEST_F(StageTextsTest, ALongLineReadsAsOnePhoneme) {
    // 704 characters: the four of the tag's start and 700 digits.
    std::string tags = "\\Pp=" + std::string(700, '9');
    FonPhonemeType written[] = {
        {80, 120, 13000, cattest::code("o"), FON_LABEL_S, tags.data(), 0},
        {90, 110, 13107, cattest::code("l"), FON_LABEL_U, nullptr, 0},
        {0, 100, 13107, FON_CODE_END, FON_LABEL_NONE, nullptr, 0},
    };
    ASSERT_EQ(phonemesRoundTrip(written, 'D'), SNV_OK);
    const FonPhonemeType* p = phrase.get()->phonemes;
    EXPECT_EQ(p[0].code, cattest::code("o"));
    ASSERT_NE(p[0].tags, nullptr);
    // Where the cut falls is left open: what came back must equal the same number of leading
    // characters of what was written.
    EXPECT_EQ(std::string(p[0].tags), tags.substr(0, std::strlen(p[0].tags)));
    // Were the rest of the long line read as a line of its own, this record would come from a run
    // of nines and not from l.
    EXPECT_EQ(p[1].code, cattest::code("l"));
    EXPECT_EQ(p[1].duration, 90);
    EXPECT_EQ(p[2].code, FON_CODE_END);
}

// The fields a unit block carries, and the unit they make.
struct UnitCase {
    const char* what;
    uint8_t kind, algorithm;
    const char* phoneme;
    IpaCode ipa;
    const char* tags;
    uint32_t start, end, duration, startPitch, endPitch, startGain, endGain;
    char voicing;

    CatUnitType unit() const {
        // Starting from zeros leaves the fields that no case sets, pitchMarks among them, at 0.
        CatUnitType u{};
        u.kind = kind;
        u.name = "fixone";
        u.algorithm = algorithm;
        u.phoneme = phoneme ? cattest::code(phoneme) : uint8_t{FON_CODE_UNKNOWN};
        u.ipa = ipa;
        u.tags = tags;
        u.start = start;
        u.end = end;
        u.duration = duration;
        u.startPitch = startPitch;
        u.endPitch = endPitch;
        u.startGain = startGain;
        u.endGain = endGain;
        u.voicing = voicing;
        return u;
    }
};

void StageTextsTest::expectUnitsComeBack() {
    // The large values go past the signed 32-bit limit of 2147483647: the IPA code 0x80000123, the
    // duration 4000000000 and the end 0xFFFFFFFF would not survive a reader that went through a
    // signed int.
    const UnitCase cases[] = {
        {"an IPA code with its top bit set", 1, CAT_COPIA, "o", 0x80000123u, "\\t+", 0, 1, 7, 120, 95, 13107, 1, 'u'},
        {"borders and gains that are no round numbers", 2, CAT_SEQUENS, "l", 0x01010804, nullptr, 123457, 9876543,
         4000000000u, 0, 400, 6553, 65000, '0'},
        {"a file unit to the end of its samples", 2, CAT_SCALING, nullptr, 0, nullptr, 99999, 0xFFFFFFFFu, 0, 100, 100,
         26214, 13108, 0},
    };
    for (const UnitCase& k : cases) {
        SCOPED_TRACE(k.what);
        const CatUnitType u = k.unit();
        const CatUnitType back = unitRoundTrip(u);
        EXPECT_EQ(end, 0);
        EXPECT_EQ(back.kind, u.kind);
        EXPECT_STREQ(back.name, u.name);
        EXPECT_EQ(back.algorithm, u.algorithm);
        EXPECT_EQ(back.ipa, u.ipa);
        // Null is turned into a text that no case uses as its tags, so a missing tag text matches
        // only a missing one.
        EXPECT_STREQ(back.tags ? back.tags : "(none)", u.tags ? u.tags : "(none)");
        EXPECT_EQ(back.start, u.start) << "to 1/100 ms";
        EXPECT_EQ(back.end, u.end) << "to 1/100 ms";
        EXPECT_EQ(back.duration, u.duration);
        EXPECT_EQ(back.startPitch, u.startPitch);
        EXPECT_EQ(back.endPitch, u.endPitch);
        // Gains are written as fractions with six decimals, 13107 being 1.0, so a step can be
        // lost: 65000 gives 4.959182, and that times 13107 is 64999.998.
        EXPECT_NEAR(back.startGain, u.startGain, 1.0);
        EXPECT_NEAR(back.endGain, u.endGain, 1.0);
        EXPECT_EQ(back.voicing, u.voicing);
        EXPECT_EQ(back.phoneme, FON_CODE_UNKNOWN) << "FONEMA is not read";
        EXPECT_EQ(back.pitchMarks, 0) << "NMARKERS is not read";
        // Comes after the comparisons, which still look at the name and tags read back.
        SNVSpaceReset(sig.strings);
    }
}

TEST_F(StageTextsTest, UnitsComeBackFieldForField) { expectUnitsComeBack(); }

// An application that chose a decimal-comma locale still gets a unit file
// SIG reads: the numbers are written with a decimal point.
TEST_F(StageTextsTest, UnitsComeBackUnderADecimalCommaLocale) {
    // Has to precede setlocale, which looks in LOCPATH for the locale's files when it loads them.
    setenv("LOCPATH", CAT_TEST_LOCALES, 1);
    // Copied into a string, because a later setlocale call may overwrite the text this one
    // returns.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the build makes it in " CAT_TEST_LOCALES;
    char comma[16];
    // Shows that the locale is really in force; with a decimal point here the round trip below
    // would pass without testing anything.
    std::snprintf(comma, sizeof comma, "%.1f", 0.5);
    EXPECT_STREQ(comma, "0,5") << "the locale writes a decimal comma";
    expectUnitsComeBack();
    // The locale holds for the whole process, so it is put back for later tests.
    // expectUnitsComeBack has only EXPECT checks, so a mismatch there does not skip this line.
    std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
