// Interface calls on one thread while the synthesis thread reads: what both
// use (the instance's URL binding, its prosody values, its log targets) is
// used by one of them at a time, and what the text changes stays the text's.
// Each case once crashed, lost a value or raced under ThreadSanitizer.
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "core/stage/channel_records.h"
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/http_server.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"
#include "testsupport/watchdog.h"
#include "testsupport/wave.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kRate = 16000;
const char* const kPlain =
    "Hola, buenos d\xED"
    "as. El tren sali\xF3 tarde.";

int32_t TTSAPI countBytes(uint32_t event, uintptr_t param, intptr_t user) {
    if (event == TTSEVT_DATA && param) {
        *reinterpret_cast<std::atomic<size_t>*>(user) += reinterpret_cast<const AcuBlockType*>(param)->bytes;
    }
    return 0;
}

class ConcurrentCallsTest : public api_test::VoicesSessionTest {
protected:
    void SetUp() override {
        api_test::VoicesSessionTest::SetUp();
        openInstance();
        ASSERT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", kRate, "l"), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&countBytes),
                                      reinterpret_cast<intptr_t>(&bytes), TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }

    SNVResult read(const std::string& text, uint32_t mode, uint32_t readingMode = TTS_READING_DEFAULT,
                   uint32_t input = TTS_INPUT_BUFFER) {
        return ttsRead(instance, text.c_str(), input, TTS_CODING_ANSI, readingMode, mode);
    }
    bool done() {
        return testsupport::waitUntil([this] { return ttsDone(instance) != 0; });
    }
    // The bytes of speech a blocking read of the text gives.
    size_t spoken(const std::string& text) {
        bytes = 0;
        EXPECT_EQ(read(text, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
        return bytes.load();
    }

    std::atomic<size_t> bytes{0};
    ttsHandleType voice = nullptr;
};

// An address read on the caller's thread while the synthesis thread opens
// the audio addresses of a document: each copy has a transfer of its own
// (one binding used by both once freed an invalid pointer).
TEST_F(ConcurrentCallsTest, AnAddressIsReadWhileTheSynthesisThreadChecksAudioAddresses) {
    testsupport::HttpServer texts(testsupport::HttpServer::Answer::kOk, "Hola y adi\xF3s.\n");
    testsupport::HttpServer sounds(testsupport::HttpServer::Answer::kOk,
                                   testsupport::waveBytes(kRate, 1, testsupport::tone(440, kRate, kRate / 50)));
    ASSERT_TRUE(texts.listening() && sounds.listening());
    std::string document = "<speak version='1.0' xml:lang='es'>Uno.";
    for (int n = 0; n < 20; ++n) document += "<audio src='" + sounds.url("s" + std::to_string(n) + ".wav") + "'/>";
    document += " Dos.</speak>";

    const testsupport::Watchdog watchdog("reading addresses on two threads", 120s);
    std::thread documents([&] {
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(read(document, TTS_PROCESSING_NONBLOCKING, TTS_READING_SSML), TTS_OK) << ttsGetError(instance);
        }
    });
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(read(texts.url("text.txt"), TTS_PROCESSING_NONBLOCKING, TTS_READING_DEFAULT, TTS_INPUT_FILE), TTS_OK)
            << ttsGetError(instance);
    }
    documents.join();
    EXPECT_TRUE(done());
    EXPECT_EQ(texts.requests().size(), 20u);
    EXPECT_GE(sounds.requests().size(), 4u * 20u);
}

// The speed a text's tags ask for is the text's: the instance's speed is
// what the application set, also while the text plays, and a speed set
// during the reading holds for the texts after it.
TEST_F(ConcurrentCallsTest, ASpeedSetDuringAReadingHoldsAndTagsDoNotChangeIt) {
    ASSERT_EQ(ttsSetSpeed(instance, 40), TTS_OK);
    const size_t at40 = spoken(kPlain);
    ASSERT_EQ(ttsSetSpeed(instance, 50), TTS_OK);
    ASSERT_NE(at40, spoken(kPlain)) << "the speed changes the speech";

    std::string tagged;
    // Long enough to be still read after a few calls, however fast the voice.
    for (int n = 0; n < 400; ++n) tagged += std::string(n % 2 ? "\\v100 " : "\\v0 ") + kPlain + " ";
    const testsupport::Watchdog watchdog("speeds set and read during a reading", 120s);
    ASSERT_EQ(read(tagged, TTS_PROCESSING_NONBLOCKING), TTS_OK) << ttsGetError(instance);
    std::vector<int32_t> answers;
    for (int n = 0; !ttsDone(instance); ++n) {
        if (n == 3) {
            ASSERT_EQ(ttsSetSpeed(instance, 40), TTS_OK);
            ASSERT_FALSE(ttsDone(instance)) << "the text is still being read";
        }
        int32_t speed = -1;
        ASSERT_EQ(ttsGetSpeed(instance, &speed), TTS_OK);
        if (answers.empty() || answers.back() != speed) answers.push_back(speed);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), 40) << "the speed set during the reading";
    for (int32_t speed : answers) EXPECT_TRUE(speed == 50 || speed == 40) << speed << " is a tag's";
    int32_t after = -1;
    ASSERT_EQ(ttsGetSpeed(instance, &after), TTS_OK);
    EXPECT_EQ(after, 40);
    EXPECT_EQ(spoken(kPlain), at40) << "the next text is read at the speed set";
}

// The log targets change (a validation silences the log meanwhile, a trace
// file is set) while the synthesis thread writes trace lines into them.
TEST_F(ConcurrentCallsTest, LogTargetsChangeWhileTheSynthesisThreadReports) {
    const std::string traces[] = {dir.file("a.log"), dir.file("b.log")};
    ASSERT_EQ(ttsSetInstanceParam(instance, "LogLevel", "trace"), TTS_OK);
    ASSERT_EQ(ttsSetInstanceParam(instance, "TraceFile", traces[0].c_str()), TTS_OK);
    const testsupport::Watchdog watchdog("log targets changed during readings", 120s);
    std::atomic<bool> reading{true};
    std::thread reader([&] {
        while (reading.load()) EXPECT_EQ(read(kPlain, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
    });
    const char* const document = "<speak version='1.0' xml:lang='es'>Hola.</speak>";
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(ttsValidateXML(instance, document, TTS_INPUT_BUFFER, TTS_CODING_ANSI), TTS_OK);
        EXPECT_EQ(ttsSetInstanceParam(instance, "TraceFile", traces[n % 2].c_str()), TTS_OK);
        std::this_thread::sleep_for(5ms);
    }
    reading = false;
    reader.join();
    for (const std::string& trace : traces) EXPECT_GT(std::filesystem::file_size(trace), 0u) << trace;
}

}  // namespace
