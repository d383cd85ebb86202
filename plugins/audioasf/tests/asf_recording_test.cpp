// The ASF destination's commands, driven through a recording writer: the
// order of the writer's calls, the sample times, and what each failure of the
// writer gives.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "asf_destination.h"
#include "audio_asf.h"
#include "plat/testing/recording_media_writer.h"
#include "testsupport/tempdir.h"

using namespace audioasf;
using Calls = std::vector<std::string>;

namespace {

class AsfRecordingTest : public ::testing::Test {
protected:
    // The record is shared by all tests of the program, so calls left from an earlier one would
    // spoil the comparison.
    void SetUp() override { record().clear(); }
    static plat::testing::MediaWriterRecord& record() { return plat::testing::mediaWriterRecord(); }
    uint32_t open(const std::string& parameter, const char* coding = "l", uint32_t rate = 16000) {
        realTime_ = 7;
        return AsfDestination::open(parameter.c_str(), rate, coding, &realTime_, 0, plat::testing::recordingMediaWriter,
                                    &d_);
    }
    uint32_t put(uint32_t bytes) {
        // The extra sample covers an odd byte count: 321 bytes need 161 samples, where 321 / 2
        // gives only 160.
        std::vector<int16_t> samples(bytes / 2 + 1, 0);
        return d_->putData(samples.data(), bytes);
    }
    testsupport::TempDir dir_;
    // Declared after dir_ and therefore destroyed before it, so the destination lets go of its
    // files before their folder goes.
    std::unique_ptr<AsfDestination> d_;
    uint8_t realTime_ = 7;
};

TEST_F(AsfRecordingTest, PlainFileKeepsEveryUtteranceInOneStream) {
    const std::string name = dir_.file("speech.asf");
    ASSERT_EQ(open(name), 0u);
    EXPECT_EQ(realTime_, 0);
    ASSERT_EQ(put(32000), 0u);
    ASSERT_EQ(put(16000), 0u);
    ASSERT_EQ(d_->putData(nullptr, 0), 0u);
    // The end mark neither ends a plain file nor restarts its clock: this write begins at
    // 15000000, after one second and a half second of samples.
    ASSERT_EQ(put(3200), 0u);
    ASSERT_EQ(d_->putData(nullptr, 0), 0u);
    // Destroying the destination is what makes it end the file and release the writer, so the
    // record is compared only afterwards.
    d_.reset();
    // 32000 bytes at 16000 Hz are one second: 10^7 units of 100 ns.
    EXPECT_EQ(record().taken(), (Calls{"create", "prepare 16000", "file " + name, "begin", "write 16000 at 0",
                                       "write 8000 at 10000000", "write 1600 at 15000000", "end", "release"}));
}

TEST_F(AsfRecordingTest, NumberedFilesEachHoldOneUtterance) {
    ASSERT_EQ(open(dir_.file("out%%.asf")), 0u);
    ASSERT_EQ(put(320), 0u);
    ASSERT_EQ(d_->putData(nullptr, 0), 0u);
    ASSERT_EQ(put(640), 0u);
    ASSERT_EQ(d_->putData(nullptr, 0), 0u);
    d_.reset();
    // One writer, prepared once, serves both files, but the sample time starts again at 0 in each.
    // The end mark has already ended the second file, so destruction adds only the release.
    EXPECT_EQ(record().taken(),
              (Calls{"create", "prepare 16000", "file " + dir_.file("out01.asf"), "begin", "write 160 at 0", "end",
                     "file " + dir_.file("out02.asf"), "begin", "write 320 at 0", "end", "release"}));
}

TEST_F(AsfRecordingTest, NetworkModeStreamsEachUtterance) {
    ASSERT_EQ(open("port=8080"), 0u);
    EXPECT_EQ(realTime_, 1);
    ASSERT_EQ(put(320), 0u);
    ASSERT_EQ(d_->putData(nullptr, 0), 0u);
    ASSERT_EQ(put(320), 0u);
    // The second utterance has no end mark; destruction must end it before it closes the sink and
    // releases the writer.
    d_.reset();
    EXPECT_EQ(record().taken(), (Calls{"create", "sink 8080 for 50", "prepare 16000", "begin", "write 160 at 0", "end",
                                       "begin", "write 160 at 0", "end", "close sink", "release"}));
}

// A failing open leaves no worker and no writer behind.
TEST_F(AsfRecordingTest, RefusedOpens) {
    // The member failing names the writer's call that is made to fail, and an empty string lets
    // them all succeed. Refusals for the coding, the name or the port come before a writer is even
    // created, so their calls are empty.
    struct Case {
        const char* parameter;
        const char* coding;
        const char* failing;
        uint32_t result;
        Calls calls;
    } cases[] = {
        {"speech.asf", "a", "", kInvalidCoding, {}},
        {"", "l", "", kMissingFileName, {}},
        {"port=x", "l", "", kInvalidParameter, {}},
        {"port=70000", "l", "", kInvalidParameter, {}},
        {"speech.asf", "l", "prepare", kUnsupportedFormat, {"create", "prepare 16000", "release"}},
        {"port=8080", "l", "sink", kNetworkError, {"create", "sink 8080 for 50", "release"}},
        {"port=8080 address=127.0.0.1",
         "l",
         "sink",
         kNetworkError,
         {"create", "sink 127.0.0.1:8080 for 50", "release"}},
        {"speech.asf",
         "l",
         "begin",
         kCannotOpenOutput,
         {"create", "prepare 16000", "file speech.asf", "begin", "release"}},
        {"port=8080",
         "l",
         "begin",
         kWriteError,
         {"create", "sink 8080 for 50", "prepare 16000", "begin", "close sink", "release"}},
    };
    for (const Case& c : cases) {
        record().clear();
        // Set before open, because the calls that are to fail are made inside it.
        if (*c.failing) record().failing.insert(c.failing);
        EXPECT_EQ(
            AsfDestination::open(c.parameter, 16000, c.coding, &realTime_, 0, plat::testing::recordingMediaWriter, &d_),
            c.result)
            << c.parameter << " " << c.failing;
        EXPECT_EQ(d_, nullptr);
        // The exact list shows that nothing follows the failing call except cleaning up: the
        // release, and before it closing the sink if one was made.
        EXPECT_EQ(record().taken(), c.calls) << c.parameter << " " << c.failing;
    }
}

TEST_F(AsfRecordingTest, NumberedProbeFailureEndsTheWorker) {
    EXPECT_EQ(open(dir_.file("missing/out%%.asf")), kCannotOpenOutput);
    EXPECT_EQ(d_, nullptr);
    // The missing folder is found without the writer: no "file" call is recorded, only the release
    // of what was prepared.
    EXPECT_EQ(record().taken(), (Calls{"create", "prepare 16000", "release"}));
}

TEST_F(AsfRecordingTest, WriteFailureIsAWriteError) {
    ASSERT_EQ(open(dir_.file("speech.asf")), 0u);
    // Set only after open has succeeded, so the failure meets the samples; put() must return it
    // itself rather than leave it to a later call.
    record().failing.insert("write");
    EXPECT_EQ(put(320), kWriteError);
}

}  // namespace
