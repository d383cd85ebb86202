// Speech as an application gets it through the C interface: fixvox reads
// into ASF files and onto an HTTP stream through SonAudioAsf.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "asf_test_support.h"
#include "core/stage/channel_records.h"
#include "stts.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace {

// Several seconds of speech.
const char* const kLongText =
    "El tren de las ocho y media sali\xF3 de la estaci\xF3n con veinte minutos de retraso, "
    "y nadie sab\xED"
    "a a qu\xE9 hora llegar\xED"
    "an a Madrid. Los viajeros esperaban en el and\xE9n sin decir nada.";

struct Heard {
    uint64_t dataBytes = 0;
    int notSent = 0;
    std::vector<std::string> errors;
};

int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
    auto* heard = reinterpret_cast<Heard*>(user);
    // Only blocks that carry a record are counted; the sum is the length of the speech in bytes,
    // against which the decoded files are measured.
    if (event == TTSEVT_DATA && param) heard->dataBytes += reinterpret_cast<const AcuBlockType*>(param)->bytes;
    if (event == TTSEVT_NOTSENT) ++heard->notSent;
    // The text is copied into a string, so it does not matter how long the engine keeps its own.
    if (event == TTSEVT_ERROR && param) heard->errors.emplace_back(reinterpret_cast<const char*>(param));
    return 0;
}

class AsfSpeechTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string source = dir.write("voices.ses", std::string("DataPath = ") + ASF_TEST_VOICES +
                                                               "\nLibraryPath = " + testsupport::libDir() + "\n");
        // The order matters: the instance needs the session, and the callback and the voice need
        // the instance.
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK) << ttsGetError(session);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&heard),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", 16000, "l"), TTS_OK) << ttsGetError(instance);
    }
    void TearDown() override {
        // The instance goes before the session it was made in. Either may be null, after a failed
        // SetUp or a test that deleted the instance itself.
        if (instance) ttsDeleteInstance(instance);
        if (session) ttsDeleteSession(session);
    }
    SNVResult read(const char* text) {
        // Blocking, so the events of the read have been counted in heard when this returns.
        return ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING);
    }

    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
    Heard heard;
};

TEST_F(AsfSpeechTest, EachReadIntoANumberedFile) {
    ASSERT_EQ(ttsSetAudio(instance, "SonAudioAsf", dir.file("out%%.asf").c_str(), "l", 0), TTS_OK)
        << ttsGetError(instance);
    std::vector<uint64_t> bytes;
    // The text is in a single-byte coding. No hex digit follows an escape here, so these literals
    // need no split as kLongText does before an "a".
    for (const char* text : {"Hola, buenos d\xEDs.", "El tren sali\xF3 tarde."}) {
        // Assigned in place, since the callback holds the address of this object.
        heard = {};
        ASSERT_EQ(read(text), TTS_OK) << ttsGetError(instance);
        bytes.push_back(heard.dataBytes);
        EXPECT_TRUE(heard.errors.empty());
    }
    // Deleting the instance closes the destination, so the last file is complete before it is
    // decoded; the null keeps TearDown from deleting it again.
    ASSERT_EQ(ttsDeleteInstance(instance), TTS_OK);
    instance = nullptr;
    for (size_t i = 0; i < bytes.size(); ++i) {
        SCOPED_TRACE(i);
        Decoded d = decode(dir.file("out0" + std::to_string(i + 1) + ".asf"));
        EXPECT_EQ(d.codec, "wmav2");
        EXPECT_EQ(d.rate, 16000);
        EXPECT_EQ(d.channels, 1);
        // 16000 samples of two bytes make 32000 bytes a second.
        const double seconds = bytes[i] / 32000.0;
        // Guards the bounds below, which an empty read with an empty file would otherwise meet.
        EXPECT_GT(seconds, 0.2);
        EXPECT_GE(d.seconds, seconds);
        EXPECT_LE(d.seconds, seconds + kSlackSeconds);
    }
}

// Streaming is real time: the destination holds the engine to the clock
// instead of letting its queue fill and its blocks be dropped.
TEST_F(AsfSpeechTest, AStreamDropsNothing) {
    const std::string port = "port=" + std::to_string(freePort());
    ASSERT_EQ(ttsSetAudio(instance, "SonAudioAsf", port.c_str(), "l", 0), TTS_OK) << ttsGetError(instance);
    ASSERT_EQ(read(kLongText), TTS_OK) << ttsGetError(instance);
    // More than five seconds of speech, well over the two seconds a stream takes at once in
    // asf_plugin_test.cpp, so the engine really has to wait.
    EXPECT_GT(heard.dataBytes, 5u * 32000);
    EXPECT_EQ(heard.notSent, 0);
    EXPECT_TRUE(heard.errors.empty());
}

}  // namespace
