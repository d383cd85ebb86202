// The listening voice Pablo in a session that reports the engine's messages
// of every level, the base of the tests that read through him; each test
// hears the events with a callback of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include "stts.h"
#include "testsupport/tempdir.h"

namespace voicetest {

class PabloSessionTest : public testing::Test {
protected:
    // Skips the test when the voice was not built.
    void openPablo(ttsEventCallbackType callback, intptr_t user) {
        if (!std::filesystem::exists(std::filesystem::path(VOICEBUILD_VOICE) / "Pablo.vde"))
            GTEST_SKIP() << "the listening voice was not built";
        const std::string source =
            dir_.write("pablo.ses", std::string("DataPath = ") + VOICEBUILD_VOICE +
                                        "\nLibraryPath = " + testsupport::libDir() + "\nLogLevel = reserved\n");
        ASSERT_EQ(ttsNewSession(&session_, source.c_str()), TTS_OK);
        ASSERT_EQ(ttsNewInstance(&instance_, session_, nullptr), TTS_OK);
        ASSERT_EQ(ttsNewVoice(&voice_, instance_, "Pablo", 16000, TTS_AUDIO_LINEAR), TTS_OK);
        ASSERT_EQ(ttsActivateVoice(voice_), TTS_OK);
        ASSERT_EQ(ttsRegisterCallback(instance_, reinterpret_cast<void*>(callback), user, TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    void TearDown() override {
        if (voice_) ttsDeleteVoice(voice_);
        if (instance_) ttsDeleteInstance(instance_);
        if (session_) ttsDeleteSession(session_);
    }

    const testsupport::TempDir dir_;
    ttsHandleType session_ = nullptr, instance_ = nullptr, voice_ = nullptr;
};

}  // namespace voicetest
