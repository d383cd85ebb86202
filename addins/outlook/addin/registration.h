// The class factory of the add-in object and the registration of the add-in:
// its class and type library, and the key through which Outlook loads it.
#pragma once
#include <string>
#include "plat/com.h"

namespace outlook {

// The add-in's class and its type library (registered as keys only).
inline constexpr plat::com::GUID CLSID_PXOutlookAddin = plat::com::guid("{6DAE5C25-90A8-44FF-8238-021BB5B0DDB4}");
inline constexpr plat::com::GUID LIBID_PXForOutlook = plat::com::guid("{6F8A3374-CDC1-42B2-8BD4-B783F103C75E}");
inline constexpr const char* kTypeLibName = "PXForOutlook";
inline constexpr const char* kTypeLibHelp = "PXForOutlook Library";
inline constexpr const char* kCoClassName = "PXOutlookAddin";
inline constexpr const char* kCoClassDescription = "PXOutlookAddin Object";
// "PXForOutlook.PXOutlookAddin": the library's name, a dot and the class's.
std::string PXOutlookAddinProgId();

// The add-ins keys of the Office programs under HKEY_CURRENT_USER, each
// followed by a ProgID.
inline constexpr const char* kOutlookAddinsKey = "Software\\Microsoft\\Office\\Outlook\\Addins\\";
inline constexpr const char* kExcelAddinsKey = "Software\\Microsoft\\Office\\Excel\\Addins\\";
inline constexpr const char* kWordAddinsKey = "Software\\Microsoft\\Office\\Word\\Addins\\";

// Makes add-in objects, any number of them; registered as apartment
// threaded. The factory does not keep its module loaded; LockServer does.
class TPXOutlookFactory final : public plat::com::Object<plat::com::IClassFactory> {
public:
    // modulePath: the add-in module, written as the class's server.
    explicit TPXOutlookFactory(std::string modulePath);

    plat::com::HRESULT CreateInstance(plat::com::IUnknown* outer, const plat::com::GUID& iid, void** out) override;
    plat::com::HRESULT LockServer(bool lock) override;

    // Registers (true) or unregisters (false) the class, its type library and
    // the Outlook add-in key, and removes the stale Excel and Word add-in keys
    // of the same ProgID. A failure raises EOleException.
    void UpdateRegistration(bool Register);

private:
    std::string modulePath_;
};

}  // namespace outlook
