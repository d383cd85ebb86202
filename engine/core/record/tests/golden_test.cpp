// The golden cases of the stages, in testdata/golden/<stage>/: <case>.in is
// the input of the stage (the text to read for TOP, else what the stage's
// reader takes), run through the engine's own pipeline with that stage as
// first and last module; <case>.txt is a text read from TOP on to the stage
// (for stages that read no input of their own). The cases of a stage's
// folder run in the castilian test voice fixvox of the Spanish module, those
// of its subfolder <voice>/ in that voice (a listening voice that this build
// did not make skips them). The stage's output, tapped through its writer,
// must equal <case>.out byte for byte. A stage without cases is skipped;
// SIG's and ACU's cases, speech, are read elsewhere.
// STTS_GOLDEN_UPDATE=1 writes each output as its <case>.out instead.
#include "testsupport/golden.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "core/handle/handles.h"
#include "core/record/change_messages.h"
#include "core/record/modular_structure.h"
#include "core/record/scheduler.h"
#include "core/session/session.h"
#include "core/stage/read_element.h"
#include "core/testing/stage_seam.h"
#include "testsupport/tempdir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxPasses = 100000;  // a case that needs more is taken to hang
constexpr const char* kTestVoice = "fixvox";

struct GoldenCase {
    uint32_t module;
    fs::path input;  // empty: the stage has no case
    std::string voice;
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << SNVModuleName(c.module) << " " << c.voice << " "
         << (c.input.empty() ? "(no case)" : c.input.filename().string());
}

// The test's environment names the folder; listing the tests runs without it.
fs::path goldenFolder() {
    const char* testdata = std::getenv("STTS_TESTDATA");
    return fs::path(testdata ? testdata : STTS_SOURCE_TESTDATA) / "golden";
}

std::string lowerName(uint32_t module) {
    std::string name = SNVModuleName(module);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// The inputs of a folder, in name order.
std::vector<fs::path> inputsIn(const fs::path& folder) {
    std::vector<fs::path> inputs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".in" || entry.path().extension() == ".txt") inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// Every case of every stage, in name order, the test voice's first; a stage
// without any case gives one empty case, so that it shows as skipped.
std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    // SIG's and ACU's cases are read through the C interface, as an
    // application reads speech (engine/api/tests/audio_golden_test.cpp).
    for (uint32_t m = 0; m < SNV_SIG; ++m) {
        const fs::path folder = goldenFolder() / lowerName(m);
        const size_t before = cases.size();
        for (const fs::path& input : inputsIn(folder)) cases.push_back({m, input, kTestVoice});
        std::vector<fs::path> voices;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_directory()) voices.push_back(entry.path());
        }
        std::sort(voices.begin(), voices.end());
        for (const fs::path& voice : voices) {
            for (const fs::path& input : inputsIn(voice)) cases.push_back({m, input, voice.filename().string()});
        }
        if (cases.size() == before) cases.push_back({m, {}, kTestVoice});
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<GoldenCase>& info) {
    const fs::path& input = info.param.input;
    std::string name = lowerName(info.param.module) + "_" +
                       (info.param.voice == kTestVoice ? "" : info.param.voice + "_") +
                       (input.empty() ? "none" : input.stem().string());
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class GoldenTest : public testing::TestWithParam<GoldenCase> {
protected:
    // A file of this process's own: the cases run side by side.
    static fs::path scratch(const std::string& name) {
        return fs::path(testing::TempDir()) / (std::to_string(getpid()) + "_" + name);
    }

    void SetUp() override {
        for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) SNVSetStage(m, nullptr);
    }
    // A session over the folder of the voice's files, with its stages'
    // session data.
    void openSession(const fs::path& voices) {
        const fs::path source = scratch("golden.ses");
        std::ofstream(source) << "DataPath = " << voices.string() << "\nLibraryPath = " << testsupport::libDir()
                              << "\n";
        ASSERT_EQ(SNVNewSession(&sessionHandle_, source.string().c_str(), false), SNV_OK);
        sessionHandle_->record->log.target[0] = 0;
        sessionHandle_->record->log.traceTarget[0] = 0;
    }
    void TearDown() override {
        SNVClose(record_);
        if (sessionHandle_) SNVDeleteSession(sessionHandle_, false);
        fs::remove(scratch("golden.ses"));
    }

    // Runs the case and returns what the stage's tap wrote.
    // The voice reads at 16000 Hz, or at 8000 Hz where it offers no more (in
    // a record of its own: the refused request leaves its own traces).
    std::string run(uint32_t module, const fs::path& input, const std::string& voice) {
        for (uint32_t rate : {16000u, 8000u}) {
            EXPECT_FALSE(SNV_IS_ERROR(SNVOpen(&record_, sessionHandle_->record, nullptr, 0)));
            if (!record_) return {};
            if (SNVOpenVoiceRequest(record_, voice.c_str(), rate, "l", nullptr, nullptr) == SNV_OK) break;
            SNVClose(record_);
            record_ = nullptr;
        }
        EXPECT_NE(record_, nullptr) << voice << " opens at neither 16000 nor 8000 Hz";
        if (!record_) return {};
        const std::string name = SNVModuleName(module);
        const std::string inputName = input.string();
        const bool text = module == SNV_TOP || input.extension() == ".txt";
        EXPECT_EQ(SNVSetModularStructure(record_, text ? "TOP" : name.c_str(), name.c_str(),
                                         text ? nullptr : inputName.c_str()),
                  SNV_OK);
        const fs::path tapped = scratch("golden_" + name + ".out");
        EXPECT_EQ(SNVSetOutputTap(record_, name.c_str(), nullptr, tapped.string().c_str()), SNV_OK)
            << record_->log.lastError;
        if (text) {
            const std::string content = testsupport::fileBytes(input);
            SNVListAppend(record_->readList, SNVAllocReadElement(content.data(), content.size(), 0, 0, nullptr, 0, 1));
        }
        SNVStartReading(record_);
        // With TOP as the last module the pipeline is idle after each
        // paragraph while the text is still being read. Without TOP the
        // text ends with the file: a further pass would read it again.
        int passes = 0;
        do {
            EXPECT_EQ(SNVSynthesisPass(record_), SNV_OK) << record_->log.lastError;
        } while ((record_->state != SNV_STATE_IDLE || (text && record_->shared.top.textInProgress)) &&
                 ++passes < kMaxPasses);
        EXPECT_LT(passes, kMaxPasses) << "the case does not end";
        SNVSetOutputTap(record_, name.c_str(), nullptr, nullptr);
        const std::string output = testsupport::fileBytes(tapped);
        fs::remove(tapped);
        return output;
    }

    SNVSessionHandle* sessionHandle_ = nullptr;
    SNVInstanceRecord* record_ = nullptr;
};

TEST_P(GoldenTest, StageOutputMatches) {
    const GoldenCase& c = GetParam();
    if (c.input.empty()) GTEST_SKIP() << "no golden case for " << SNVModuleName(c.module);
    const fs::path voices = testsupport::goldenVoiceFolder(c.voice, {STTS_TEST_VOICES, STTS_LISTENING_VOICES});
    if (voices.empty()) GTEST_SKIP() << "this build made no voice " << c.voice;
    openSession(voices);
    const std::string actual = run(c.module, c.input, c.voice);
    fs::path expected = c.input;
    expected.replace_extension(".out");
    EXPECT_TRUE(testsupport::matchesGolden(expected, actual)) << "the case " << c.input;
}

INSTANTIATE_TEST_SUITE_P(Stages, GoldenTest, testing::ValuesIn(goldenCases()), caseName);

}  // namespace
