// Binding a library that may be missing, without a word in the log.
#include "core/session/quiet_library.h"
#include <gtest/gtest.h>
#include "core/testing/descriptor_fixture.h"

namespace {

TEST(QuietLibrary, AMissingLibraryLeavesNoMessageAndTheLogAsItWas) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    const uint32_t mask = log.context.levelMask;
    SNVLibrary library{};
    EXPECT_EQ(SNVLoadLibrarySilently(&library, "SonLanguageGuesser", dir.path().c_str(), nullptr), SNV_ERR_LIB_LOAD);
    EXPECT_TRUE(log.messages.empty());
    EXPECT_STREQ(log.context.lastError, "");
    EXPECT_EQ(log.context.levelMask, mask);
    // the same binding, not muted, does report
    EXPECT_EQ(
        SNVLoadLibrary(&library, &log.context, "SonLanguageGuesser", dir.path().c_str(), "SonLanguageGuesser", nullptr),
        SNV_ERR_LIB_LOAD);
    EXPECT_FALSE(log.messages.empty());
}

}  // namespace
