// A test of the band: a private registry, a reader's folder (named by the
// reader's key) that receives the band's debug log, fixed locale formats and
// clock, the message boxes captured, and a browser site with a page.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "addin/reader_contract.h"
#include "addin/utils.h"
#include "plat/locale.h"
#include "plat/registry.h"
#include "plat/sink.h"
#include "plat/testing/fake_band_site.h"
#include "testsupport/tempdir.h"

namespace ietest {

class BandTest : public ::testing::Test {
protected:
    BandTest() {
        const plat::LocaleFormats formats{"%d/%m/%Y", "%H:%M:%S", '.'};
        plat::setLocaleFormats(&formats);
        plat::setLocalTimeSource([] { return plat::LocalTime{2026, 3, 7, 9, 5, 4}; });
        oldBoxes_ =
            plat::setMessageBoxSink([this](const std::string&, const std::string& text) { boxes.push_back(text); });
        setParlatrixValue(addin::kApplicationDirValue, dir.path());
    }
    ~BandTest() override {
        addin::UtilsClass::ResetModuleState();
        plat::setMessageBoxSink(oldBoxes_);
        plat::setLocalTimeSource(nullptr);
        plat::setLocaleFormats(nullptr);
    }

    static void setParlatrixValue(const std::string& name, const std::string& text) {
        plat::reg::createKey(plat::reg::Root::CurrentUser, addin::kParlatrixKey);
        plat::reg::setString(plat::reg::Root::CurrentUser, addin::kParlatrixKey, name, text);
    }
    // A setting of the band as stored, or empty.
    static std::string storedSetting(const std::string& name) {
        plat::reg::Value value;
        plat::reg::queryValue(plat::reg::Root::CurrentUser, "Software\\OrlamoTech\\Parlatrix\\IEPlugin", name, &value);
        return value.text();
    }
    static void storeSetting(const std::string& name, const std::string& text) {
        const std::string key = "Software\\OrlamoTech\\Parlatrix\\IEPlugin";
        plat::reg::createKey(plat::reg::Root::CurrentUser, key);
        plat::reg::setString(plat::reg::Root::CurrentUser, key, name, text);
    }

    std::string log() const { return dir.read("PXForIE.dbg"); }
    // The log's lines without their date and time.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        const std::string text = log();
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            const size_t dash = line.find(" - ");
            lines.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
            at = end + 2;
        }
        return lines;
    }

    testsupport::TempRegistry registry;
    testsupport::TempDir dir;  // the reader's folder
    std::vector<std::string> boxes;
    plat::com::Ptr<plat::testing::FakeBandSite> site = plat::com::make<plat::testing::FakeBandSite>();

private:
    plat::TextSink oldBoxes_;
};

}  // namespace ietest
