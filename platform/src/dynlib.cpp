// Dynamic libraries through the dynamic linker.
#include "plat/dynlib.h"
#include <climits>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <unistd.h>

namespace plat {

namespace {

// The linker keeps a library's path as it was given; a relative one would
// point elsewhere once the working directory changes, so it is made absolute
// before loading.
std::string absolutePath(const std::string& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

}  // namespace

LibraryHandle libraryLoad(const std::string& path, std::string* error) {
    // dlopen(nullptr or "") would hand back the program itself.
    if (path.empty()) {
        if (error) *error = "no library name given";
        return nullptr;
    }
    std::string file = path.find('/') == std::string::npos ? path : absolutePath(path);
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        if (error) *error = why ? why : "cannot load " + path;
        return nullptr;
    }
    if (error) error->clear();
    return reinterpret_cast<LibraryHandle>(h);
}

void* librarySymbol(LibraryHandle lib, const char* name) {
    if (!lib || !name) return nullptr;
    return dlsym(reinterpret_cast<void*>(lib), name);
}

void libraryUnload(LibraryHandle lib) {
    if (lib) dlclose(reinterpret_cast<void*>(lib));
}

std::string programPath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    return n > 0 && static_cast<size_t>(n) < sizeof buf ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string modulePathOf(const void* addr) {
    if (!addr) return "";
    Dl_info info;
    struct link_map* map = nullptr;
    if (!dladdr1(addr, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return "";
    // The program's own entry has an empty name (dladdr would give argv[0]).
    if (!map->l_name || !map->l_name[0]) return programPath();
    std::string name = map->l_name;
    // Entries without a folder (the kernel's vDSO) are not files.
    if (name.find('/') == std::string::npos) return "";
    return absolutePath(name);
}

}  // namespace plat
