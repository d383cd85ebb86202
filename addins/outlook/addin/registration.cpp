/*
 * Makes add-in objects for COM and writes or removes the registry entries through which Outlook
 * finds the add-in. UpdateRegistration deals with the class and the type library first and with
 * the add-in keys of the current user last. A step that fails throws, which leaves the later steps
 * undone and the earlier ones in place.
 */
#include "registration.h"
#include "addin/ole.h"
#include "plat/registry.h"
#include "pxoutlook_addin.h"

namespace outlook {

using namespace plat::com;
using addin::OleCheck;

namespace {

constexpr auto kUser = plat::reg::Root::CurrentUser;
constexpr int32_t kLoadAtStartup = 3;  // LoadBehavior: loaded, and at every start of Outlook

// Deletes a key under HKEY_CURRENT_USER when it exists.
void deleteUserKey(const std::string& key) {
    // A key that is not there counts as deleted, so the stale Excel and Word keys may be missing.
    if (!plat::reg::keyExists(kUser, key)) return;
    if (plat::reg::deleteKey(kUser, key) != plat::reg::Status::Ok)
        throw addin::EOleException("cannot delete the registry key HKEY_CURRENT_USER\\" + key, REGDB_E_WRITEREGDB);
}

void writeOutlookKey(const std::string& key) {
    using plat::reg::Status;
    // The key has to exist before its values are set; the chain stops at the first failure.
    if (plat::reg::createKey(kUser, key) != Status::Ok ||
        plat::reg::setString(kUser, key, "FriendlyName", "Parlatrix") != Status::Ok ||
        plat::reg::setDword(kUser, key, "LoadBehavior", kLoadAtStartup) != Status::Ok)
        throw addin::EOleException("cannot write the registry key HKEY_CURRENT_USER\\" + key, REGDB_E_WRITEREGDB);
}

}  // namespace

std::string PXOutlookAddinProgId() { return std::string(kTypeLibName) + "." + kCoClassName; }

TPXOutlookFactory::TPXOutlookFactory(std::string modulePath) : modulePath_(std::move(modulePath)) {}

HRESULT TPXOutlookFactory::CreateInstance(IUnknown* outer, const GUID& iid, void** out) {
    // Cleared before the refusal below, so that a caller never finds an old pointer after an
    // error.
    if (out) *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return createObject<TPXOutlookAddin>(iid, out);
}

HRESULT TPXOutlookFactory::LockServer(bool lock) {
    // Counts in the module's total, not in this factory, so a lock outlasts the factory object.
    lock ? AddinModule().lock() : AddinModule().unlock();
    return S_OK;
}

void TPXOutlookFactory::UpdateRegistration(bool Register) {
    const std::string progId = PXOutlookAddinProgId();
    const ClassRegistration classKeys{
        CLSID_PXOutlookAddin, kCoClassDescription, progId, "", ClassRegistration::Server::InProcess, modulePath_,
        "Apartment",          LIBID_PXForOutlook};
    const TypeLibRegistration libraryKeys{LIBID_PXForOutlook, "1.0", kTypeLibHelp};
    if (Register) {
        OleCheck(registerClass(classKeys));
        OleCheck(registerTypeLib(libraryKeys));
    } else {
        OleCheck(unregisterClass(classKeys));
        OleCheck(unregisterTypeLib(libraryKeys));
    }
    // Done in both directions, so registering also clears these two.
    deleteUserKey(kExcelAddinsKey + progId);
    deleteUserKey(kWordAddinsKey + progId);
    if (Register) writeOutlookKey(kOutlookAddinsKey + progId);
    else deleteUserKey(kOutlookAddinsKey + progId);
}

}  // namespace outlook
