// The markup calls on an instance whose TOP is the real one: validation,
// conversion, detection of the reading mode, and the prosody values markup
// starts from.
#include <gtest/gtest.h>
#include <string>
#include "core/handle/instance_handle.h"
#include "core/stage/read_element.h"
#include "core/testing/stub_stages.h"
#include "stts.h"
#include "testsupport/tempdir.h"
#include "top/top_stage.h"

namespace {

constexpr uint32_t kBuffer = TTS_INPUT_BUFFER, kFile = TTS_INPUT_FILE, kAnsi = TTS_CODING_ANSI,
                   kDetect = TTS_READING_DETECT, kSlice = TTS_PROCESSING_SLICE;

struct MarkupCallsTest : testing::Test {
    stubs::Pipeline pipeline;
    ttsHandleType instance = nullptr;

    void SetUp() override {
        SNVSetStage(SNV_TOP, &top::kOps);
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
    }
    void TearDown() override { EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK); }
    SNVInstanceRecord* engine() { return SNVAsInstance(instance)->engine; }
};

TEST_F(MarkupCallsTest, ValidationAnswersWhatTheMarkupReaderSays) {
    EXPECT_EQ(ttsValidateXML(instance, "<prompt>hola</prompt>", kBuffer, kAnsi), TTS_OK);
    EXPECT_EQ(ttsValidateXML(instance, "<prompt>hola", kBuffer, kAnsi), SNV_WARN_MARKUP_SYNTAX);
    EXPECT_EQ(ttsValidateXML(instance, "<voice/>", kBuffer, kAnsi), SNV_ERR_MARKUP);
}

TEST_F(MarkupCallsTest, ConversionHandsTheTextToTheCallerUntilItHandsItBack) {
    char* converted = nullptr;
    ASSERT_EQ(ttsSSMLConvert(instance, "<prompt><break size='medium'/>hola</prompt>", &converted, kBuffer, kAnsi),
              TTS_OK)
        << ttsGetError(instance);
    ASSERT_NE(converted, nullptr);
    EXPECT_STREQ(converted, "\\{cPAU\\{p700 ; \\{$ hola") << "a pause ends a sentence";
    EXPECT_EQ(ttsSSMLConvert(instance, nullptr, &converted, kBuffer, kAnsi), TTS_OK);
    EXPECT_EQ(converted, nullptr);
}

TEST_F(MarkupCallsTest, SsmlConvertsToControlTags) {
    char* converted = nullptr;
    const char* document =
        "<speak version='1.0' xml:lang='es'><s>hola <emphasis>t\xFA</emphasis></s>"
        "<break time='300ms'/><say-as interpret-as='vxml:date'>20240315</say-as></speak>";
    ASSERT_EQ(ttsSSMLConvert(instance, document, &converted, kBuffer, kAnsi), TTS_OK) << ttsGetError(instance);
    ASSERT_NE(converted, nullptr);
    EXPECT_STREQ(converted,
                 "\\{VolumeRange=0,50,100 \\{PitchRange=0,50,100 \\{SpeedRange=0,50,100  \\{volume=100 \\{p0 ; \\{$ "
                 "hola \\{emphasis+ t\xFA\\{emphasis- \\{lang=es \\{volume=100 \\{cPAU\\{p300 ; \\{$ "
                 "\\{Ndymd 2024/03/15");
    EXPECT_EQ(ttsSSMLConvert(instance, nullptr, &converted, kBuffer, kAnsi), TTS_OK);

    EXPECT_EQ(ttsSSMLConvert(instance, "<speak xml:lang='es'>hola</speak>", &converted, kBuffer, kAnsi),
              SNV_ERR_MARKUP_INVALID);
    EXPECT_EQ(converted, nullptr);
}

TEST_F(MarkupCallsTest, ADetectedReadingModeIsMarkupWhenTheTextConverts) {
    struct Case {
        const char* text;
        uint32_t code;
    } cases[] = {{"<prompt>hola</prompt>", 2}, {"<prompt>hola", 1}};
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("text.xml", c.text);
        ASSERT_EQ(ttsRead(instance, path.c_str(), kFile, kAnsi, kDetect, kSlice), TTS_OK) << c.text;
        void* item = nullptr;
        ASSERT_TRUE(SNVListLast(engine()->readList, &item));
        EXPECT_EQ(static_cast<const SNVReadElement*>(item)->readingCode, c.code) << c.text;
        SNVListClear(engine()->readList);
    }
}

TEST_F(MarkupCallsTest, MarkupStartsFromTheProsodyInForce) {
    ASSERT_EQ(ttsSetSpeed(instance, 100), TTS_OK);
    ASSERT_EQ(ttsRead(instance, "<prompt>hola</prompt>", kBuffer, kAnsi, 3, kSlice), TTS_OK);
    const TopMarkupProsody& start = engine()->shared.top.markupProsody;
    EXPECT_EQ(start.rate, 100);
    EXPECT_EQ(start.pitch, 50);
    EXPECT_EQ(start.rateDefault, 50);
}

}  // namespace
