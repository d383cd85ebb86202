// The Outlook client's command-bar settings and its initialisation.
#include "addin/px_outlook_client.h"
#include <gtest/gtest.h>
#include "addin_fixture.h"
#include "plat/registry.h"

namespace px_outlook_client_test {
using namespace addin;

namespace {

const char* const kSection = "Parlatrix\\OutlookPlugin";

class PXOutlookClientTest : public addintest::AddinTest {
protected:
    std::unique_ptr<TPXOutlookClientClass> create() {
        return TPXClientClass::Create<TPXOutlookClientClass>(kSection, "PXForOutlook.dll");
    }
};

TEST_F(PXOutlookClientTest, TheCommandBarStateDefaultsAndIsKept) {
    auto client = create();
    EXPECT_TRUE(client->GetToolbarVisible());
    // These defaults come from the settings, as nothing has been saved yet.
    EXPECT_EQ(client->GetToolbarValue(2), Variant(int32_t{-1}));
    EXPECT_EQ(client->GetToolbarValue(5), Variant(int32_t{1}));
    EXPECT_EQ(textOf(client->Settings->GetValue("CurrentVoiceCaption")), "Parlatrix Voices");

    // The arguments do not follow the order of the kinds: 10 is read back as kind 2, 40 as kind 3,
    // 3 as kind 4 and 2 as kind 5. The four numbers differ, so a swapped pair would show.
    client->SaveToolbarState(false, 10, 2, 3, 40);
    // A new client reads what the first one saved, which proves that the state outlives the
    // object.
    auto next = create();
    EXPECT_FALSE(next->GetToolbarVisible());
    const std::pair<int32_t, int32_t> kinds[] = {{2, 10}, {3, 40}, {4, 3}, {5, 2}};
    for (auto [kind, value] : kinds) EXPECT_EQ(next->GetToolbarValue(kind), Variant(value)) << "kind " << kind;
    // No message box means that every kind asked for had a setting behind it.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PXOutlookClientTest, AnUnknownKindIsReportedAsAMissingSetting) {
    auto client = create();
    EXPECT_EQ(client->GetToolbarValue(6), Variant{});
    ASSERT_EQ(boxes.size(), 1u);
    // An unknown kind leads to an empty setting name, so nothing stands between the two equals
    // signs.
    EXPECT_EQ(boxes[0], "No such registry item as name between equals ==");
}

TEST_F(PXOutlookClientTest, InitialisationLogsBothClients) {
    ASSERT_EQ(plat::reg::createKey(plat::reg::Root::CurrentUser, kParlatrixKey), plat::reg::Status::Ok);
    ASSERT_EQ(plat::reg::setString(plat::reg::Root::CurrentUser, kParlatrixKey, kApplicationDirValue, dir.path()),
              plat::reg::Status::Ok);
    auto client = create();
    // The base client's step must run before the Outlook one, and the log's last two lines show
    // that order.
    client->ClientInitialization();
    EXPECT_TRUE(
        log().ends_with("Base Client Initialization\r\n07/03/2026 09:05:04 - Outlook Client Initialization\r\n"))
        << log();
}

}  // namespace
}  // namespace px_outlook_client_test
