// A test of the add-in foundation: a private registry, the add-in's module in
// a temporary folder (so that its log and "Reseller.chl" are there), fixed
// locale formats and a fixed clock. Everything is put back at the end.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "addin/utils.h"
#include "plat/locale.h"
#include "plat/sink.h"
#include "plat/thread.h"
#include "testsupport/tempdir.h"

namespace addintest {

constexpr plat::LocalTime kFixedTime{2026, 3, 7, 9, 5, 4};

class AddinTest : public ::testing::Test {
protected:
    explicit AddinTest(char decimalSeparator = '.') {
        const plat::LocaleFormats formats{"%d/%m/%Y", "%H:%M:%S", decimalSeparator};
        plat::setLocaleFormats(&formats);
        plat::setLocalTimeSource([] { return kFixedTime; });
        oldBoxes_ =
            plat::setMessageBoxSink([this](const std::string&, const std::string& text) { boxes.push_back(text); });
        addin::UtilsClass::SetModuleName(dir.file("PXForOutlook.dll"));
    }
    ~AddinTest() override {
        addin::UtilsClass::ResetModuleState();
        plat::setMessageBoxSink(oldBoxes_);
        plat::setLocalTimeSource(nullptr);
        plat::setLocaleFormats(nullptr);
    }
    void setDecimalSeparator(char separator) {
        plat::LocaleFormats formats = plat::localeFormats();
        formats.decimalSeparator = separator;
        plat::setLocaleFormats(&formats);
    }
    std::string log() const { return dir.read("PXForOutlook.dbg"); }

    testsupport::TempDir dir;
    testsupport::TempRegistry registry;
    std::vector<std::string> boxes;  // the texts of the message boxes shown

private:
    plat::TextSink oldBoxes_;
};

}  // namespace addintest
