// Every input that once made a fuzz target fail, kept under
// testdata/crashes/<target>/, is read again through the same target: a fault
// that comes back shows as a crash or a sanitizer report here. The seeds of
// fuzz/seeds/<target>/ run too, so that every target stays in working order.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>
#include "fuzz_target.h"

namespace fuzz {
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace fuzz

namespace {

std::filesystem::path crashesOf(const char* target) {
    const char* testdata = std::getenv("STTS_TESTDATA");
    return std::filesystem::path(testdata ? testdata : "testdata") / "crashes" / target;
}

std::vector<uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayTest : public testing::TestWithParam<fuzz::Target> {};

// In the order of their names: a target keeps its engine from one input to
// the next, and some faults need inputs read one after the other.
void runEvery(const fuzz::Target& target, const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> input = bytesOf(file);
        EXPECT_EQ(target.run(input.data(), input.size()), 0);
    }
}

TEST_P(ReplayTest, KeptInputsAndSeedsRunThroughTheirTarget) {
    runEvery(GetParam(), crashesOf(GetParam().name));
    runEvery(GetParam(), std::filesystem::path(STTS_FUZZ_SEEDS) / GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, testing::ValuesIn(fuzz::targets().begin(), fuzz::targets().end()),
                         [](const testing::TestParamInfo<fuzz::Target>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
