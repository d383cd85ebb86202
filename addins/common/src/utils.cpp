/*
 * Finds the module's own folder and name, and keeps its log and reseller settings beside it. The
 * paths come from the name given to SetModuleName, or from the running program's path until then.
 * That name is the one piece of shared state, so changing it also moves the log and the settings
 * file looked up afterwards.
 */
#include "addin/utils.h"
#include <cstdio>
#include <memory>
#include "addin/exception.h"
#include "addin/file_utils.h"
#include "addin/tagged_key_file.h"
#include "plat/dynlib.h"
#include "plat/files.h"
#include "plat/locale.h"

namespace addin {

namespace {

// The module-wide state. The add-ins call from their host's user-interface
// thread only, so it has no lock.
struct ModuleState {
    std::string moduleName;  // empty until SetModuleName
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

std::string modulePath() { return state().moduleName.empty() ? plat::programPath() : state().moduleName; }

std::string logFile(const std::string& generation) { return UtilsClass::LogBaseName() + generation + ".dbg"; }

bool exists(const std::string& file) {
    uint32_t attributes = 0;
    return plat::fileAttributes(file.c_str(), &attributes);
}

}  // namespace

void UtilsClass::SetModuleName(const std::string& path) { state().moduleName = path; }

std::string UtilsClass::AppPath() {
    const std::string path = modulePath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string UtilsClass::AppName() {
    const std::string path = modulePath();
    return path.substr(path.find_last_of('/') + 1);
}

// Drops the last four characters as the extension: "/opt/app/band.dll" gives "/opt/app/band", and
// logFile then makes "band.dbg" or "band1.dbg" of it.
std::string UtilsClass::LogBaseName() {
    const std::string name = AppName();
    return AppPath() + name.substr(0, name.size() < 4 ? 0 : name.size() - 4);
}

void UtilsClass::Log(const std::string& message) {
    const plat::LocaleFormats formats = plat::localeFormats();
    const std::string when = plat::formatLocalTime(formats.shortDate + " " + formats.longTime, plat::localTime());
    const std::string line = when + " - " + message + "\r\n";
    std::FILE* file = plat::openRegularFileForWriting(logFile("").c_str(), true);
    // A log that can't be opened loses the message but doesn't disturb the caller.
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

// Works from the oldest generation to the newest, so each log is copied on before its own name is
// reused.
void UtilsClass::RotateLogs() {
    std::remove(logFile("3").c_str());
    try {
        if (exists(logFile("2"))) CopyFileBuffered(logFile("2"), logFile("3"));
        if (exists(logFile("1"))) CopyFileBuffered(logFile("1"), logFile("2"));
        if (exists(logFile(""))) CopyFileBuffered(logFile(""), logFile("1"));
    } catch (const Exception&) {
        // Leaving here skips the final remove, so the current log survives when a copy fails.
        return;
    }
    std::remove(logFile("").c_str());
}

std::string UtilsClass::GetResellerValue(const std::string& name) {
    GrabBaseClass file;
    std::string error;
    file.LoadFromFile(AppPath() + "Reseller.chl", error);
    const std::string value = file.GetValue("/", name);
    Log("ValName=" + name);
    return value;
}

void UtilsClass::ResetModuleState() { state() = ModuleState{}; }

}  // namespace addin
