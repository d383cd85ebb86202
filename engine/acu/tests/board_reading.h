// A test fixture of an instance that reads fixvox through SonAudioBoard on the
// null wave-out device (paced like a sound card), its events going to a
// listener of the test's own: Listener has a static hear(event, param, user)
// callback for the listener passed as user.
#pragma once
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include "plat/waveout.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace acu_test {

// A little over two seconds of audio, sentence by sentence, as SSML.
inline constexpr const char* kText =
    "<speak version='1.0' xml:lang='es'>El tren sali\xF3 de la estaci\xF3n con retraso. "
    "Nadie sab\xED"
    "a cu\xE1ndo llegar\xED"
    "a a Madrid.</speak>";

template <class Listener>
class BoardReading : public testing::Test {
protected:
    void SetUp() override {
        setenv("STTS_WAVEOUT", "null", 1);
        plat::setNullWaveOutPaced(true);
        const std::string source = dir.write("voices.ses", std::string("DataPath = ") + ACU_TEST_VOICES +
                                                               "\nLibraryPath = " + testsupport::libDir() + "\n");
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK) << ttsGetError(session);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", 16000, "l"), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsActivateVoice(voice), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsSetAudio(instance, "SonAudioBoard", "", "l", 0), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&Listener::hear),
                                      reinterpret_cast<intptr_t>(&listener), TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
        unsetenv("STTS_WAVEOUT");
    }

    // A marked-up text, read as SSML.
    SNVResult read(const char* text, uint32_t mode = TTS_PROCESSING_NONBLOCKING) {
        return ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_SSML, mode);
    }

    testsupport::TempDir dir;
    Listener listener;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
};

}  // namespace acu_test
