// Binding of run-time libraries through their one function table.
#include "snv/library.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "plat/dynlib.h"
#include "snv/portable.h"

namespace {

bool isBound(const SNVLibrary* library) { return library && library->tag == SNV_LIBRARY_BOUND; }

// The file, name and user fields keep their old values; isBound goes by the tag alone.
void unbind(SNVLibrary* library) {
    library->tag = 0;
    library->module = nullptr;
    library->table = nullptr;
}

// name + suffix, alone or inside directory; empty when the path does not fit.
std::string libraryFile(const char* name, const char* directory) {
    if (!directory) return std::string(name) + plat::kLibrarySuffix;
    char path[SNV_PATH_SIZE];
    if (!SNVMakePath(path, directory, name)) return "";
    return std::string(path) + plat::kLibrarySuffix;
}

}  // namespace

// Binds library to the module's table function, replacing whatever was bound before. The tag is
// read before anything is written, so the structure must be initialised, for instance zeroed,
// before its first use here. Any failure after the argument check leaves it unbound.
extern "C" SNV_API SNVResult SNVLoadLibrary(SNVLibrary* library, SNVLogContext* log, const char* name,
                                            const char* directory, const char* tableName, void* user) {
    if (!library || !name || !*name || !tableName) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVLoadLibrary: NULL argument.\n");
        return SNV_ERR_ARGUMENT;
    }
    SNVUnloadLibrary(library);
    // Also clears a structure whose tag was not the bound one, which SNVUnloadLibrary leaves
    // untouched.
    unbind(library);
    std::string file = libraryFile(name, directory);
    plat::LibraryHandle module = file.empty() ? nullptr : plat::libraryLoad(file);
    if (!module) {
        SNVReport(SNV_LOG_ERROR, log, "Can't load DLL \"%s\"\n", file.empty() ? name : file.c_str());
        return SNV_ERR_LIB_LOAD;
    }
    auto table = reinterpret_cast<SNVTableFunction>(plat::librarySymbol(module, tableName));
    if (!table) {
        // The handle has not been stored yet, so this is the last chance to release it.
        plat::libraryUnload(module);
        SNVReport(SNV_LOG_ERROR, log, "Unable to find function table in dll \"%s\"\n", name);
        return SNV_ERR_NO_TABLE;
    }
    // Records the path of the module that holds the table function, which can differ from the name
    // asked for. Longer texts are cut to the field.
    std::snprintf(library->file, sizeof library->file, "%s",
                  plat::modulePathOf(reinterpret_cast<const void*>(table)).c_str());
    std::snprintf(library->name, sizeof library->name, "%s", name);
    library->table = table;
    library->module = module;
    library->user = user;
    library->tag = SNV_LIBRARY_BOUND;
    return SNV_OK;
}

// Clears the output first, so a caller never keeps a stale pointer after an error. An unbound
// library is reported ahead of a null output pointer, and number 0 is refused without asking the
// table.
extern "C" SNV_API SNVResult SNVGetProcedure(const SNVLibrary* library, uint32_t number, SNVProcedure* procedure) {
    if (procedure) *procedure = nullptr;
    if (!isBound(library) || !library->table) return SNV_ERR_LIB_UNBOUND;
    if (!procedure) return SNV_ERR_ARGUMENT;
    if (number == 0) return SNV_ERR_NO_PROCEDURE;
    *procedure = library->table(number, library->user);
    return *procedure ? SNV_OK : SNV_ERR_NO_PROCEDURE;
}

// Accepts a library whose version text has the expected major part before the first dot. A refusal
// does not unload the library; that stays with the caller.
extern "C" SNV_API SNVResult SNVCheckLibraryVersion(const SNVLibrary* library, SNVLogContext* log) {
    SNVProcedure procedure;
    SNVResult r = SNVGetProcedure(library, SNV_VERSION_PROCEDURE, &procedure);
    if (r != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Missing version information in dynamic library\n");
        return r;
    }
    char version[SNV_VERSION_SIZE] = {};
    r = reinterpret_cast<SNVVersionProcedure>(procedure)(version);
    if (r != SNV_OK) return r;
    version[SNV_VERSION_SIZE - 1] = 0;  // a library that fills the whole buffer
    SNVReport(SNV_LOG_TRACE, log, "* SYSTEM: Library %s version %s\n", library->name, version);
    // Comparing lengths as well as characters keeps a major of "1" from matching "10.2", where the
    // part before the dot is two characters long.
    size_t major = std::strcspn(version, ".");
    if (major != std::strlen(SNV_LIBRARY_MAJOR_VERSION) ||
        std::strncmp(version, SNV_LIBRARY_MAJOR_VERSION, major) != 0) {
        SNVReport(SNV_LOG_ERROR, log, "Invalid Dynamic Library version\n");
        return SNV_ERR_VERSION;
    }
    return SNV_OK;
}

// Does nothing for a null or unbound library, so a repeated call is harmless. Procedures fetched
// earlier must not be called afterwards, since their code may be gone.
extern "C" SNV_API void SNVUnloadLibrary(SNVLibrary* library) {
    if (!isBound(library)) return;
    plat::libraryUnload(static_cast<plat::LibraryHandle>(library->module));
    unbind(library);
}
