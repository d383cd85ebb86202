// The host system's own libraries that this layer stands in for, found by
// their system names (kAccessibilityLibrary): each a table of entries, never
// unloaded. A test can replace what is found, to make a library absent or
// an entry missing.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "plat/export.h"

namespace plat {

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
