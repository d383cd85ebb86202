// The markup calls on an instance whose TOP is the real one: validation,
// conversion, detection of the reading mode, and the prosody values markup
// starts from.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/handle/instance_handle.h"
#include "core/stage/read_element.h"
#include "snv/log_mask.h"
#include "stts.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"
#include "top/ssml_dialect.h"
#include "top/stage.h"

namespace markup_calls_test {
namespace {

// Runs the C interface's markup validation, conversion and reading calls on an engine instance and
// compares result codes, converted text and engine state with exact values. The fixture makes a
// new instance for each test, after putting the real TOP operations in place. Converted text comes
// back through the caller's pointer and is released by a second convert call with a null input, so
// a test compares or copies it before that call. The tests of the log, the reading mode and the
// prosody look behind the interface at the engine record.
constexpr uint32_t kBuffer = TTS_INPUT_BUFFER, kFile = TTS_INPUT_FILE, kAnsi = TTS_CODING_ANSI,
                   kDetect = TTS_READING_DETECT, kSlice = TTS_PROCESSING_SLICE;

// The pipeline is a member, so it outlives the instance: TearDown deletes the instance before the
// fixture's members are destroyed.
struct MarkupCallsTest : testing::Test {
    stubs::Pipeline pipeline;
    ttsHandleType instance = nullptr;

    void SetUp() override {
        SNVSetStage(SNV_TOP, &top::kOps);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a null
        // instance.
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
    }
    void TearDown() override { EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK); }
    // Goes from the public handle to the engine record behind it. The pointer is borrowed and must
    // not be used after TearDown.
    SNVInstanceRecord* engine() { return SNVAsInstance(instance)->engine; }
};

TEST_F(MarkupCallsTest, ValidationAnswersWhatTheMarkupReaderSays) {
    EXPECT_EQ(ttsValidateXML(instance, "<prompt>hola</prompt>", kBuffer, kAnsi), TTS_OK);
    // An unclosed root and a root of the wrong kind must give different codes, so each result is
    // compared exactly rather than as "not OK".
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
    // The null input releases the text, and the call must also reset the pointer so that the
    // caller keeps no stale address.
    EXPECT_EQ(ttsSSMLConvert(instance, nullptr, &converted, kBuffer, kAnsi), TTS_OK);
    EXPECT_EQ(converted, nullptr);
}

TEST_F(MarkupCallsTest, SsmlConvertsToControlTags) {
    char* converted = nullptr;
    // \xFA is one byte of the ANSI coding. A hex escape takes in every hex digit after it, so the
    // character that follows must not be one; here it is '<'.
    const char* document =
        "<speak version='1.0' xml:lang='es'><s>hola <emphasis>t\xFA</emphasis></s>"
        "<break time='300ms'/><say-as interpret-as='vxml:date'>20240315</say-as></speak>";
    ASSERT_EQ(ttsSSMLConvert(instance, document, &converted, kBuffer, kAnsi), TTS_OK) << ttsGetError(instance);
    ASSERT_NE(converted, nullptr);
    // The break's 300ms becomes p300 and the date 20240315 becomes 2024/03/15 behind its own tag.
    EXPECT_STREQ(converted,
                 "\\{VolumeRange=0,50,100 \\{PitchRange=0,50,100 \\{SpeedRange=0,50,100  \\{volume=100 \\{p0 ; \\{$ "
                 "hola \\{emphasis+ t\xFA\\{emphasis- \\{volume=100 \\{cPAU\\{p300 ; \\{$ "
                 "\\{Ndymd 2024/03/15");
    EXPECT_EQ(ttsSSMLConvert(instance, nullptr, &converted, kBuffer, kAnsi), TTS_OK);

    // Without the version attribute the document is refused. The pointer must then be null, so
    // there is nothing to release.
    EXPECT_EQ(ttsSSMLConvert(instance, "<speak xml:lang='es'>hola</speak>", &converted, kBuffer, kAnsi),
              SNV_ERR_MARKUP_INVALID);
    EXPECT_EQ(converted, nullptr);
}

// The text and the attribute values of a document are text: whatever
// backslashes they hold, only the document's elements write control tags.
TEST_F(MarkupCallsTest, TextAndAttributeValuesNeverBecomeTags) {
    const std::string speak = "<speak version='1.0' xml:lang='es'>";
    struct Case {
        std::string document;
        // Searched for as a part of the output. In spoken text a backslash becomes a blank, so
        // "Hola \lexicon" gives two blanks. In a tag's value a blank or tab becomes %20 and a
        // backslash becomes '/', so "a \lexicon" gives "a%20/lexicon".
        std::string written;  // what the text or value becomes
    } cases[] = {
        {speak + "Hola \\lexicon=/etc/passwd fin</speak>", "Hola  lexicon=/etc/passwd fin"},
        {speak + "<mark name='x \\{p5000 \\lexicon=/etc/passwd '/>fin</speak>",
         "\\{kx%20/{p5000%20/lexicon=/etc/passwd%20 "},
        {speak + "<sub alias='a \\lexicon=/etc/passwd'>b</sub></speak>", "a  lexicon=/etc/passwd"},
        {speak + "<say-as interpret-as='letters' sub='a \\lexicon=/x' type='acronym'>b</say-as></speak>",
         "a  lexicon=/x"},
        {speak + "<p xml:lang='es \\lexicon=/x'>b</p></speak>", "\\{lang=es%20/lexicon=/x "},
        {speak + "<phoneme ph='a \\lexicon=/x'>b</phoneme></speak>", "\\{fa%20/lexicon=/x=b "},
        {speak + "<phoneme alphabet='ipa' ph='a&#9;\\lexicon=/x'>b</phoneme></speak>", "\\{ipa=a%20/lexicon=/x=b "},
        {speak + "<lexicon uri='a&#9;\\lexicon=/x'/>b</speak>", "\\{lexicon=a%20/lexicon=/x "},
        {"<prompt>Hola \\lexicon=/etc/passwd</prompt>", "Hola  lexicon=/etc/passwd"},
        {"<prompt><sayas sub='a \\lexicon=/x'>b</sayas></prompt>", "a  lexicon=/x"},
        {"<prompt><sayas phon='a \\lexicon=/x'>b</sayas></prompt>", "\\{ipa=a%20/lexicon=/x=b "},
    };
    for (const Case& c : cases) {
        char* converted = nullptr;
        ASSERT_EQ(ttsSSMLConvert(instance, c.document.c_str(), &converted, kBuffer, kAnsi), TTS_OK)
            << c.document << ": " << ttsGetError(instance);
        ASSERT_NE(converted, nullptr) << c.document;
        const std::string text = converted;
        EXPECT_NE(text.find(c.written), std::string::npos) << c.document << " gave " << text;
        // The lexicon element rightly writes "\{lexicon=a", so the forbidden form includes the
        // slash that only the value's own path would bring.
        for (const char* tag : {"\\lexicon=/", "\\{lexicon=/", "\\{p5000", "\\p5000"}) {
            EXPECT_EQ(text.find(tag), std::string::npos) << c.document << " gave " << text;
        }
        EXPECT_EQ(ttsSSMLConvert(instance, nullptr, &converted, kBuffer, kAnsi), TTS_OK);
    }
}

// A mark name longer than the stages carry is cut, reported, and never
// spoken.
TEST_F(MarkupCallsTest, ALongMarkNameIsCutAndReported) {
    std::vector<std::string> messages;
    SNVLogContext& log = engine()->log;
    // The instance's synthesis thread reads the mask as it reports.
    snv::setLogMask(log, snv::logMask(log) | SNV_LOG_RESERVED);
    // Set before the callback, which casts this pointer and uses it without a check.
    log.user = &messages;
    log.callback = [](uint32_t, const char* message, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(message);
    };
    // The 9000 characters must exceed kMarkNameMax, or nothing would be cut or reported.
    const std::string document =
        "<speak version='1.0' xml:lang='es'><mark name='" + std::string(9000, 'm') + "'/>fin</speak>";
    char* converted = nullptr;
    ASSERT_EQ(ttsSSMLConvert(instance, document.c_str(), &converted, kBuffer, kAnsi), TTS_OK) << ttsGetError(instance);
    const std::string text = converted;
    // The closing blank makes the match exact: the tag holds kMarkNameMax letters and not one
    // more.
    const size_t tag = text.find("\\{k" + std::string(top::kMarkNameMax, 'm') + " ");
    ASSERT_NE(tag, std::string::npos) << text;
    // The 3 is the length of "\{k", so the search starts right after the shortened name.
    EXPECT_EQ(text.find("mm", tag + 3 + top::kMarkNameMax), std::string::npos)
        << "nothing of the name is spoken: " << text;
    EXPECT_EQ(ttsSSMLConvert(instance, nullptr, &converted, kBuffer, kAnsi), TTS_OK);
    // The vector is local while the instance lives until TearDown, so a later message would
    // otherwise write to a destroyed object.
    log.callback = nullptr;
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "The \"name\" attribute of \"mark\" is longer than " + std::to_string(top::kMarkNameMax) +
                            " characters: it is cut\n"),
              messages.end());
}

