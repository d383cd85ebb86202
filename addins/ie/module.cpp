// The entry points of PXForIE.so: the band's factory, made when the module
// loads, and the four COM exports. A client asking for the class object gets
// a factory of its own that keeps the module loaded while it is held.
#include "band_factory.h"
#include "plat/dynlib.h"

namespace ie {

namespace {

using namespace plat::com;

// Held from the module's load to its unload.
Ptr<TPXBandClassFactory>& factory() {
    static Ptr<TPXBandClassFactory> made;
    return made;
}

__attribute__((constructor)) void moduleStart() { factory() = make<TPXBandClassFactory>(); }

__attribute__((destructor)) void moduleEnd() { factory().reset(); }

// The path of this module, which the registry names as the class's server.
std::string modulePath() { return plat::modulePathOf(reinterpret_cast<const void*>(&moduleStart)); }

}  // namespace

}  // namespace ie

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllGetClassObject(const plat::com::GUID& clsid,
                                                                                       const plat::com::GUID& iid,
                                                                                       void** out) {
    if (!out) return plat::com::E_POINTER;
    *out = nullptr;
    if (clsid != ie::CLSID_PXBand) return plat::com::CLASS_E_CLASSNOTAVAILABLE;
    plat::com::Ptr<ie::TPXBandClassFactory> factory = plat::com::make<ie::TPXBandClassFactory>(&ie::moduleCount());
    return factory->QueryInterface(iid, out);
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllCanUnloadNow() {
    return ie::moduleCount().canUnloadNow();
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllRegisterServer() {
    return ie::factory()->UpdateRegistration(true, ie::modulePath());
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllUnregisterServer() {
    return ie::factory()->UpdateRegistration(false, ie::modulePath());
}
