// The stub destination, loaded from the library folder and called through
// its table as the engine calls it.
#include <gtest/gtest.h>
#include <string>
#include "snv/library.h"
#include "stts_audio_destination.h"
#include "testsupport/tempdir.h"

namespace {

// The tests load the stub destination once for the suite, look up its procedures by number and
// call them as plain function pointers. They check which numbers the table answers, follow one
// handle from open through data and controls to its close, and read the error texts. No file is
// involved: a block counts as taken when the call succeeds and reports its full size.
class AudioStubTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(
            SNVLoadLibrary(&library_, nullptr, "SonAudioStub", testsupport::libDir().c_str(), "SonAudioStub", nullptr),
            SNV_OK);
        ASSERT_EQ(SNVCheckLibraryVersion(&library_, nullptr), SNV_OK);
    }
    static void TearDownTestSuite() { SNVUnloadLibrary(&library_); }

    template <typename Type>
    static Type operation(uint32_t id) {
        // A null start value keeps a failed lookup from returning a stray address.
        SNVProcedure p = nullptr;
        EXPECT_EQ(SNVGetProcedure(&library_, id, &p), SNV_OK) << id;
        return reinterpret_cast<Type>(p);
    }

    static SNVLibrary library_;
};

// The static member needs this one definition outside the class; static storage starts it zeroed
// before the loader fills it.
SNVLibrary AudioStubTest::library_;

TEST_F(AudioStubTest, TheTableHandsOutOneToEightOnly) {
    for (uint32_t id = 1; id <= 8; ++id) EXPECT_NE(library_.table(id, nullptr), nullptr) << id;
    // Only the address matters: any non-null reserved argument makes the table answer null, even
    // for a number it offers.
    int reserved = 0;
    EXPECT_EQ(library_.table(0, nullptr), nullptr);
    EXPECT_EQ(library_.table(AUDIO_DESTINATION_CUSTOM_OPEN, nullptr), nullptr);
    EXPECT_EQ(library_.table(AUDIO_DESTINATION_OPEN, &reserved), nullptr);
}

// A batch destination that takes every block whole, however large, and
// answers the controls of a live handle only.
TEST_F(AudioStubTest, TakesEveryBlockAtOnceAsABatchDestination) {
    auto open = operation<AudioOpenProcedure>(AUDIO_DESTINATION_OPEN);
    auto put = operation<AudioPutDataProcedure>(AUDIO_DESTINATION_PUT_DATA);
    auto close = operation<AudioCloseProcedure>(AUDIO_DESTINATION_CLOSE);
    void* handle = nullptr;
    uint8_t realTime = 7;
    // The null file name is accepted, since the stub opens nothing.
    ASSERT_EQ(open(&handle, nullptr, 16000, "l", &realTime), 0u);
    EXPECT_EQ(realTime, 0);
    const std::string block(100000, 'x');
    uint32_t accepted = 0;
    EXPECT_EQ(put(handle, block.data(), static_cast<uint32_t>(block.size()), &accepted), 0u);
    EXPECT_EQ(accepted, block.size());
    EXPECT_EQ(put(handle, nullptr, 0, &accepted), 0u);
    for (uint32_t id : {AUDIO_DESTINATION_STOP, AUDIO_DESTINATION_PAUSE, AUDIO_DESTINATION_RESUME})
        EXPECT_EQ(operation<AudioControlProcedure>(id)(handle), 0u) << id;
    EXPECT_EQ(close(handle), 0u);
    // The close removed the handle from the live ones, so this close and the put after it are
    // refused by lookup.
    EXPECT_NE(close(handle), 0u) << "a closed handle is not used again";
    EXPECT_NE(put(handle, block.data(), 1, &accepted), 0u);
    EXPECT_EQ(accepted, 0u);
}

TEST_F(AudioStubTest, ExplainsItsCodesWithinTheBuffer) {
    auto message = operation<AudioGetErrorMessageProcedure>(AUDIO_DESTINATION_ERROR_MESSAGE);
    char text[64];
    ASSERT_EQ(message(1, text, sizeof text), 0u);
    EXPECT_STREQ(text, "Malloc error");
    // An unlisted code gets the fallback text, cut to four letters plus the terminator.
    ASSERT_EQ(message(999, text, 5), 0u);
    EXPECT_STREQ(text, "Unde");
    EXPECT_NE(message(1, nullptr, 10), 0u);
}

}  // namespace
