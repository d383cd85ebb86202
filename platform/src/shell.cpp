/*
 * Hands a request to the installed launcher, or spawns the program itself when none is set.
 */
#include "plat/shell.h"
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace plat {

namespace {

std::mutex gLauncherLock;
Launcher gLauncher;

bool spawnProgram(const ShellRequest& request) {
    if (request.verb != "open" || request.file.empty()) return false;
    std::vector<std::string> words{request.file};
    std::istringstream parameters(request.parameters);
    for (std::string word; parameters >> word;) words.push_back(word);
    std::vector<char*> argv;
    // These pointers aim into the strings of words, so words must not change from here until the
    // spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, request.file.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The program runs on its own; its end is collected so that it leaves
    // no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // True means only that the program was started; its exit status is dropped.
    return true;
}

}  // namespace

bool shellExecute(const ShellRequest& request) {
    Launcher launcher;
    {
        // The launcher is copied under the lock and called outside it, so it may call setLauncher
        // itself without deadlock.
        std::lock_guard<std::mutex> lock(gLauncherLock);
        launcher = gLauncher;
    }
    return launcher ? launcher(request) : spawnProgram(request);
}

Launcher setLauncher(Launcher launcher) {
    std::lock_guard<std::mutex> lock(gLauncherLock);
    // After the swap the parameter holds the former launcher, which the caller can put back later.
    std::swap(gLauncher, launcher);
    return launcher;
}

}  // namespace plat
