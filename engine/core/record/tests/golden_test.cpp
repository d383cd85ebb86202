// The golden cases of the stages, in testdata/golden/<stage>/: <case>.in is
// the input of the stage (the text to read for TOP, else what the stage's
// reader takes), run through the engine's own pipeline with that stage as
// first and last module; <case>.txt is a text read from TOP on to the stage
// (for stages that read no input of their own). Both run in the castilian
// test voice fixvox of the Spanish module; the stage's output, tapped
// through its writer, must equal <case>.out byte for byte. A stage without
// cases is skipped.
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
constexpr const char* kVoice = "fixvox";

struct GoldenCase {
    uint32_t module;
    fs::path input;  // empty: the stage has no case
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << SNVModuleName(c.module) << " " << (c.input.empty() ? "(no case)" : c.input.filename().string());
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

// Every case of every stage, in name order; a stage without any case gives
// one empty case, so that it shows as skipped.
std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) {
        std::vector<fs::path> inputs;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(goldenFolder() / lowerName(m), error)) {
            if (entry.path().extension() == ".in" || entry.path().extension() == ".txt") inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());
        if (inputs.empty()) cases.push_back({m, {}});
        for (const fs::path& input : inputs) cases.push_back({m, input});
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<GoldenCase>& info) {
    const fs::path& input = info.param.input;
    std::string name = lowerName(info.param.module) + "_" + (input.empty() ? "none" : input.stem().string());
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A line diff of the expected and the actual text: "-" lines only expected,
// "+" lines only produced, "  " lines in both (longest common subsequence).
std::string lineDiff(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = linesOf(expected), b = linesOf(actual);
    std::vector<std::vector<size_t>> common(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string diff;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            diff += "  " + a[i++] + "\n";
            ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            diff += "+ " + b[j++] + "\n";
        } else {
            diff += "- " + a[i++] + "\n";
        }
    }
    return diff;
}

class GoldenTest : public testing::TestWithParam<GoldenCase> {
protected:
    // A file of this process's own: the cases run side by side.
    static fs::path scratch(const std::string& name) {
        return fs::path(testing::TempDir()) / (std::to_string(getpid()) + "_" + name);
    }

    void SetUp() override {
        for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) SNVSetStage(m, nullptr);
        // A session over the test voices, with its stages' session data.
        const fs::path source = scratch("golden.ses");
        std::ofstream(source) << "DataPath = " << STTS_TEST_VOICES << "\nLibraryPath = " << testsupport::libDir()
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
    std::string run(uint32_t module, const fs::path& input) {
        EXPECT_FALSE(SNV_IS_ERROR(SNVOpen(&record_, sessionHandle_->record, nullptr, 0)));
        if (!record_) return {};
        EXPECT_EQ(SNVOpenVoiceRequest(record_, kVoice, 16000, "l", nullptr, nullptr), SNV_OK) << record_->log.lastError;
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
            const std::string content = readFile(input);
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
        const std::string output = readFile(tapped);
        fs::remove(tapped);
        return output;
    }

    SNVSessionHandle* sessionHandle_ = nullptr;
    SNVInstanceRecord* record_ = nullptr;
};

TEST_P(GoldenTest, StageOutputMatches) {
    const GoldenCase& c = GetParam();
    if (c.input.empty()) GTEST_SKIP() << "no golden case for " << SNVModuleName(c.module);
    fs::path expectedPath = c.input;
    expectedPath.replace_extension(".out");
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing";
    const std::string expected = readFile(expectedPath);
    const std::string actual = run(c.module, c.input);
    EXPECT_TRUE(actual == expected) << c.input << " gave another text (- expected, + produced):\n"
                                    << lineDiff(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Stages, GoldenTest, testing::ValuesIn(goldenCases()), caseName);

}  // namespace
