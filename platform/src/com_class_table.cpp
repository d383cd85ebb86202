// The process's class table (factories registered in the process, modules
// named by the registry) and its running-object table.
#include <map>
#include <mutex>
#include <vector>
#include "plat/com.h"
#include "plat/dynlib.h"
#include "plat/registry.h"

namespace plat::com {

namespace {

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Entries registered under a class id, the latest first found; each keeps a
// reference to its object.
class CookieTable {
public:
    // One class id may be added several times, each time under a new cookie, and entries_ stays in
    // order of registration.
    uint32_t add(const GUID& clsid, IUnknown* object) {
        std::lock_guard guard(lock_);
        entries_.push_back({next_, clsid, Ptr<IUnknown>(object)});
        return next_++;
    }
    bool remove(uint32_t cookie) {
        // Locals are destroyed in reverse order, so the guard unlocks first. The object's last
        // Release may run code that uses this table again, and lock_ is not recursive.
        Ptr<IUnknown> released;  // released after the lock is left
        std::lock_guard guard(lock_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->cookie != cookie) continue;
            released = std::move(it->object);
            entries_.erase(it);
            return true;
        }
        return false;
    }
    Ptr<IUnknown> find(const GUID& clsid) const {
        std::lock_guard guard(lock_);
        // Searched from the back: with cookies 1 and 2 under one class id, 2 is found, and 1 again
        // once 2 is removed. The reference returned keeps the object alive even if its entry is
        // removed meanwhile.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->clsid == clsid) return it->object;
        return nullptr;
    }

private:
    struct Entry {
        uint32_t cookie;
        GUID clsid;
        Ptr<IUnknown> object;
    };
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    uint32_t next_ = 1;
};

// This table and the one below count cookies separately, so cookie 1 can exist in both and must go
// back to the revoke function of its own table.
CookieTable& classObjects() {
    static CookieTable table;
    return table;
}

CookieTable& activeObjects() {
    static CookieTable table;
    return table;
}

// Modules loaded for their classes, by path; each stays loaded until
// freeUnusedLibraries finds it idle.
class LoadedModules {
public:
    // The module's DllGetClassObject, loading the module on first use.
    HRESULT entry(const std::string& path, DllGetClassObjectFn* out) {
        // Held through the load, so two threads asking for one path load it once. Code run by the
        // load must not come back to this object, as the lock is not recursive.
        std::lock_guard guard(lock_);
        auto it = modules_.find(path);
        if (it == modules_.end()) {
            std::string why;
            LibraryHandle lib = libraryLoad(path, &why);
            if (!lib) {
                setErrorInfo(widen("cannot load the class module " + path + ": " + why));
                return CO_E_ERRORINDLL;
            }
            // Checked before the module is stored, so modules_ holds only modules that have the
            // entry point.
            if (!librarySymbol(lib, kDllGetClassObject)) {
                libraryUnload(lib);
                setErrorInfo(widen("the class module " + path + " has no " + kDllGetClassObject));
                return CO_E_ERRORINDLL;
            }
            it = modules_.emplace(path, lib).first;
        }
        *out = reinterpret_cast<DllGetClassObjectFn>(librarySymbol(it->second, kDllGetClassObject));
        return S_OK;
    }
    void unloadIdle() {
        std::lock_guard guard(lock_);
        for (auto it = modules_.begin(); it != modules_.end();) {
            auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(librarySymbol(it->second, kDllCanUnloadNow));
            // A module without DllCanUnloadNow, or one that answers anything but S_OK, stays
            // loaded.
            if (canUnload && canUnload() == S_OK) {
                libraryUnload(it->second);
                it = modules_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    std::mutex lock_;
    std::map<std::string, LibraryHandle> modules_;
};

LoadedModules& loadedModules() {
    static LoadedModules modules;
    return modules;
}

// The module path that HKEY_CLASSES_ROOT gives for an in-process class.
bool inprocServerPath(const GUID& clsid, std::string* path) {
    reg::Value v;
    if (reg::queryValue(reg::Root::ClassesRoot, "CLSID\\" + toString(clsid) + "\\InprocServer32", "", &v) !=
        reg::Status::Ok)
        return false;
    *path = v.text();
    // An empty path counts as not registered, the same as a failed query.
    return !path->empty();
}

HRESULT classNotAvailable(const GUID& clsid) {
    setErrorInfo(widen("the class " + toString(clsid) + " is not registered"));
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace

HRESULT registerClassObject(const GUID& clsid, IUnknown* factory, uint32_t* cookie) {
    if (!factory || !cookie) return E_POINTER;
    *cookie = classObjects().add(clsid, factory);
    return S_OK;
}

// A second revoke of the same cookie gives E_INVALIDARG, as its entry is gone.
HRESULT revokeClassObject(uint32_t cookie) { return classObjects().remove(cookie) ? S_OK : E_INVALIDARG; }

HRESULT getClassObject(const GUID& clsid, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Objects registered in the process go before the registry. If one lacks iid, its error is
    // returned and the registry is not tried.
    if (Ptr<IUnknown> registered = classObjects().find(clsid)) return registered->QueryInterface(iid, out);
    std::string path;
    if (!inprocServerPath(clsid, &path)) return classNotAvailable(clsid);
    DllGetClassObjectFn getClass = nullptr;
    // entry has already set the error info.
    if (HRESULT hr = loadedModules().entry(path, &getClass); FAILED(hr)) return hr;
    return getClass(clsid, iid, out);
}

HRESULT createInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    Ptr<IClassFactory> factory;
    // The class object is needed only for this call; factory gives up its reference on return,
    // whatever CreateInstance answers.
    if (HRESULT hr = getClassObject(clsid, IClassFactory::kIid, factory.putVoid()); FAILED(hr)) return hr;
    return factory->CreateInstance(outer, iid, out);
}

void freeUnusedLibraries() { loadedModules().unloadIdle(); }

HRESULT registerActiveObject(const GUID& clsid, IUnknown* obj, uint32_t* cookie) {
    if (!obj || !cookie) return E_POINTER;
    *cookie = activeObjects().add(clsid, obj);
    return S_OK;
}

HRESULT revokeActiveObject(uint32_t cookie) { return activeObjects().remove(cookie) ? S_OK : E_INVALIDARG; }

// detach hands the reference taken by find to the caller, who must release it; with no entry the
// caller gets null and MK_E_UNAVAILABLE.
HRESULT getActiveObject(const GUID& clsid, IUnknown** out) {
    if (!out) return E_POINTER;
    *out = activeObjects().find(clsid).detach();
    return *out ? S_OK : MK_E_UNAVAILABLE;
}

}  // namespace plat::com
