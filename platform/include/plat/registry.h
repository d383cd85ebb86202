// The registry: a tree of case-insensitive, case-preserving keys under five
// roots, each holding typed values in insertion order. It lives in an SQLite
// file named by STTS_REGISTRY, else $XDG_CONFIG_HOME/stts/registry.db, else
// ~/.config/stts/registry.db; every change is one transaction, so several
// processes may share it; calls from several threads are safe. Paths separate
// keys with '\'; empty pieces are ignored, so "" names the root itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "plat/export.h"

namespace plat::reg {

// DynData and PerformanceData hold no keys here: every call on them fails.
enum class Root { LocalMachine, CurrentUser, Users, ClassesRoot, CurrentConfig, DynData, PerformanceData };
enum class Type : uint32_t { String = 1, ExpandString = 2, Binary = 3, Dword = 4 };
// Denied: the open key lacks the right the call needs.
enum class Status { Ok, NotFound, HasSubkeys, Failed, Denied };

struct PLAT_API Value {
    std::string name;  // "" is the key's default value
    Type type = Type::String;
    std::vector<uint8_t> data;  // strings are stored with their final zero
    std::string text() const;   // data as text (up to the first zero)
    uint32_t dword() const;     // data as a 32-bit number (0 when short)
};

// Parses "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS",
// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG" (and the short forms HKLM, HKCU,
// HKU, HKCR, HKCC), as written (case-sensitive).
PLAT_API bool parseRoot(const std::string& name, Root* root);

PLAT_API bool keyExists(Root root, const std::string& path);
// Creates the key and every missing key above it.
PLAT_API Status createKey(Root root, const std::string& path);
// Deletes a key with its values; refuses (HasSubkeys) while it has subkeys.
// A root cannot be deleted (Failed).
PLAT_API Status deleteKey(Root root, const std::string& path);
// Names of the subkeys, sorted without regard to case.
PLAT_API Status subkeys(Root root, const std::string& path, std::vector<std::string>* names);

// Values of an existing key (setValue does not create the key). Value names
// compare without regard to case like key names; updating a value keeps its
// place in the order and the case of its name.
PLAT_API Status setValue(Root root, const std::string& path, const Value& value);
PLAT_API Status setString(Root root, const std::string& path, const std::string& name, const std::string& text);
PLAT_API Status setDword(Root root, const std::string& path, const std::string& name, uint32_t number);
PLAT_API Status queryValue(Root root, const std::string& path, const std::string& name, Value* out);
PLAT_API Status deleteValue(Root root, const std::string& path, const std::string& name);
PLAT_API Status values(Root root, const std::string& path, std::vector<Value>* out);

// The file in use, as the environment names it now.
PLAT_API std::string databasePath();

// Rights of an open key, one bit each, and the usual sets of them.
constexpr uint32_t kKeyQueryValue = 0x0001;
constexpr uint32_t kKeySetValue = 0x0002;
constexpr uint32_t kKeyCreateSubKey = 0x0004;
constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
constexpr uint32_t kKeyNotify = 0x0010;
constexpr uint32_t kKeyCreateLink = 0x0020;
constexpr uint32_t kKeyDelete = 0x10000;
constexpr uint32_t kKeyReadControl = 0x20000;
constexpr uint32_t kKeyWriteDac = 0x40000;
constexpr uint32_t kKeyWriteOwner = 0x80000;
constexpr uint32_t kKeyRead = kKeyReadControl | kKeyQueryValue | kKeyEnumerateSubKeys | kKeyNotify;  // 0x20019
constexpr uint32_t kKeyWrite = kKeyReadControl | kKeySetValue | kKeyCreateSubKey;                    // 0x20006
constexpr uint32_t kKeyExecute = kKeyRead;                                                           // 0x20019
constexpr uint32_t kKeyAllAccess = kKeyDelete | kKeyReadControl | kKeyWriteDac | kKeyWriteOwner | kKeyQueryValue |
                                   kKeySetValue | kKeyCreateSubKey | kKeyEnumerateSubKeys | kKeyNotify |
                                   kKeyCreateLink;  // 0xF003F

// A key opened with a set of rights. Reading values (queryValue, values)
// needs kKeyQueryValue, changing them (setValue, deleteValue) kKeySetValue;
// without it the call answers Denied and changes nothing. The handle names
// the key by its path: a key deleted while open answers NotFound.
class PLAT_API OpenKey {
public:
    // Opens root\path with the given rights. Without create a missing key
    // answers NotFound; with create it is made, with every key above it.
    // On failure *key is left closed.
    static Status open(Root root, const std::string& path, uint32_t access, bool create, OpenKey* key);

    bool isOpen() const { return open_; }
    uint32_t access() const { return access_; }
    void close() { open_ = false; }

    Status queryValue(const std::string& name, Value* out) const;
    Status values(std::vector<Value>* out) const;
    Status setValue(const Value& value) const;
    Status deleteValue(const std::string& name) const;

private:
    Status allowed(uint32_t right) const;

    Root root_ = Root::LocalMachine;
    std::string path_;
    uint32_t access_ = 0;
    bool open_ = false;
};

}  // namespace plat::reg
