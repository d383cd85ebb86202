/*
 * Creates band objects for COM and writes or removes the registry entries through which the
 * browser finds the band. UpdateRegistration is the entry point for both directions: it handles
 * the plain class registration first, then the band's own category and tool bar entries. A step
 * that fails ends the work at once, and what was done before it stays. The key names are built
 * from one class id, so that removal meets just the keys that registration wrote.
 */
#include "band_factory.h"
#include "plat/registry.h"

namespace ie {

using namespace plat::com;
namespace reg = plat::reg;

namespace {

// The four key functions build on one another, each path extending that of the class, so a change
// here moves all of them.
std::string classKey() { return "CLSID\\" + toString(CLSID_PXBand); }
std::string serverKey() { return classKey() + "\\InProcServer32"; }
std::string categoriesKey() { return classKey() + "\\Implemented Categories"; }
std::string categoryKey() { return categoriesKey() + "\\" + kBandCategory; }

// Registering and unregistering both describe the class through this function, so the two cannot
// drift apart.
ClassRegistration bandRegistration(const std::string& modulePath) {
    ClassRegistration r;
    r.clsid = CLSID_PXBand;
    r.name = kBandDescription;
    r.server = ClassRegistration::Server::InProcess;
    r.serverPath = modulePath;
    // COM then creates the band in the calling thread's apartment, as an object with a window
    // needs. registerBand writes the same word and must be kept in step.
    r.threadingModel = "Apartment";
    return r;
}

constexpr const char* kClassesRootName = "HKEY_CLASSES_ROOT\\";
constexpr const char* kMachineName = "HKEY_LOCAL_MACHINE\\";

// Leaves a readable text for the caller beside the plain error code. The text is widened character
// by character, which is right only for ASCII; the keys named here are all ASCII.
HRESULT writeFailed(const char* rootName, const std::string& key) {
    const std::string text = std::string("cannot change the registry key ") + rootName + key;
    setErrorInfo(std::u16string(text.begin(), text.end()));
    return REGDB_E_WRITEREGDB;
}

// A key already gone is no failure.
bool deleted(reg::Status status) { return status == reg::Status::Ok || status == reg::Status::NotFound; }

}  // namespace

HRESULT TPXBandClassFactory::CreateInstance(IUnknown* outer, const GUID& iid, void** out) {
    // Cleared before the first refusal, so that a failed call leaves no stale pointer with the
    // caller.
    if (out) *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return createObject<TPXBandClass>(iid, out);
}

HRESULT TPXBandClassFactory::LockServer(bool lock) {
    // Locks and live objects go into the same count, so the module is free to unload only when
    // both are gone.
    lock ? moduleCount().lock() : moduleCount().unlock();
    return S_OK;
}

HRESULT TPXBandClassFactory::UpdateRegistration(bool doRegister, const std::string& modulePath) const {
    const ClassRegistration registration = bandRegistration(modulePath);
    if (doRegister) {
        if (HRESULT hr = registerClass(registration); FAILED(hr)) return hr;
        return registerBand();
    }
    if (HRESULT hr = unregisterClass(registration); FAILED(hr)) return hr;
    return unregisterBand();
}

HRESULT TPXBandClassFactory::registerBand() const {
    // The results are ignored on purpose: a cache that does not exist needs no dropping.
    for (const char* cache : kCategoryCacheKeys) reg::deleteKey(reg::Root::CurrentUser, cache);
    const auto root = reg::Root::ClassesRoot;
    if (reg::createKey(root, classKey()) != reg::Status::Ok ||
        reg::setString(root, classKey(), "", kBandDescription) != reg::Status::Ok)
        return writeFailed(kClassesRootName, classKey());
    if (reg::createKey(root, serverKey()) != reg::Status::Ok ||
        reg::setString(root, serverKey(), "ThreadingModel", "Apartment") != reg::Status::Ok)
        return writeFailed(kClassesRootName, serverKey());
    if (reg::createKey(root, categoryKey()) != reg::Status::Ok) return writeFailed(kClassesRootName, categoryKey());
    const auto machine = reg::Root::LocalMachine;
    if (reg::createKey(machine, kToolbarKey) != reg::Status::Ok ||
        reg::setString(machine, kToolbarKey, toString(CLSID_PXBand), "") != reg::Status::Ok)
        return writeFailed(kMachineName, kToolbarKey);
    return S_OK;
}

// The category keys go first, "Implemented Categories" with them, so that
// the class key has no subkey left when its turn comes.
HRESULT TPXBandClassFactory::unregisterBand() const {
    const auto root = reg::Root::ClassesRoot;
    for (const std::string& key : {categoryKey(), categoriesKey(), serverKey(), classKey()})
        if (!deleted(reg::deleteKey(root, key))) return writeFailed(kClassesRootName, key);
    // Only this band's value is removed; the key itself is shared with other tool bars and must
    // stay.
    if (!deleted(reg::deleteValue(reg::Root::LocalMachine, kToolbarKey, toString(CLSID_PXBand))))
        return writeFailed(kMachineName, kToolbarKey);
    return S_OK;
}

}  // namespace ie
