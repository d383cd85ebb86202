// The entry points of sonsapi5.so: its start and end as the library is
// loaded and unloaded, the COM exports that make CTTSEngine objects, and
// its registration.
#include "plat/sink.h"
#include "registration.h"
#include "tts_engine.h"

namespace sapi {

using namespace plat::com;

namespace {

// Makes CTTSEngine objects in both phases: an object whose second phase
// fails is released again and the failure answered.
class EngineFactory final : public Object<IClassFactory> {
public:
    EngineFactory() : Object(&moduleCount()) {}
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Ptr<CTTSEngine> engine = make<CTTSEngine>();
        if (HRESULT hr = engine->FinalConstruct(); FAILED(hr)) return hr;
        return engine->QueryInterface(iid, out);
    }
    HRESULT LockServer(bool lock) override {
        lock ? moduleCount().lock() : moduleCount().unlock();
        return S_OK;
    }
};

// The library's start: the process-wide lock and the module count exist
// before any object can be made; its end checks nothing is left behind.
__attribute__((constructor)) void moduleStart() {
    moduleCount();
    engineApi();
}

__attribute__((destructor)) void moduleEnd() {
    if (moduleCount().count() != 0) plat::debugOutput("SonaviraTTS SAPI5: unloaded with objects alive\n");
}

}  // namespace

}  // namespace sapi

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllGetClassObject(const plat::com::GUID& clsid,
                                                                                       const plat::com::GUID& iid,
                                                                                       void** out) {
    if (!out) return plat::com::E_POINTER;
    *out = nullptr;
    if (clsid != sapi::CLSID_TTSEngine) return plat::com::CLASS_E_CLASSNOTAVAILABLE;
    plat::com::Ptr<sapi::EngineFactory> factory = plat::com::make<sapi::EngineFactory>();
    return factory->QueryInterface(iid, out);
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllCanUnloadNow() {
    return sapi::moduleCount().canUnloadNow();
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllRegisterServer() {
    return sapi::registerServer();
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllUnregisterServer() {
    return sapi::unregisterServer();
}
