// Registration of the engine, run by a registration tool: the default session
// section learns the engine's directory as its DataPath. Results follow the
// registration convention of the platform: 0 success, E_FAIL or 1 failure.
#include "api/frame.h"
#include "core/descriptors/descriptor_text.h"
#include "core/session/engine_library.h"
#include "plat/registry.h"

namespace {

constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);  // E_FAIL
constexpr char kSttsKey[] = "Software\\Sonavira\\STTS\\";
constexpr char kDefaultSessionKey[] = "Software\\Sonavira\\STTS\\default.session";
constexpr auto kMachine = plat::reg::Root::LocalMachine;

// The engine's folder becomes the default session's DataPath; a folder
// without voices gives a session that opens with none, which the user hears
// of now rather than at the first reading.
void warnWithoutVoices(SNVLogContext* log) {
    if (!SNVListFolder(SNVEngineDirectory(), ".vde").empty()) return;
    SNVReport(SNV_LOG_ERROR, log,
              "Warning: DllRegisterServer: %s holds no voice (no .vde file): the default session finds no voices "
              "until its DataPath names their folder (the registry section [default.session], or a session "
              "file)\n",
              SNVEngineDirectory());
}

}  // namespace

// The directory is the one the library noted when it was loaded.
extern "C" STTS_API int32_t DllRegisterServer(void) {
    SNVLocalLog log;
    if (!*SNVEngineFileName()) {
        SNVReport(SNV_LOG_ERROR, &log.context, "Error in DllRegisterServer; GetModuleFileName failed\n");
        return kFail;
    }
    if (!*SNVEngineDirectory()) {
        SNVReport(SNV_LOG_ERROR, &log.context, "Error in DllRegisterServer; this DLL may be corrupted\n");
        return kFail;
    }
    if (plat::reg::createKey(kMachine, kDefaultSessionKey) != plat::reg::Status::Ok) {
        SNVReport(SNV_LOG_ERROR, &log.context, "SNV: Error in RegOpenKey HKEY_LOCAL_MACHINE\\CLSID\n");
        return 1;
    }
    if (plat::reg::setString(kMachine, kDefaultSessionKey, "DataPath", SNVEngineDirectory()) != plat::reg::Status::Ok) {
        SNVReport(SNV_LOG_ERROR, &log.context, "SNV: Error in setting DataPath in HKEY_LOCAL_MACHINE\\%s\n",
                  kDefaultSessionKey);
        return 1;
    }
    warnWithoutVoices(&log.context);
    return 0;
}

// Nothing registered is nothing to undo: a missing key is reported but
// answers success; a key that cannot be deleted answers failure.
extern "C" STTS_API int32_t DllUnregisterServer(void) {
    SNVLocalLog log;
    if (!plat::reg::keyExists(kMachine, kSttsKey)) {
        SNVReport(SNV_LOG_ERROR, &log.context,
                  "SNV: Error in RegOpenKey HKEY_LOCAL_MACHINE\\Software\\Sonavira\\STTS\n");
        return 0;
    }
    plat::reg::Status status = plat::reg::deleteKey(kMachine, kDefaultSessionKey);
    if (status == plat::reg::Status::Ok) return 0;
    SNVReport(SNV_LOG_ERROR, &log.context, "SNV: DllUnregisterServer: Error in RegDeleteValue 0x%08X\n",
              static_cast<unsigned>(status));
    return status == plat::reg::Status::NotFound ? 0 : 1;
}
