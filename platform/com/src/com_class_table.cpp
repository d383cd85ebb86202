// The process's class table (factories registered in the process, modules
// named by the registry) and its running-object table.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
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
    uint32_t add(const GUID& clsid, IUnknown* object) {
        std::lock_guard guard(lock_);
        entries_.push_back({next_, clsid, Ptr<IUnknown>(object)});
        return next_++;
    }
    bool remove(uint32_t cookie) {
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

CookieTable& classObjects() {
    static CookieTable table;
    return table;
}

CookieTable& activeObjects() {
    static CookieTable table;
    return table;
}

// Modules loaded for their classes, by path; each stays loaded until
// freeUnusedLibraries finds it idle. A module is never unloaded while a
// call of its DllGetClassObject runs; the class object it hands out then
// counts for it like its other objects.
class LoadedModules {
public:
    // Asks the module's DllGetClassObject, loading the module on first use.
    HRESULT getClassObject(const std::string& path, const GUID& clsid, const GUID& iid, void** out) {
        Module* module = nullptr;
        {
            std::lock_guard guard(lock_);
            if (HRESULT hr = find(path, &module); FAILED(hr)) return hr;
            ++module->calls;
            module->idleSince.reset();
        }
        HRESULT hr = module->getClass(clsid, iid, out);
        std::lock_guard guard(lock_);
        --module->calls;
        return hr;
    }
    void unloadIdle(std::chrono::milliseconds delay) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard guard(lock_);
        for (auto it = modules_.begin(); it != modules_.end();) {
            Module& m = it->second;
            auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(librarySymbol(m.lib, kDllCanUnloadNow));
            if (m.calls > 0 || !canUnload || canUnload() != S_OK) {
                m.idleSince.reset();
            } else {
                if (!m.idleSince) m.idleSince = now;
                if (now - *m.idleSince >= delay) {
                    libraryUnload(m.lib);
                    it = modules_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

private:
    struct Module {
        LibraryHandle lib;
        DllGetClassObjectFn getClass;
        int calls = 0;  // calls of getClass running now
        // When a call of unloadIdle first found the module idle; reset by use.
        std::optional<std::chrono::steady_clock::time_point> idleSince;
    };

    // Under lock_.
    HRESULT find(const std::string& path, Module** out) {
        auto it = modules_.find(path);
        if (it != modules_.end()) {
            *out = &it->second;
            return S_OK;
        }
        std::string why;
        LibraryHandle lib = libraryLoad(path, &why);
        if (!lib) {
            setErrorInfo(widen("cannot load the class module " + path + ": " + why));
            return CO_E_ERRORINDLL;
        }
        auto getClass = reinterpret_cast<DllGetClassObjectFn>(librarySymbol(lib, kDllGetClassObject));
        if (!getClass) {
            libraryUnload(lib);
            setErrorInfo(widen("the class module " + path + " has no " + kDllGetClassObject));
            return CO_E_ERRORINDLL;
        }
        *out = &modules_.emplace(path, Module{lib, getClass, 0, std::nullopt}).first->second;
        return S_OK;
    }

    std::mutex lock_;
    std::map<std::string, Module> modules_;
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

HRESULT revokeClassObject(uint32_t cookie) { return classObjects().remove(cookie) ? S_OK : E_INVALIDARG; }

HRESULT getClassObject(const GUID& clsid, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (Ptr<IUnknown> registered = classObjects().find(clsid)) return registered->QueryInterface(iid, out);
    std::string path;
    if (!inprocServerPath(clsid, &path)) return classNotAvailable(clsid);
    return loadedModules().getClassObject(path, clsid, iid, out);
}

HRESULT createInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    Ptr<IClassFactory> factory;
    if (HRESULT hr = getClassObject(clsid, IClassFactory::kIid, factory.putVoid()); FAILED(hr)) return hr;
    return factory->CreateInstance(outer, iid, out);
}

void freeUnusedLibraries(std::chrono::milliseconds delay) { loadedModules().unloadIdle(delay); }

HRESULT registerActiveObject(const GUID& clsid, IUnknown* obj, uint32_t* cookie) {
    if (!obj || !cookie) return E_POINTER;
    *cookie = activeObjects().add(clsid, obj);
    return S_OK;
}

HRESULT revokeActiveObject(uint32_t cookie) { return activeObjects().remove(cookie) ? S_OK : E_INVALIDARG; }

HRESULT getActiveObject(const GUID& clsid, IUnknown** out) {
    if (!out) return E_POINTER;
    *out = activeObjects().find(clsid).detach();
    return *out ? S_OK : MK_E_UNAVAILABLE;
}

}  // namespace plat::com
