// The reader client's folder lookup, debug log and voice caption rules.
#include "addin/px_client.h"
#include <gtest/gtest.h>
#include "addin_fixture.h"
#include "plat/registry.h"

namespace px_client_test {
using namespace addin;

namespace {

const char* const kSection = "Parlatrix\\OutlookPlugin";
const char* const kDll = "PXForOutlook.dll";
// Fixed time stamp of every expected line. The comparisons hold only while the fixture's clock
// stands at this moment.
const std::string kLinePrefix = "07/03/2026 09:05:04 - ";

class PXClientTest : public addintest::AddinTest {
protected:
    // Writes the folder exactly as given, so tests can pass blanks or a trailing slash and see how
    // the client normalises them.
    void setApplicationDir(const std::string& folder) {
        ASSERT_EQ(plat::reg::createKey(plat::reg::Root::CurrentUser, kParlatrixKey), plat::reg::Status::Ok);
        ASSERT_EQ(plat::reg::setString(plat::reg::Root::CurrentUser, kParlatrixKey, kApplicationDirValue, folder),
                  plat::reg::Status::Ok);
    }
};

TEST_F(PXClientTest, FindsTheReaderFolderAndLogsThere) {
    setApplicationDir("  " + dir.path() + " ");
    auto client = TPXClientClass::Create<TPXClientClass>(kSection, kDll);
    // The surrounding blanks are trimmed and a closing slash is added. The next test passes a
    // folder that already ends in one and gets no second.
    EXPECT_EQ(client->ApplicationDir, dir.path() + "/");
    EXPECT_EQ(client->DllName, kDll);
    EXPECT_EQ(client->Connected, 0);
    EXPECT_FALSE(client->Intf);

    client->Log("hello");
    client->ClientInitialization();
    // Loading the settings has already logged where their defaults come from.
    EXPECT_TRUE(log().ends_with(kLinePrefix + "hello\r\n" + kLinePrefix + "Base Client Initialization\r\n")) << log();
}

TEST_F(PXClientTest, CreatingTheClientRotatesTheLog) {
    setApplicationDir(dir.path() + "/");
    // The old log has to exist before the client is created, because creation is what moves it to
    // PXForOutlook1.dbg.
    dir.write("PXForOutlook.dbg", "last run\r\n");
    auto client = TPXClientClass::Create<TPXClientClass>(kSection, kDll);
    EXPECT_EQ(client->ApplicationDir, dir.path() + "/");
    EXPECT_EQ(dir.read("PXForOutlook1.dbg"), "last run\r\n");
    EXPECT_EQ(log().find("last run"), std::string::npos);
}

TEST_F(PXClientTest, NothingIsLoggedWithoutAReaderFolderUntilOneIsFound) {
    auto client = TPXClientClass::Create<TPXClientClass>(kSection, kDll);
    EXPECT_EQ(client->ApplicationDir, "");
    client->Log("lost");
    client->ClientInitialization();
    EXPECT_EQ(log().find("lost"), std::string::npos);
    EXPECT_EQ(log().find("Base Client Initialization"), std::string::npos);

    setApplicationDir(dir.path());
    // Log looks for the folder again while none is known, so a client created before the reader
    // was installed begins to log without being recreated. ApplicationDir is filled in by the same
    // call.
    client->Log("found");
    EXPECT_EQ(client->ApplicationDir, dir.path() + "/");
    EXPECT_TRUE(log().ends_with(kLinePrefix + "found\r\n")) << log();
}

TEST_F(PXClientTest, AReaderFolderOfBlanksOrANumberIsNone) {
    setApplicationDir("   ");
    // The blanks are trimmed first and an empty result counts as no folder. Adding the slash
    // regardless would turn it into the root directory.
    EXPECT_EQ(TPXClientClass::Create<TPXClientClass>(kSection, kDll)->ApplicationDir, "");

    // The number's bytes would read as the text "AAAA".
    ASSERT_EQ(plat::reg::setDword(plat::reg::Root::CurrentUser, kParlatrixKey, kApplicationDirValue, 0x41414141),
              plat::reg::Status::Ok);
    // The value's type is checked, not just its bytes. The key still exists from the call above,
    // so only the value has changed.
    EXPECT_EQ(TPXClientClass::Create<TPXClientClass>(kSection, kDll)->ApplicationDir, "");
}

// An explicit voice wins over the caption, and an empty one falls back to it. The placeholder
// "Parlatrix Voices" from either source becomes an empty voice. No reader is needed, since
// VoiceToSpeak only works out the text to send.
TEST_F(PXClientTest, TheVoiceCaptionRules) {
    struct Case {
        const char* voice;
        const char* caption;  // the CurrentVoiceCaption setting
        const char* sent;
    };
    const Case cases[] = {
        {"", "Parlatrix Voices", ""},                  // the default caption: the reader chooses
        {"", "Jorge", "Jorge"},                        // the caption the user picked
        {"Carmen", "Jorge", "Carmen"},                 // a voice given wins
        {"Parlatrix Voices", "Jorge", ""},             // the placeholder given explicitly
        {"parlatrix voices", "", "parlatrix voices"},  // compared case-sensitively
    };
    auto client = TPXClientClass::Create<TPXClientClass>(kSection, kDll);
    EXPECT_EQ(textOf(client->Settings->GetValue("CurrentVoiceCaption")), "Parlatrix Voices");
    for (const Case& c : cases) {
        // One client serves all the cases, so the caption is set anew before each.
        client->Settings->SetValue("CurrentVoiceCaption", std::string(c.caption));
        EXPECT_EQ(client->VoiceToSpeak(c.voice), c.sent) << "voice '" << c.voice << "', caption '" << c.caption << "'";
    }
}

TEST(EServerNotActive, SaysTheReaderIsNotRunning) {
    EXPECT_STREQ(EServerNotActive().what(), "Parlatrix server is not active");
}

}  // namespace
}  // namespace px_client_test
