// The entry points of PXForOutlook.so: the class factory made as the module
// loads, and the four COM exports.
#include <exception>
#include "addin/ole.h"
#include "plat/codepage.h"
#include "plat/dynlib.h"
#include "plat/sink.h"
#include "pxoutlook_addin.h"
#include "registration.h"

namespace outlook {

using namespace plat::com;

namespace {

struct ModuleState {
    Ptr<TPXOutlookFactory> factory;
    HRESULT failure = S_OK;  // why there is no factory
};

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

// The module's own path, for the class's server key.
std::string modulePath() { return plat::modulePathOf(reinterpret_cast<const void*>(&moduleState)); }

// The factory exists from the load on; a failure to make it is shown in a
// plain box and answered by every entry that needs it.
__attribute__((constructor)) void moduleStart() {
    try {
        moduleState().factory = make<TPXOutlookFactory>(modulePath());
    } catch (const std::exception& e) {
        plat::messageBox("", e.what());
        moduleState().failure = E_UNEXPECTED;
    }
}

HRESULT updateRegistration(bool doRegister) {
    ModuleState& state = moduleState();
    if (!state.factory) return state.failure;
    try {
        state.factory->UpdateRegistration(doRegister);
        return S_OK;
    } catch (const addin::EOleException& e) {
        setErrorInfo(plat::fromAnsiCodePage(e.what()));
        return e.ErrorCode;
    } catch (const std::exception& e) {
        setErrorInfo(plat::fromAnsiCodePage(e.what()));
        return E_FAIL;
    }
}

}  // namespace

}  // namespace outlook

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllGetClassObject(const plat::com::GUID& clsid,
                                                                                       const plat::com::GUID& iid,
                                                                                       void** out) {
    if (!out) return plat::com::E_POINTER;
    *out = nullptr;
    if (clsid != outlook::CLSID_PXOutlookAddin) return plat::com::CLASS_E_CLASSNOTAVAILABLE;
    const outlook::ModuleState& state = outlook::moduleState();
    if (!state.factory) return state.failure;
    return state.factory->QueryInterface(iid, out);
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllCanUnloadNow() {
    return outlook::AddinModule().canUnloadNow();
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllRegisterServer() {
    return outlook::updateRegistration(true);
}

extern "C" __attribute__((visibility("default"))) plat::com::HRESULT DllUnregisterServer() {
    return outlook::updateRegistration(false);
}
