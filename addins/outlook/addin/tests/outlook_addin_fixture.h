// A test of the add-in object: the add-in foundation's fixture with the
// reader's folder set to the test's folder (so the debug log is written),
// an Outlook in memory, a stand-in reader that is not running until a test
// starts it, a fixed screen and numbered random tags; sleeps are not slept.
#pragma once
#include <string>
#include <vector>
#include "addin/testing/fake_reader.h"
#include "addin_fixture.h"  // the add-in foundation's fixture
#include "plat/registry.h"
#include "plat/screen.h"
#include "plat/testing/fake_outlook.h"
#include "plat/thread.h"
#include "pxoutlook_addin.h"

namespace outlooktest {

using namespace plat::com;
using namespace plat::office;
using plat::testing::FakeCommandBar;
using plat::testing::FakeControl;
using plat::testing::FakeExplorer;
using plat::testing::FakeOutlook;

// The first tag number the random source hands out; each call adds one.
constexpr int32_t kFirstTagNumber = 1000;

class OutlookAddinTest : public addintest::AddinTest {
protected:
    OutlookAddinTest() {
        plat::reg::createKey(plat::reg::Root::CurrentUser, addin::kParlatrixKey);
        plat::reg::setString(plat::reg::Root::CurrentUser, addin::kParlatrixKey, addin::kApplicationDirValue,
                             dir.path());
        plat::setSleeper([](uint32_t) {});
        plat::setRandomSource([this](int32_t bound) {
            bounds.push_back(bound);
            return nextTag_++;
        });
    }
    ~OutlookAddinTest() override {
        // The module-wide client must not outlive the test's registry.
        if (outlookAddin) outlookAddin->OnDisconnection(0, nullptr);
        outlookAddin.reset();
        plat::setRandomSource({});
        plat::setScreenPixelsPerInch(0);
        plat::setSleeper(nullptr);
    }

    HRESULT connect() {
        return outlookAddin->OnConnection(static_cast<IOutlookApplication*>(outlook.get()), 0, nullptr, nullptr);
    }
    // A client of the add-in's settings, to store them before the add-in
    // connects (making it starts a new debug log).
    std::unique_ptr<addin::TPXOutlookClientClass> settings() const {
        return addin::TPXClientClass::Create<addin::TPXOutlookClientClass>(settingsSection(),
                                                                           outlook::TPXOutlookAddin::kDllName);
    }
    static const char* settingsSection() { return outlook::TPXOutlookAddin::kSettingsSection; }
    // The messages of the debug log, without their date and time.
    std::vector<std::string> logMessages() const;
    // The add-in's bars of an explorer.
    std::vector<Ptr<FakeCommandBar>> addinBars(const FakeExplorer& explorer) const {
        return explorer.commandBars().named(outlook::TPXOutlookAddin::kBarName);
    }

    addin::testing::FakeReader reader;
    Ptr<FakeOutlook> outlook = make<FakeOutlook>();
    Ptr<outlook::TPXOutlookAddin> outlookAddin = make<outlook::TPXOutlookAddin>();
    std::vector<int32_t> bounds;  // the bounds the random source was asked for

private:
    int32_t nextTag_ = kFirstTagNumber;
};

inline std::vector<std::string> OutlookAddinTest::logMessages() const {
    std::vector<std::string> out;
    const std::string text = log();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t dash = line.find(" - ");
        out.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        start = end + 2;
    }
    return out;
}

}  // namespace outlooktest
