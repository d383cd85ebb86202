// A text read through the C API with a voice of a folder of voices: the
// samples of its data events, the durations that its phoneme events
// announce, and the output of FON or CAT when it is asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "stts.h"
#include "testsupport/tempdir.h"

namespace voicetest {

struct Reading {
    std::vector<int16_t> samples;
    std::vector<uint32_t> durations;  // ms, per phoneme of every phrase, in order
    uint64_t milliseconds() const {
        uint64_t sum = 0;
        for (uint32_t d : durations) sum += d;
        return sum;
    }
};

struct ReadingControls {
    int32_t speed = -1;  // on the voice's scale; -1 leaves the voice's own
    int32_t pitch = -1;
    std::string fonTap;  // a file that FON's output goes to, when not empty
    std::string catTap;  // the same for CAT's
};

inline int32_t TTSAPI takeEvent(uint32_t event, uintptr_t param, intptr_t user) {
    auto* reading = reinterpret_cast<Reading*>(user);
    if (event == TTSEVT_DATA && param) {
        const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
        const auto* first = reinterpret_cast<const int16_t*>(block->samples);
        reading->samples.insert(reading->samples.end(), first, first + block->bytes / 2);
    } else if (event == TTSEVT_PHONEMES && param) {
        uint32_t code = 0, duration = 0;
        int32_t index = 0;
        while (ttsPhoneticUtils(TTS_PHONETIC_NEXT_CODE, reinterpret_cast<const void*>(param), &code, &duration,
                                &index) == 1)
            reading->durations.push_back(duration);
    }
    return 0;
}

// Reads text (UTF-8) with voice at rate, 16-bit linear, in blocking mode.
inline Reading readAloud(const std::filesystem::path& folder, const char* voice, uint32_t rate, const char* text,
                         const ReadingControls& controls = {}) {
    const testsupport::TempDir dir;
    const std::string source =
        dir.write("voices.ses", "DataPath = " + folder.string() + "\nLibraryPath = " + testsupport::libDir() + "\n");
    Reading reading;
    ttsHandleType session = nullptr, instance = nullptr, handle = nullptr;
    EXPECT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
    EXPECT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK);
    EXPECT_EQ(ttsNewVoice(&handle, instance, voice, rate, TTS_AUDIO_LINEAR), TTS_OK);
    EXPECT_EQ(ttsActivateVoice(handle), TTS_OK);
    ttsEventCallbackType callback = takeEvent;
    EXPECT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(callback), reinterpret_cast<intptr_t>(&reading),
                                  TTS_CALLBACK_FUNCTION),
              TTS_OK);
    if (controls.speed >= 0) {
        EXPECT_EQ(ttsSetSpeed(handle, controls.speed), TTS_OK);
    }
    if (controls.pitch >= 0) {
        EXPECT_EQ(ttsSetPitch(handle, controls.pitch), TTS_OK);
    }
    const std::pair<const char*, const std::string*> taps[] = {{"FON", &controls.fonTap}, {"CAT", &controls.catTap}};
    for (auto [module, tap] : taps) {
        if (!tap->empty()) {
            EXPECT_EQ(ttsSetOutput(instance, module, nullptr, tap->c_str()), TTS_OK);
        }
    }
    EXPECT_EQ(ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING),
              TTS_OK);
    for (auto [module, tap] : taps) ttsSetOutput(instance, module, nullptr, nullptr);  // closes the file
    ttsDeleteVoice(handle);
    ttsDeleteInstance(instance);
    ttsDeleteSession(session);
    return reading;
}

}  // namespace voicetest
