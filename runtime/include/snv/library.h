/* Binding of the libraries the system loads at run time (language modules,
 * audio destinations, unit-database and decoder libraries, the language
 * guesser, the URL plug-in). A library is loaded by name plus the platform's
 * suffix (".so") and exports one function table, which hands out every
 * procedure of the library by number. Includable from C. */
#ifndef SNV_LIBRARY_H
#define SNV_LIBRARY_H

#include "snv/log.h"
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* Any procedure of a library; callers cast it to the procedure's own type. */
typedef void (*SNVProcedure)(void);
/* The one export of a library: the procedure of that number, or NULL when the
 * library does not offer it. user is the value given to SNVLoadLibrary. */
typedef SNVProcedure (*SNVTableFunction)(uint32_t number, void* user);
/* Procedure 1 of every versioned library: fills a buffer of
 * SNV_VERSION_SIZE characters with the version text, 0 on success. */
#define SNV_VERSION_PROCEDURE 1u
#define SNV_VERSION_SIZE      256
typedef SNVResult (*SNVVersionProcedure)(char* version);

/* The engine's major version: a library's version text up to its first '.'
 * must be exactly this. */
#define SNV_LIBRARY_MAJOR_VERSION "6"

#define SNV_LIBRARY_BOUND     0xDABABBEAu
#define SNV_LIBRARY_NAME_SIZE 80
#define SNV_LIBRARY_FILE_SIZE 256

/* Held by the caller; bound from a successful SNVLoadLibrary to
 * SNVUnloadLibrary. */
typedef struct SNVLibrary {
    char name[SNV_LIBRARY_NAME_SIZE]; /* as given (cut to 79 characters) */
    SNVTableFunction table;
    void* module;
    uint32_t tag;                     /* SNV_LIBRARY_BOUND while bound */
    void* user;                       /* handed to the table function */
    char file[SNV_LIBRARY_FILE_SIZE]; /* full path of the loaded file */
} SNVLibrary;

/* Loads name + ".so" from directory (NULL: the system's search order) and
 * looks up its table function. A record still bound is unloaded first.
 * SNV_ERR_LIB_LOAD when the file cannot be loaded, SNV_ERR_NO_TABLE when it
 * has no such table function (the library is then freed again). */
SNV_API SNVResult SNVLoadLibrary(SNVLibrary* library, SNVLogContext* log, const char* name, const char* directory,
                                 const char* tableName, void* user);
/* SNV_ERR_LIB_UNBOUND for an unbound record; SNV_ERR_NO_PROCEDURE for number
 * 0 (the table is not asked) or a number the library does not offer, with
 * *procedure NULL. */
SNV_API SNVResult SNVGetProcedure(const SNVLibrary* library, uint32_t number, SNVProcedure* procedure);
/* Asks procedure 1 for the version text and checks its major version
 * (SNV_ERR_VERSION). A nonzero result of the procedure is returned as it is.
 * A library that fails stays loaded. */
SNV_API SNVResult SNVCheckLibraryVersion(const SNVLibrary* library, SNVLogContext* log);
/* Frees the module of a bound record; does nothing otherwise (NULL too). */
SNV_API void SNVUnloadLibrary(SNVLibrary* library);

SNV_END_DECLS

#endif /* SNV_LIBRARY_H */
