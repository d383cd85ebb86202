// The session most interface tests read with: the test voices (fixvox,
// Lucia, Jorge ...) that tools/ writes, and the engine's plug-ins.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "stts.h"
#include "testsupport/tempdir.h"

namespace api_test {

// Writes the session file into dir, with the lines given after the two that
// find the voices and the plug-ins, and returns its path.
inline std::string writeVoicesSession(testsupport::TempDir& dir, const std::string& moreLines = "") {
    return dir.write("voices.ses", std::string("DataPath = ") + API_TEST_VOICES +
                                       "\nLibraryPath = " + testsupport::libDir() + "\n" + moreLines);
}

// A session on the test voices and, once a test opens it, an instance in
// it; both deleted at the end of the test, each call checked. Base is the
// GoogleTest fixture it stands on (a parameterised one too).
template <class Base = testing::Test>
class VoicesSessionFixture : public Base {
protected:
    void SetUp() override { openSession(); }
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
    }
    void openSession(const std::string& moreLines = "") {
        ASSERT_EQ(ttsNewSession(&session, writeVoicesSession(dir, moreLines).c_str()), TTS_OK);
    }
    void openInstance(const char* source = nullptr) {
        ASSERT_EQ(ttsNewInstance(&instance, session, source), TTS_OK) << ttsGetError(session);
    }

    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
};

using VoicesSessionTest = VoicesSessionFixture<>;

}  // namespace api_test
