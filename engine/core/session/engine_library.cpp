// Library-wide state, set up when the library is loaded and released when it
// is unloaded. Loading makes nothing else: no session, thread or file.
#include "core/session/engine_library.h"
#include <string>
#include <utility>
#include "core/session/session.h"
#include "plat/dynlib.h"
#include "snv/sync.h"

namespace {

// Never torn down: the library stays loaded until the process ends (it is
// linked "nodelete"), and a process may exit while its threads are still in
// the engine (an application thread in a blocking read, the instances'
// synthesis threads), which use this state until the very end.
struct LibraryState {
    std::string directory;
    std::string fileName;
    // Guards the creation and deletion of the global session.
    SNVCriticalSection* lock = SNVCreateCriticalSection();
    SNVSessionHandle* globalSession = nullptr;
};

LibraryState& state() {
    static auto* s = new LibraryState;
    return *s;
}

class LibraryLock : snv::Hold {
public:
    LibraryLock() : snv::Hold(state().lock) {}
};

// Fixes the library's directory when it is loaded.
struct LibraryLoad {
    LibraryLoad() { SNVStoreEngineDirectory(reinterpret_cast<const void*>(&SNVStoreEngineDirectory)); }
} gLoad;

}  // namespace

void SNVStoreEngineDirectory(const void* addressInModule) {
    std::string path = plat::modulePathOf(addressInModule);
    size_t nameStart = path.rfind('/') + 1;  // 0 without a directory
    state().directory = path.substr(0, nameStart);
    state().fileName = path.substr(nameStart);
}

const char* SNVEngineDirectory() { return state().directory.c_str(); }
const char* SNVEngineFileName() { return state().fileName.c_str(); }

SNVResult SNVGlobalSession(SNVSessionHandle** session, const char* source) {
    LibraryLock hold;
    SNVResult r = SNV_OK;
    SNVSessionHandle*& global = state().globalSession;
    if (!global) r = SNVNewSession(&global, source, true);
    *session = global;
    return r;
}

// The session is deleted outside the library lock: deleting its instances
// waits for their threads, which may ask for the global session themselves.
SNVResult SNVDeleteGlobalSession() {
    SNVSessionHandle* session = nullptr;
    {
        LibraryLock hold;
        std::swap(session, state().globalSession);
    }
    if (!session) return SNV_OK;
    bool kept = false;
    const SNVResult r = SNVDeleteSession(session, true, &kept);
    if (kept) {
        LibraryLock hold;
        if (!state().globalSession) state().globalSession = session;
    }
    return r;
}
