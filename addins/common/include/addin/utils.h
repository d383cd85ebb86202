// The add-in's own paths, its debug log with three old generations, and the
// reader application's defaults in "Reseller.chl". One state per process:
// the module name, set by the add-in once it knows the reader's folder.
#pragma once
#include <string>

namespace addin {

class UtilsClass {
public:
    UtilsClass() = delete;

    // The full path the add-in goes by, such as
    // "/opt/parlatrix/PXForOutlook.dll"; it names the log.
    static void SetModuleName(const std::string& path);
    // The folder of the module name, with its final '/', or the host
    // program's folder while no module name is set.
    static std::string AppPath();
    // The file name part of the same path.
    static std::string AppName();
    // AppPath and AppName without its last 4 characters (its extension and
    // dot, whether it has one or not).
    static std::string LogBaseName();

    // Appends "<date> <time> - <message>" and CR LF to LogBaseName + ".dbg",
    // with the date and time in the user's locale's short-date and long-time
    // formats, then closes the file. Any failure is ignored.
    static void Log(const std::string& message);
    // Shifts the log into its old generations: Name.dbg becomes Name1.dbg,
    // Name1.dbg Name2.dbg, Name2.dbg Name3.dbg; the oldest is dropped and no
    // Name.dbg is left. A failing copy ends the rotation silently.
    static void RotateLogs();
    // The root value Name of AppPath + "Reseller.chl" (empty when the file
    // or the value is missing); logs "ValName=" + Name.
    static std::string GetResellerValue(const std::string& name);

    // Forgets the module name, as at the start of the process (for tests).
    static void ResetModuleState();
};

}  // namespace addin
