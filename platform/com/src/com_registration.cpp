// Registration of classes and type libraries as keys under
// HKEY_CLASSES_ROOT.
#include <vector>
#include "plat/com.h"
#include "plat/registry.h"

namespace plat::com {

namespace {

constexpr reg::Root kRoot = reg::Root::ClassesRoot;

// Writes one key with its default value (none when text is empty) and,
// when name is given, one more named string value.
bool writeKey(const std::string& path, const std::string& text, const std::string& name = "",
              const std::string& named = "") {
    if (reg::createKey(kRoot, path) != reg::Status::Ok) return false;
    // An empty text skips the write instead of storing an empty default value.
    if (!text.empty() && reg::setString(kRoot, path, "", text) != reg::Status::Ok) return false;
    if (!name.empty() && reg::setString(kRoot, path, name, named) != reg::Status::Ok) return false;
    return true;
}

// Deletes a key and everything under it, subkeys first (the registry
// refuses to delete a key that has subkeys). A missing key is no failure.
bool deleteTree(const std::string& path) {
    // The names are collected before anything is deleted, so the loop does not walk a list that
    // its own deletions change. It stops at the first failure, and what was deleted by then stays
    // deleted.
    std::vector<std::string> names;
    reg::Status s = reg::subkeys(kRoot, path, &names);
    if (s == reg::Status::NotFound) return true;
    if (s != reg::Status::Ok) return false;
    for (const std::string& name : names)
        if (!deleteTree(path + "\\" + name)) return false;
    s = reg::deleteKey(kRoot, path);
    // The key may have gone between the listing and this call, which counts as success too.
    return s == reg::Status::Ok || s == reg::Status::NotFound;
}

// Deletes a key that holds neither subkeys nor values.
void deleteIfEmpty(const std::string& path) {
    // A key that cannot be read is left alone, and a failed deletion is not reported: this is
    // tidying up after work that has already succeeded.
    std::vector<std::string> names;
    std::vector<reg::Value> vals;
    if (reg::subkeys(kRoot, path, &names) != reg::Status::Ok || !names.empty()) return;
    if (reg::values(kRoot, path, &vals) != reg::Status::Ok || !vals.empty()) return;
    reg::deleteKey(kRoot, path);
}

// Leaves the text as this thread's error info and returns the code, so that a caller can report
// and return in one statement.
HRESULT registryFailed(const std::string& path) {
    std::string text = "cannot write the registry key HKEY_CLASSES_ROOT\\" + path;
    setErrorInfo(std::u16string(text.begin(), text.end()));
    return REGDB_E_WRITEREGDB;
}

std::string classKey(const GUID& clsid) { return "CLSID\\" + toString(clsid); }

const char* serverKeyName(ClassRegistration::Server server) {
    return server == ClassRegistration::Server::InProcess ? "InprocServer32" : "LocalServer32";
}

// Serves both kinds of id. The versioned one passes an empty curVer and gets no CurVer key; the
// version-independent one passes the versioned id, so that "Lib.Thing" can point to "Lib.Thing.1".
bool writeProgIdKey(const std::string& progId, const ClassRegistration& reg, const std::string& curVer) {
    if (!writeKey(progId, reg.name) || !writeKey(progId + "\\CLSID", toString(reg.clsid))) return false;
    return curVer.empty() || writeKey(progId + "\\CurVer", curVer);
}

bool writeClassKeys(const ClassRegistration& reg) {
    std::string key = classKey(reg.clsid);
    if (!writeKey(key, reg.name)) return false;
    if (!reg.progId.empty() && !writeKey(key + "\\ProgID", reg.progId)) return false;
    if (!reg.versionIndependentProgId.empty() &&
        !writeKey(key + "\\VersionIndependentProgID", reg.versionIndependentProgId))
        return false;
    // The threading model applies to in-process servers. Otherwise the name passed below is empty,
    // which makes writeKey ignore the model that is passed along with it.
    bool threading = reg.server == ClassRegistration::Server::InProcess && !reg.threadingModel.empty();
    if (!writeKey(key + "\\" + serverKeyName(reg.server), reg.serverPath, threading ? "ThreadingModel" : "",
                  reg.threadingModel))
        return false;
    // GUID_NULL stands for a class without a type library. The key written here merely refers to
    // the library; registerTypeLib writes the library's own.
    return reg.typeLib == GUID_NULL || writeKey(key + "\\TypeLib", toString(reg.typeLib));
}

// A ProgID is one key name; the class needs a server to name.
bool wellFormed(const ClassRegistration& reg) {
    // A backslash separates keys in a path: "A\B" would create B under A, and unregisterClass
    // would then delete B and leave A behind. An empty id passes, as both ids are optional.
    for (const std::string* id : {&reg.progId, &reg.versionIndependentProgId})
        if (id->find('\\') != std::string::npos) return false;
    return !reg.serverPath.empty();
}

}  // namespace

// Checks the whole registration before the first write. A later failure does not undo the keys
// already written; unregisterClass can remove them, since it accepts that some are missing.
HRESULT registerClass(const ClassRegistration& reg) {
    if (!wellFormed(reg)) return E_INVALIDARG;
    if (!writeClassKeys(reg)) return registryFailed(classKey(reg.clsid));
    if (!reg.progId.empty() && !writeProgIdKey(reg.progId, reg, "")) return registryFailed(reg.progId);
    if (!reg.versionIndependentProgId.empty() && !writeProgIdKey(reg.versionIndependentProgId, reg, reg.progId))
        return registryFailed(reg.versionIndependentProgId);
    return S_OK;
}

HRESULT unregisterClass(const ClassRegistration& reg) {
    // An id the class does not have is empty, and is skipped so that deleteTree never gets an
    // empty path.
    for (const std::string& key : {reg.versionIndependentProgId, reg.progId})
        if (!key.empty() && !deleteTree(key)) return registryFailed(key);
    if (!deleteTree(classKey(reg.clsid))) return registryFailed(classKey(reg.clsid));
    // Other classes share this key, so it goes only once nothing is left in it.
    deleteIfEmpty("CLSID");
    return S_OK;
}

HRESULT registerTypeLib(const TypeLibRegistration& reg) {
    // The version is a subkey of the library's id, as in TypeLib\{id}\1.0, so several versions can
    // be registered side by side.
    std::string key = "TypeLib\\" + toString(reg.libId) + "\\" + reg.version;
    return writeKey(key, reg.name) ? S_OK : registryFailed(key);
}

HRESULT unregisterTypeLib(const TypeLibRegistration& reg) {
    std::string lib = "TypeLib\\" + toString(reg.libId);
    if (!deleteTree(lib + "\\" + reg.version)) return registryFailed(lib);
    // From the inside out: TypeLib can become empty only after the library's key has gone, and
    // that key stays while another version is under it.
    deleteIfEmpty(lib);
    deleteIfEmpty("TypeLib");
    return S_OK;
}

}  // namespace plat::com
