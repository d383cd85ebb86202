// stts-regsvr: loads a library and runs its registration entry, as the
// platform's registration tool does: DllRegisterServer, or with -u
// DllUnregisterServer. Exits 0 when the entry answers 0.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include "plat/dynlib.h"

namespace {

using RegistrationEntry = int32_t (*)();

// Status 2 sets a bad command line apart from the 1 of a failed load, lookup or registration.
int usage() {
    std::fprintf(stderr, "usage: stts-regsvr [-u] library\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    // A last argument starting with a dash is refused, so "-u" alone prints the usage instead of
    // being loaded as a library.
    if (argc != (unregister ? 3 : 2) || argv[argc - 1][0] == '-') return usage();
    const char* path = argv[argc - 1];
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    std::string error;
    plat::LibraryHandle library = plat::libraryLoad(path, &error);
    if (!library) {
        std::fprintf(stderr, "stts-regsvr: cannot load %s: %s\n", path, error.c_str());
        return 1;
    }
    auto entry = reinterpret_cast<RegistrationEntry>(plat::librarySymbol(library, entryName));
    if (!entry) {
        std::fprintf(stderr, "stts-regsvr: %s has no entry %s\n", path, entryName);
        plat::libraryUnload(library);
        return 1;
    }
    int32_t result = entry();
    // The entry's code lives in the library, so unloading has to wait until the call has returned.
    plat::libraryUnload(library);
    if (result != 0) {
        // The cast shows a negative result as its 32-bit pattern: -1 prints as 0xFFFFFFFF.
        std::fprintf(stderr, "stts-regsvr: %s in %s failed (0x%08X)\n", entryName, path, static_cast<unsigned>(result));
        return 1;
    }
    std::printf("%s in %s succeeded.\n", entryName, path);
    return 0;
}
