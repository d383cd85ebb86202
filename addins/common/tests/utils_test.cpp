// The add-in's paths, debug log, log rotation, the reader's defaults and
// bringing a window forward.
#include "addin/utils.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "addin/window.h"
#include "addin_fixture.h"
#include "plat/dynlib.h"

namespace utils_test {
using namespace addin;
namespace fs = std::filesystem;

namespace {

// Compares the log and its three older copies as one map from generation to text, so that a
// rotation can be checked as a whole.
class UtilsTest : public addintest::AddinTest {
protected:
    // Generation "" is PXForOutlook.dbg, "1" PXForOutlook1.dbg and so on.
    using Generations = std::map<std::string, std::string>;
    std::string generationFile(const std::string& g) const { return dir.file("PXForOutlook" + g + ".dbg"); }
    // An absent file gets no entry, so comparing the maps also proves that no further generation
    // exists. A folder with a log's name is left out too, which the test of the failing copy
    // relies on.
    Generations generations() const {
        Generations present;
        for (const char* g : {"", "1", "2", "3"})
            if (fs::is_regular_file(generationFile(g))) present[g] = dir.read("PXForOutlook" + std::string(g) + ".dbg");
        return present;
    }
};

}  // namespace

TEST_F(UtilsTest, PathsOfTheModuleName) {
    struct Case {
        const char* module;
        const char* path;
        const char* name;
        const char* logBase;
    };
    // Four characters are cut from the name, not from the whole path. "Module" leaves "Mo", and
    // "abc", which is shorter than four, leaves nothing, so the folder "/opt/" remains whole.
    const Case cases[] = {
        {"/opt/parlatrix/PXForIE.dll", "/opt/parlatrix/", "PXForIE.dll", "/opt/parlatrix/PXForIE"},
        {"/opt/parlatrix/Module", "/opt/parlatrix/", "Module", "/opt/parlatrix/Mo"},  // no extension: 4 go all the same
        {"/opt/abc", "/opt/", "abc", "/opt/"},
        {"Name.dll", "", "Name.dll", "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        UtilsClass::SetModuleName(c.module);
        EXPECT_EQ(UtilsClass::AppPath(), c.path);
        EXPECT_EQ(UtilsClass::AppName(), c.name);
        EXPECT_EQ(UtilsClass::LogBaseName(), c.logBase);
    }
}

TEST_F(UtilsTest, WithoutAModuleNameThePathsAreTheProgramsOwn) {
    // Drops the module name set before, so that the paths fall back to those of the running
    // program.
    UtilsClass::ResetModuleState();
    const fs::path program = plat::programPath();
    EXPECT_EQ(UtilsClass::AppPath(), program.parent_path().string() + "/");
    EXPECT_EQ(UtilsClass::AppName(), program.filename().string());
}

TEST_F(UtilsTest, LogAppendsDatedLines) {
    // Each call adds one line ended by a carriage return and a line feed. The expected text has a
    // literal time, so it depends on the fixture holding the clock still.
    UtilsClass::Log("Entered Create");
    UtilsClass::Log("PXForIE Plugin version: 1.075");
    EXPECT_EQ(log(),
              "07/03/2026 09:05:04 - Entered Create\r\n"
              "07/03/2026 09:05:04 - PXForIE Plugin version: 1.075\r\n");
}

TEST_F(UtilsTest, LogWithoutItsFolderOrFileWritesNothingAndGoesOn) {
    // Log neither creates the missing folder nor throws; the line is simply lost.
    UtilsClass::SetModuleName(dir.file("missing/PXForOutlook.dll"));
    UtilsClass::Log("lost");
    EXPECT_FALSE(fs::exists(dir.file("missing")));

    fs::create_directory(dir.file("PXForOutlook.dbg"));  // the log's name taken by a folder
    UtilsClass::SetModuleName(dir.file("PXForOutlook.dll"));
    UtilsClass::Log("lost too");
    EXPECT_TRUE(fs::is_directory(dir.file("PXForOutlook.dbg")));
}

TEST_F(UtilsTest, RotateLogsShiftsTheGenerations) {
    struct Case {
        const char* name;
        Generations before, after;
    };
    // The copies run from the oldest to the newest, so that no text is overwritten before it has
    // moved on. In "gaps" old3 is dropped, the missing second log leaves the third absent, and
    // old1 is copied to the second. With no current log to replace it, the first keeps old1 as
    // well, so the text stands twice.
    const Case cases[] = {
        {"none", {}, {}},
        {"only the current log", {{"", "now"}}, {{"1", "now"}}},
        {"current and first", {{"", "now"}, {"1", "old1"}}, {{"1", "now"}, {"2", "old1"}}},
        {"all four",
         {{"", "now"}, {"1", "old1"}, {"2", "old2"}, {"3", "old3"}},
         {{"1", "now"}, {"2", "old1"}, {"3", "old2"}}},
        {"gaps", {{"1", "old1"}, {"3", "old3"}}, {{"1", "old1"}, {"2", "old1"}}},
        {"only the second", {{"2", "old2"}}, {{"2", "old2"}, {"3", "old2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, so that each row starts with its own files alone.
        for (const char* g : {"", "1", "2", "3"}) fs::remove(generationFile(g));
        for (const auto& [g, text] : c.before) dir.write("PXForOutlook" + g + ".dbg", text);
        UtilsClass::RotateLogs();
        EXPECT_EQ(generations(), c.after);
    }
}

TEST_F(UtilsTest, AFailingCopyEndsTheRotation) {
    dir.write("PXForOutlook.dbg", "now");
    // The failure comes before the current log has its turn. The log therefore stays under its own
    // name and no first generation appears, so a broken rotation loses no current text.
    fs::create_directory(generationFile("2"));  // cannot be opened as a file
    UtilsClass::RotateLogs();
    EXPECT_EQ(generations(), (Generations{{"", "now"}}));
}

TEST_F(UtilsTest, ResellerValuesComeFromTheRootOfTheFileInTheModulesFolder) {
    dir.write("Reseller.chl",
              "<Visible>false</Visible>\n"
              "<key section=main>\n<Left>5</Left>\n</key>\n");
    // The name is found in any case, and the second lookup shows that values inside blocks are not
    // searched.
    EXPECT_EQ(UtilsClass::GetResellerValue("visible"), "false");
    EXPECT_EQ(UtilsClass::GetResellerValue("Left"), "");  // inside a key block
    EXPECT_EQ(log(),
              "07/03/2026 09:05:04 - ValName=visible\r\n"
              "07/03/2026 09:05:04 - ValName=Left\r\n");

    // A missing file gives the same empty string as a missing name, so a caller cannot tell the
    // two apart.
    fs::remove(dir.file("Reseller.chl"));
    EXPECT_EQ(UtilsClass::GetResellerValue("Visible"), "");
}

TEST(ActivateWindow, RestoresAMinimisedWindowElseBringsItToTheTop) {
    // The windows need a procedure but no behaviour, so it answers 0 to each message.
    auto proc = [](plat::WindowHandle, uint32_t, uintptr_t, intptr_t, void*) -> intptr_t { return 0; };
    plat::WindowHandle panel = plat::windowCreate(proc, nullptr);
    plat::WindowHandle other = plat::windowCreate(proc, nullptr);
    plat::windowMinimise(panel);
    // The other window was made later and the panel is minimised, so this one call has to restore
    // the panel and also put it on top.
    ActivateWindow(panel);
    EXPECT_FALSE(plat::windowIsMinimised(panel));
    EXPECT_EQ(plat::windowOnTop(), panel);

    // Now the panel is covered but not minimised, which leads to the second way of bringing it
    // forward.
    plat::windowBringToTop(other);
    ActivateWindow(panel);
    EXPECT_EQ(plat::windowOnTop(), panel);
    plat::windowDestroy(other);
    plat::windowDestroy(panel);
}
}  // namespace utils_test
