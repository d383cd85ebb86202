// Library-wide state, set up when the library is loaded and released when it
// is unloaded. Loading makes nothing else: no session, thread or file.
#include "core/session/engine_library.h"
#include <string>
#include <utility>
#include "core/session/session.h"
#include "plat/dynlib.h"
#include "snv/sync.h"

namespace {

std::string gDirectory;
std::string g_fileName;
// Guards the creation and deletion of the global session.
SNVCriticalSection* g_libraryLock = nullptr;
SNVSessionHandle* g_globalSession = nullptr;

class LibraryLock : snv::Hold {
public:
    LibraryLock() : snv::Hold(g_libraryLock) {}
};

// Declared after the state above, so that it is built after it and torn
// down before it.
struct LibraryLifetime {
    LibraryLifetime() {
        SNVStoreEngineDirectory(reinterpret_cast<const void*>(&SNVStoreEngineDirectory));
        g_libraryLock = SNVCreateCriticalSection();
    }
    ~LibraryLifetime() { g_libraryLock = SNVDeleteCriticalSection(g_libraryLock); }
} gLifetime;

}  // namespace

void SNVStoreEngineDirectory(const void* addressInModule) {
    std::string path = plat::modulePathOf(addressInModule);
    size_t nameStart = path.rfind('/') + 1;  // 0 without a directory
    gDirectory = path.substr(0, nameStart);
    g_fileName = path.substr(nameStart);
}

const char* SNVEngineDirectory() { return gDirectory.c_str(); }
const char* SNVEngineFileName() { return g_fileName.c_str(); }

SNVResult SNVGlobalSession(SNVSessionHandle** session, const char* source) {
    LibraryLock hold;
    SNVResult r = SNV_OK;
    if (!g_globalSession) r = SNVNewSession(&g_globalSession, source, true);
    *session = g_globalSession;
    return r;
}

// The session is deleted outside the library lock: deleting its instances
// waits for their threads, which may ask for the global session themselves.
SNVResult SNVDeleteGlobalSession() {
    SNVSessionHandle* session = nullptr;
    {
        LibraryLock hold;
        std::swap(session, g_globalSession);
    }
    if (!session) return SNV_OK;
    bool kept = false;
    const SNVResult r = SNVDeleteSession(session, true, &kept);
    if (kept) {
        LibraryLock hold;
        if (!g_globalSession) g_globalSession = session;
    }
    return r;
}
