// Dynamic libraries: load a path, look up a name, unload, and the path of the
// module that holds an address.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "plat/export.h"

namespace plat {

using LibraryHandle = struct LibraryRec*;

constexpr const char* kLibrarySuffix = ".so";

// Loads a library (now, locally). Null on failure; *error gets the reason.
PLAT_API LibraryHandle libraryLoad(const std::string& path, std::string* error = nullptr);
PLAT_API void* librarySymbol(LibraryHandle lib, const char* name);
PLAT_API void libraryUnload(LibraryHandle lib);
// Full path of the loaded module (program or library) that holds addr; empty
// when none does.
PLAT_API std::string modulePathOf(const void* addr);
// Full path of the program the process runs; empty when it cannot be told.
PLAT_API std::string programPath();

// ---- system libraries ---------------------------------------------------------
// The host system's own libraries that this layer stands in for, found by
// their system names (kAccessibilityLibrary): each a table of entries, never
// unloaded. A test can replace what is found, to make a library absent or
// an entry missing.
struct SystemLibrary {
    std::string name;
    std::vector<std::pair<std::string, void*>> entries;
};
// The library called name (any case); null when it is absent.
PLAT_API const SystemLibrary* systemLibraryLoad(const std::string& name);
// The entry called name (exact case, as symbols are); null when missing.
PLAT_API void* systemLibraryEntry(const SystemLibrary* library, const std::string& name);
using SystemLibraryHook = std::function<const SystemLibrary*(const std::string& name)>;
// Makes systemLibraryLoad answer hook(name); an empty hook restores the
// layer's own libraries. Returns the hook before.
PLAT_API SystemLibraryHook setSystemLibraryHook(SystemLibraryHook hook);

}  // namespace plat