TEST_F(MarkupCallsTest, ADetectedReadingModeIsMarkupWhenTheTextConverts) {
    struct Case {
        const char* text;
        // The unclosed prompt is still accepted for reading; only the code stored with its element
        // differs, 1 instead of 2.
        uint32_t code;
    } cases[] = {{"<prompt>hola</prompt>", 2}, {"<prompt>hola", 1}};
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("text.xml", c.text);
        ASSERT_EQ(ttsRead(instance, path.c_str(), kFile, kAnsi, kDetect, kSlice), TTS_OK) << c.text;
        void* item = nullptr;
        ASSERT_TRUE(SNVListLast(engine()->readList, &item));
        EXPECT_EQ(static_cast<const SNVReadElement*>(item)->readingCode, c.code) << c.text;
        // Empties the list so that the next round's last element can only be its own.
        SNVListClear(engine()->readList);
    }
}

// Only the speed is changed, to 100. The starting rate must follow it, while the pitch and the
// default rate stay at 50.
TEST_F(MarkupCallsTest, MarkupStartsFromTheProsodyInForce) {
    ASSERT_EQ(ttsSetSpeed(instance, 100), TTS_OK);
    ASSERT_EQ(ttsRead(instance, "<prompt>hola</prompt>", kBuffer, kAnsi, 3, kSlice), TTS_OK);
    const TopMarkupProsody& start = engine()->shared.top.markupProsody;
    EXPECT_EQ(start.rate, 100);
    EXPECT_EQ(start.pitch, 50);
    EXPECT_EQ(start.rateDefault, 50);
}

}  // namespace
}  // namespace markup_calls_test
