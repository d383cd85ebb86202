// The factory of the band's objects, made when the module loads; it also
// writes and removes the band's registry entries.
#pragma once
#include "band.h"

namespace ie {

// The browser's tool bar key under HKEY_LOCAL_MACHINE: one value per band,
// named by its class.
inline constexpr const char* kToolbarKey = "SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
// The shell's caches of the two band categories under HKEY_CURRENT_USER,
// dropped at registration so that the browser finds the new band.
inline constexpr const char* kCategoryCacheKeys[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component "
    "Categories\\{00021493-0000-0000-C000-000000000046}\\Enum",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component "
    "Categories\\{00021494-0000-0000-C000-000000000046}\\Enum",
};
// The category of horizontal browser bands, which the band implements.
inline constexpr const char* kBandCategory = "{00021494-0000-0000-C000-000000000046}";
// The description the class is registered with.
inline constexpr const char* kBandDescription = "Parlatrix";

class TPXBandClassFactory final : public plat::com::Object<plat::com::IClassFactory> {
public:
    // A factory handed to a client counts on the module, so that a held
    // factory keeps the module loaded; the module's own, made at its load,
    // does not.
    explicit TPXBandClassFactory(plat::com::ModuleCount* module = nullptr) : Object(module) {}

    plat::com::HRESULT CreateInstance(plat::com::IUnknown* outer, const plat::com::GUID& iid, void** out) override;
    plat::com::HRESULT LockServer(bool lock) override;

    // Registers (or removes) the class, served by the module at modulePath,
    // with the band's category and its place in the browser's tool bar.
    // Answers the first failure.
    plat::com::HRESULT UpdateRegistration(bool doRegister, const std::string& modulePath) const;

private:
    plat::com::HRESULT registerBand() const;
    plat::com::HRESULT unregisterBand() const;
};

}  // namespace ie
