// The golden cases of speech, in testdata/golden/sig/ and golden/acu/: each
// <case>.txt is read through the C interface, in the test voice fixvox, or in
// the voice <voice> for the cases of the subfolder <voice>/ (a listening
// voice that this build did not make skips them), at 16000 Hz linear, or
// 8000 Hz where the voice offers no more. SIG's cases are read from TOP to
// SIG, the samples SIG's tap writes; ACU's by the whole pipeline, the samples
// of the data events and the phonemes their blocks start. Either must give
// the summary in <case>.out (testsupport/golden.h); STTS_GOLDEN_UPDATE=1
// writes it there instead.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "stts.h"
#include "testsupport/golden.h"
#include "testsupport/tempdir.h"

namespace audio_golden_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTestVoice = "fixvox";

struct AudioCase {
    std::string stage;  // "SIG" or "ACU"
    fs::path text;
    std::string voice;
};

void PrintTo(const AudioCase& c, std::ostream* out) {
    *out << c.stage << " " << c.voice << " " << c.text.filename().string();
}

// The test's environment names the folder; listing the tests runs without it.
fs::path stageFolder(const std::string& stage) {
    const char* testdata = std::getenv("STTS_TESTDATA");
    std::string folder = stage;
    for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fs::path(testdata ? testdata : API_SOURCE_TESTDATA) / "golden" / folder;
}

std::vector<fs::path> textsIn(const fs::path& folder) {
    std::vector<fs::path> texts;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".txt") texts.push_back(entry.path());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<AudioCase> audioCases() {
    std::vector<AudioCase> cases;
    for (const std::string stage : {"SIG", "ACU"}) {
        for (const fs::path& text : textsIn(stageFolder(stage))) cases.push_back({stage, text, kTestVoice});
        std::vector<fs::path> voices;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(stageFolder(stage), error)) {
            if (entry.is_directory()) voices.push_back(entry.path());
        }
        std::sort(voices.begin(), voices.end());
        for (const fs::path& voice : voices) {
            for (const fs::path& text : textsIn(voice)) cases.push_back({stage, text, voice.filename().string()});
        }
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<AudioCase>& info) {
    std::string name = info.param.stage + "_" + info.param.voice + "_" + info.param.text.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// What the application heard: the samples of the data events and the
// phonemes their blocks start.
struct Heard {
    std::vector<int16_t> samples;
    size_t phonemeStarts = 0;
    std::vector<std::string> errors;
};

int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
    auto* heard = reinterpret_cast<Heard*>(user);
    if (event == TTSEVT_ERROR) heard->errors.push_back(reinterpret_cast<const char*>(param));
    if (event != TTSEVT_DATA || !param) return 0;
    const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
    const size_t count = block->bytes / sizeof(int16_t);
    const size_t at = heard->samples.size();
    heard->samples.resize(at + count);
    std::memcpy(heard->samples.data() + at, block->samples, count * sizeof(int16_t));
    heard->phonemeStarts += block->phonemeStart;
    return 0;
}

class AudioGoldenTest : public testing::TestWithParam<AudioCase> {
protected:
    void TearDown() override {
        if (instance_) {
            EXPECT_EQ(ttsDeleteInstance(instance_), TTS_OK);
        }
        if (session_) {
            EXPECT_EQ(ttsDeleteSession(session_), TTS_OK);
        }
    }

    testsupport::TempDir dir_;
    ttsHandleType session_ = nullptr;
    ttsHandleType instance_ = nullptr;
};

TEST_P(AudioGoldenTest, SpeechMatches) {
    const AudioCase& c = GetParam();
    const fs::path voices = testsupport::goldenVoiceFolder(c.voice, {API_TEST_VOICES, API_LISTENING_VOICES});
    if (voices.empty()) GTEST_SKIP() << "this build made no voice " << c.voice;
    const std::string source =
        dir_.write("voices.ses", "DataPath = " + voices.string() + "\nLibraryPath = " + testsupport::libDir() + "\n");
    ASSERT_EQ(ttsNewSession(&session_, source.c_str()), TTS_OK);
    ASSERT_EQ(ttsNewInstance(&instance_, session_, nullptr), TTS_OK) << ttsGetError(session_);
    Heard heard;
    ASSERT_EQ(ttsRegisterCallback(instance_, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&heard),
                                  TTS_CALLBACK_FUNCTION),
              TTS_OK);
    ttsHandleType handle = nullptr;
    uint32_t rate = 16000;
    if (ttsNewVoice(&handle, instance_, c.voice.c_str(), rate, "l") != TTS_OK) rate = 8000;
    if (!handle) {
        ASSERT_EQ(ttsNewVoice(&handle, instance_, c.voice.c_str(), rate, "l"), TTS_OK) << ttsGetError(instance_);
    }
    heard.errors.clear();  // the refusal of a rate the voice does not offer
    const std::string text = c.text.string();
    const std::string tapped = dir_.file("sig.raw");
    if (c.stage == "SIG") {
        ASSERT_EQ(ttsSetModularStructure(instance_, "TOP", "SIG", nullptr), TTS_OK) << ttsGetError(instance_);
        ASSERT_EQ(ttsSetOutput(instance_, "SIG", nullptr, tapped.c_str()), TTS_OK) << ttsGetError(instance_);
    }
    EXPECT_EQ(
        ttsRead(instance_, text.c_str(), TTS_INPUT_FILE, TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING),
        TTS_OK)
        << ttsGetError(instance_);
    EXPECT_EQ(ttsDeleteVoice(handle), TTS_OK);
    for (const std::string& error : heard.errors) ADD_FAILURE() << error;
    std::string summary;
    if (c.stage == "SIG") {
        ASSERT_EQ(ttsSetOutput(instance_, "SIG", nullptr, nullptr), TTS_OK);
        const std::string bytes = testsupport::fileBytes(tapped);
        std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
        summary = testsupport::audioSummary(samples, rate);
    } else {
        summary = testsupport::audioSummary(heard.samples, rate) + "phoneme starts " +
                  std::to_string(heard.phonemeStarts) + "\n";
    }
    fs::path expected = c.text;
    expected.replace_extension(".out");
    EXPECT_TRUE(testsupport::matchesGolden(expected, summary)) << "the case " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Speech, AudioGoldenTest, testing::ValuesIn(audioCases()), caseName);

}  // namespace
}  // namespace audio_golden_test
