// Starting programs: the launcher a test installs sees every request; the
// system's starts programs for "open" only.
#include "plat/shell.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>
#include "plat/thread.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

using namespace plat;

namespace {

// Sends requests through shellExecute, first to a launcher installed by the test and then to the
// system's own. The installed one records what it is given and decides the result; setLauncher
// returns the previous launcher, which has to be put back afterwards. The system's is judged by
// the files that the started program leaves.
TEST(Shell, InstalledLauncherSeesTheRequestsUntilRemoved) {
    std::vector<ShellRequest> seen;
    Launcher old = setLauncher([&](const ShellRequest& request) {
        seen.push_back(request);
        return request.file == "reader";
    });
    EXPECT_TRUE(shellExecute({"open", "reader", "-auto -handle=7", ShowCommand::Normal}));
    EXPECT_FALSE(shellExecute({"open", "other", "", ShowCommand::Hidden}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].verb, "open");
    EXPECT_EQ(seen[0].parameters, "-auto -handle=7");
    EXPECT_EQ(seen[1].show, ShowCommand::Hidden);
    // The lambda refers to seen, so it has to be removed before seen goes out of scope. The count
    // staying at 2 shows that the next request passed it by.
    setLauncher(old);
    EXPECT_FALSE(shellExecute({"open", "/nonexistent/program", "", ShowCommand::Normal}));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Shell, SystemLauncherStartsAProgramWithItsArguments) {
    testsupport::TempDir dir;
    const std::string file = dir.file("started");
    // The parameters are one string, split at the space into two arguments, so touch makes two
    // files.
    EXPECT_TRUE(shellExecute({"open", "touch", file + " " + file + "2", ShowCommand::Normal}));
    EXPECT_FALSE(shellExecute({"print", "touch", dir.file("never"), ShowCommand::Normal}));
    EXPECT_FALSE(shellExecute({"open", "", "", ShowCommand::Normal}));
    // The program runs on its own; its files appear once it has run.
    testsupport::waitUntil([&] { return std::filesystem::exists(file + "2"); });
    // touch handles its arguments in order, so once the second file is there the first must be
    // too.
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(file + "2"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("never")));
}

}  // namespace
