// Starting programs as the desktop shell does: a verb ("open") applied to a
// file with parameters. Every start goes through one launcher, which tests
// replace to see what would be started and to start their own doubles.
#pragma once
#include <functional>
#include <string>
#include "plat/export.h"

namespace plat {

// How the started program's main window shows.
enum class ShowCommand { Hidden = 0, Normal = 1 };

struct ShellRequest {
    std::string verb;        // "open" starts the program file
    std::string file;        // the program's command line
    std::string parameters;  // its arguments, separated by blanks
    ShowCommand show = ShowCommand::Normal;
};

// Answers true when the program was started.
using Launcher = std::function<bool(const ShellRequest& request)>;

// Hands the request to the launcher. The system's launcher knows the verb
// "open" only: it starts file with parameters split at blanks and does not
// wait for it.
PLAT_API bool shellExecute(const ShellRequest& request);
// Replaces the launcher for the whole process; an empty one restores the
// system's. Returns the old one.
PLAT_API Launcher setLauncher(Launcher launcher);

}  // namespace plat
