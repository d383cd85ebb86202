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

}  // namespace plat
