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
#include "fon/fon_channel.h"
#include "sig/channel.h"
#include "sig/unit_reader.h"
#include "snv/portable.h"
#include "testsupport/tempdir.h"

namespace {

class StageTextsTest : public testing::Test {
protected:
    void SetUp() override { sig.strings = SNVSpaceAlloc(2048), sig.log = &c.log.ctx; }
    void TearDown() override { SNVSpaceFree(sig.strings); }

    FILE* openFile(const char* mode) { return std::fopen(dir.file("stage.txt").c_str(), mode); }

    // FON's tap of the phonemes, read back by CAT.
    SNVResult phonemesRoundTrip(FonPhonemeType* phonemes, char modality) {
        FonChannelType fon;
        SNVInstanceParams params{};
        fon.params = &params;
        fon.sentence.phonemes = phonemes;
        fon.sentence.voicePhonemes = &cattest::kTable;
        fon.sentence.modality = modality;
        FILE* out = openFile("w");
        SNVWriteFonPhonemes(out, fon, SNVTraceTextStream);
        std::fclose(out);
        FILE* in = openFile("r");
        const SNVResult r = SNVReadFonPhonemes(in, phrase.get(), &c.ch, &end);
        std::fclose(in);
        return r;
    }

    // CAT's tap of the unit, read back by SIG.
    CatUnitType unitRoundTrip(const CatUnitType& unit) {
        c.ch.unit = unit;
        FILE* out = openFile("w");
        SNVWriteCatUnit(out, &c.ch, SNVTraceTextStream);
        std::fclose(out);
        CatUnitType back{};
        FILE* in = openFile("r");
        EXPECT_EQ(SNVReadCatUnit(in, &back, &sig, &end), SNV_OK);
        std::fclose(in);
        return back;
    }

    void expectUnitsComeBack();

    testsupport::TempDir dir;
    cattest::Channel c;
    cattest::Phrase phrase{{}};
    SigChannelType sig;
    uint8_t end = 9;
};

TEST_F(StageTextsTest, PhonemesComeBackFieldForField) {
    char tags[] = "\\Cc\\Pp=2";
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
    EXPECT_EQ(p[1].tags, nullptr);
    EXPECT_EQ(p[2].code, FON_CODE_END);
}

// A tag text longer than a line is cut, and the rest of its line is passed
// over instead of being read as phonemes of its own.
TEST_F(StageTextsTest, ALongLineReadsAsOnePhoneme) {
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
    EXPECT_EQ(std::string(p[0].tags), tags.substr(0, std::strlen(p[0].tags)));
    EXPECT_EQ(p[1].code, cattest::code("l"));
    EXPECT_EQ(p[1].duration, 90);
    EXPECT_EQ(p[2].code, FON_CODE_END);
}

void StageTextsTest::expectUnitsComeBack() {
    char name[] = "fixone";
    char tags[] = "\\t+";
    struct Case {
        const char* what;
        CatUnitType unit;
    } cases[] = {
        {"an IPA code with its top bit set", {}},
        {"borders and gains that are no round numbers", {}},
        {"a file unit to the end of its samples", {}},
    };
    cases[0].unit = {.kind = 1,
                     .tags = tags,
                     .name = name,
                     .algorithm = CAT_COPIA,
                     .phoneme = cattest::code("o"),
                     .ipa = 0x80000123u,
                     .start = 0,
                     .end = 1,
                     .duration = 7,
                     .startPitch = 120,
                     .endPitch = 95,
                     .startGain = 13107,
                     .endGain = 1,
                     .voicing = 'u'};
    cases[1].unit = {.kind = 2,
                     .name = name,
                     .algorithm = CAT_SEQUENS,
                     .phoneme = cattest::code("l"),
                     .ipa = 0x01010804,
                     .start = 123457,
                     .end = 9876543,
                     .duration = 4000000000u,
                     .startPitch = 0,
                     .endPitch = 400,
                     .startGain = 6553,
                     .endGain = 65535,
                     .voicing = '0'};
    cases[2].unit = {.kind = 2,
                     .name = name,
                     .algorithm = CAT_SCALING,
                     .phoneme = FON_CODE_UNKNOWN,
                     .ipa = 0,
                     .start = 99999,
                     .end = 0xFFFFFFFFu,
                     .startGain = 26214,
                     .endGain = 13108};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const CatUnitType& u = k.unit;
        const CatUnitType back = unitRoundTrip(u);
        EXPECT_EQ(end, 0);
        EXPECT_EQ(back.kind, u.kind);
        EXPECT_STREQ(back.name, u.name);
        EXPECT_EQ(back.algorithm, u.algorithm);
        EXPECT_EQ(back.ipa, u.ipa);
        EXPECT_EQ(back.tags == nullptr, u.tags == nullptr);
        if (u.tags) EXPECT_STREQ(back.tags, u.tags);
        EXPECT_EQ(back.start, u.start) << "to 1/100 ms";
        EXPECT_EQ(back.end, u.end) << "to 1/100 ms";
        EXPECT_EQ(back.duration, u.duration);
        EXPECT_EQ(back.startPitch, u.startPitch);
        EXPECT_EQ(back.endPitch, u.endPitch);
        EXPECT_NEAR(back.startGain, u.startGain, 1.0);
        EXPECT_NEAR(back.endGain, u.endGain, 1.0);
        EXPECT_EQ(back.voicing, u.voicing);
        EXPECT_EQ(back.phoneme, FON_CODE_UNKNOWN) << "FONEMA is not read";
        EXPECT_EQ(back.pitchMarks, 0) << "NMARKERS is not read";
        SNVSpaceReset(sig.strings);
    }
}

TEST_F(StageTextsTest, UnitsComeBackFieldForField) { expectUnitsComeBack(); }

// An application that chose a decimal-comma locale still gets a unit file
// SIG reads: the numbers are written with a decimal point.
TEST_F(StageTextsTest, UnitsComeBackUnderADecimalCommaLocale) {
    setenv("LOCPATH", CAT_TEST_LOCALES, 1);
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the build makes it in " CAT_TEST_LOCALES;
    char comma[16];
    std::snprintf(comma, sizeof comma, "%.1f", 0.5);
    EXPECT_STREQ(comma, "0,5") << "the locale writes a decimal comma";
    expectUnitsComeBack();
    std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
