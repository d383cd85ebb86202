// The registry: a tree of case-insensitive, case-preserving keys under four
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

enum class Root { LocalMachine, CurrentUser, Users, ClassesRoot };
enum class Type : uint32_t { String = 1, ExpandString = 2, Binary = 3, Dword = 4 };
enum class Status { Ok, NotFound, HasSubkeys, Failed };

struct PLAT_API Value {
    std::string name;  // "" is the key's default value
    Type type = Type::String;
    std::vector<uint8_t> data;  // strings are stored with their final zero
    std::string text() const;   // data as text (up to the first zero)
    uint32_t dword() const;     // data as a 32-bit number (0 when short)
};

// Parses "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS",
// "HKEY_CLASSES_ROOT" (and the short forms HKLM, HKCU, HKU, HKCR), as
// written (case-sensitive).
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

}  // namespace plat::reg
