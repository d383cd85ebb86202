// Speed and pitch change how long a voice speaks only as its phonemes say:
// at every speed and pitch of the scale the samples a reading writes last
// what its phoneme events announce, with the test voice fixvox (whose units
// are copied as recorded, and rebuilt period by period away from its own
// speed and pitch) and the listening voices where the build made them.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include "voice_reading.h"

namespace {

struct SpeakingVoice {
    const char* name;
    const char* folder;
    uint32_t rate;
};

const SpeakingVoice kVoices[] = {
    {"fixvox", TEST_VOICES, 16000},
    {"Pablo", VOICEBUILD_VOICE, 16000},
    {RECORDED_VOICE_NAME, VOICEBUILD_VOICE, 8000},
};

constexpr const char* kText = "Buenos días. El tren para Sevilla sale a las ocho y media de la mañana.";  // UTF-8
constexpr double kTolerance = 0.03;
constexpr int32_t kScale[] = {20, 30, 40, 50, 60, 70, 80};  // 50: the voice's own

voicetest::ReadingControls atSpeed(int32_t speed) {
    voicetest::ReadingControls c;
    c.speed = speed;
    return c;
}

voicetest::ReadingControls atPitch(int32_t pitch) {
    voicetest::ReadingControls c;
    c.pitch = pitch;
    return c;
}

class SpeedPitchTest : public testing::TestWithParam<SpeakingVoice> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(GetParam().folder) /
                                     (std::string(GetParam().name) + ".vde")))
            GTEST_SKIP() << "the voice " << GetParam().name << " was not built";
    }
    // The reading and its samples' length in ms.
    double speak(const voicetest::ReadingControls& controls, uint64_t* announced) const {
        const SpeakingVoice& v = GetParam();
        const voicetest::Reading r = voicetest::readAloud(v.folder, v.name, v.rate, kText, controls);
        *announced = r.milliseconds();
        return 1000.0 * static_cast<double>(r.samples.size()) / v.rate;
    }
};

TEST_P(SpeedPitchTest, TheSpeechLastsWhatItsPhonemesAnnounceAtEverySpeedAndPitch) {
    uint64_t announced = 0;
    const double own = speak({}, &announced);
    ASSERT_GT(announced, 2000u);
    EXPECT_NEAR(own, announced, kTolerance * announced);
    double slower = 0;  // the length at the speed before, which must not be shorter
    for (int32_t speed : kScale) {
        const double length = speak(atSpeed(speed), &announced);
        EXPECT_NEAR(length, announced, kTolerance * announced) << "speed " << speed;
        if (slower > 0) {
            EXPECT_LE(length, slower) << "speed " << speed << " against the slower " << speed - 10;
        }
        slower = length;
    }
    for (int32_t pitch : kScale) {
        const double length = speak(atPitch(pitch), &announced);
        EXPECT_NEAR(length, announced, kTolerance * announced) << "pitch " << pitch;
        EXPECT_NEAR(length, own, kTolerance * own) << "pitch " << pitch << " against the voice's own";
    }
}

INSTANTIATE_TEST_SUITE_P(Voices, SpeedPitchTest, testing::ValuesIn(kVoices),
                         [](const testing::TestParamInfo<SpeakingVoice>& voice) {
                             return std::string(voice.param.name);
                         });

}  // namespace
