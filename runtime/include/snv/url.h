/* URL-or-file input: any routine that reads a named file may be given an
 * http, https, ftp or file address instead. The address is first copied into
 * a temporary local file by the URL plug-in, which is bound on an instance's
 * first address and unbound when the instance closes; the copy is deleted
 * when its handle closes. Includable from C. */
#ifndef SNV_URL_H
#define SNV_URL_H

#include "snv/bin.h"
#include "snv/library.h"
#include "snv/log.h"
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

typedef struct SNVUrlSettings SNVUrlSettings;

/* The URL plug-in's procedures, by number through its table function (which
 * bears the plug-in's name); procedure 1 is its version. */
#define SNV_URL_PROC_INIT  2u
#define SNV_URL_PROC_CLOSE 3u
#define SNV_URL_PROC_COPY  4u
/* Makes the transfer handle. */
typedef SNVResult (*SNVUrlInitProcedure)(void** transfer, SNVUrlSettings* settings, SNVLogContext* log);
/* Lets go of the transfer handle (which may be NULL). */
typedef SNVResult (*SNVUrlCloseProcedure)(void* transfer, SNVUrlSettings* settings, SNVLogContext* log);
/* Copies the address into the local file, which exists (empty) already. */
typedef SNVResult (*SNVUrlCopyProcedure)(void* transfer, const char* url, const char* localPath,
                                         SNVUrlSettings* settings, SNVLogContext* log);

#define SNV_URL_TEXT_SIZE 512

/* One per engine instance, zeroed before its first use. The proxy, user,
 * password, port, time-out and byte bound are read only by the plug-in, which
 * is handed a copy made for each transfer (so the time-out and the bound are
 * that transfer's). */
struct SNVUrlSettings {
    char proxy[SNV_URL_TEXT_SIZE];
    char user[SNV_URL_TEXT_SIZE];
    char password[SNV_URL_TEXT_SIZE];
    int32_t proxyPort;           /* 0 means 8080 */
    int32_t timeout;             /* seconds; 0 means none */
    SNVLibrary library;          /* the plug-in, once bound */
    const char* pluginName;      /* also its table function's name ("SonUrl") */
    const char* pluginDirectory; /* NULL: the system's search order */
    void* transfer;              /* made by the plug-in's init */
    SNVUrlInitProcedure init;
    SNVUrlCloseProcedure close;
    SNVUrlCopyProcedure copy;
    uint64_t maxBytes;       /* a copy that brings more fails; 0: no bound */
    uint8_t textUrlsRefused; /* 1: addresses named by a text are not fetched */
};

/* Addresses named by a text (a document, a control tag, a mixer command)
 * rather than by the program: all of them ("file://" ones too) are refused
 * when the settings say textUrlsRefused, and the copy of any of
 * them takes at most the settings' time-out, or this many seconds when the
 * settings give none. */
#define SNV_TEXT_URL_TIMEOUT 30

/* Modes of SonUrlOpen: text and binary stdio streams, a read-only mapped
 * view, or an SNVBin in access mode 'd', 'm' or 'r'. */
#define SON_URL_TEXT   0
#define SON_URL_BINARY 1
#define SON_URL_MAPPED 2

#define SNV_TEMP_NAME_SIZE 256

typedef struct SonUrlHandle {
    int32_t mode;
    void* object; /* FILE*, mapped view or SNVBin*, by mode */
    SNVLogContext* log;
    uint8_t local; /* 1: a local file, 0: a temporary copy */
    void* user;
    SNVMappedFile* mapped;             /* SON_URL_MAPPED */
    char tempName[SNV_TEMP_NAME_SIZE]; /* empty when no copy was made */
    int32_t exitTicket;                /* the copy's removal at a forced exit, or -1 */
    int32_t copyDescriptor;            /* a copy without a name: closing it removes the copy; else -1 */
} SonUrlHandle;

/* What one open asks besides a name and a mode: who named the file or
 * address, and the most bytes a copy of an address may bring. */
typedef struct SonUrlBounds {
    uint64_t maxBytes;   /* 0: SNV_TEXT_FILE_MAX_BYTES */
    uint8_t namedByText; /* 1: a text named it (see SNV_TEXT_URL_TIMEOUT) */
} SonUrlBounds;

/* 1 when the name begins with "http://", "ftp://", "https://" or "file://". */
SNV_API uint8_t SNVIsUrl(const char* name);
/* Opens a file, or a copy of an address (settings needed then), in a mode
 * above. NULL after reporting why (when log is given). A copy brings at most
 * SNV_TEXT_FILE_MAX_BYTES, ends when the settings' time-out passes or the
 * process is asked to stop (plat/process_stop.h), and is removed by a forced
 * exit as by SonUrlClose. Where the temporary folder's file system has files
 * without a name, the copy is one (tempName "/proc/self/fd/N"), so that
 * nothing of it outlives the process however it ends; elsewhere its name
 * comes from SNVMakeTempName. */
SNV_API SonUrlHandle* SonUrlOpen(const char* name, int32_t mode, SNVUrlSettings* settings, SNVLogContext* log,
                                 void* user);
/* SonUrlOpen within the bounds given (NULL: SonUrlOpen's). */
SNV_API SonUrlHandle* SonUrlOpenBounded(const char* name, int32_t mode, SNVUrlSettings* settings, SNVLogContext* log,
                                        void* user, const SonUrlBounds* bounds);
/* Closes the object, deletes the temporary copy and frees the handle. */
SNV_API SNVResult SonUrlClose(SonUrlHandle* handle);
SNV_API void* SonUrlGetHandle(SonUrlHandle* handle);
SNV_API SNVMappedFile* SonUrlGetMapped(SonUrlHandle* handle);
/* Closes the plug-in's transfer handle and unloads it, when it is bound. */
SNV_API void SonUrlUnload(SNVUrlSettings* settings, SNVLogContext* log);
/* Creates a new empty file (mode 0600) in the temporary folder (TMP, TEMP,
 * else the system's) and writes its name into buffer (SNV_TEMP_NAME_SIZE
 * bytes): "%05d_%05d_%05d_%s" of process id, random number, CRC-16 of the
 * source's base name and the base name; without a source
 * "%05d_%03d_%05d" of the log's process id, its instance number and a random
 * number; without a log either "%05d_%05d" of process id and random number.
 * A long base name is cut to fit. */
SNV_API SNVResult SNVMakeTempName(char* buffer, const char* source, SNVLogContext* log);

SNV_END_DECLS

/* Files read by name: SNVFileOpen opens a name for reading ("r", "rb",
 * "r+b", ...) only when it is a regular file: a directory, device, FIFO or
 * socket is refused before anything waits or is read (NULL, errno EISDIR or
 * ENODEV), and in mode "r" (text) a file larger than SNV_TEXT_FILE_MAX_BYTES
 * too (errno EFBIG). SNVReadLine reads no further once its line counter
 * reaches SNV_TEXT_FILE_MAX_LINES (NULL, errno EFBIG, for the reader to
 * report). So no name given in a text, a session or a descriptor makes a
 * read wait or run for ever. */
#define SNV_TEXT_FILE_MAX_BYTES (128L * 1024 * 1024)
#define SNV_TEXT_FILE_MAX_LINES 2000000

#ifdef __cplusplus
namespace snv {
/* After a failed open of name by SNVFileOpen or SonUrlOpen (error: the errno
 * it left): reports a file that was refused for what it is (a directory,
 * device, FIFO or socket) or for its size (a text file over
 * SNV_TEXT_FILE_MAX_BYTES), or an address a text named that the settings
 * refuse to fetch (EPERM), and returns true; false, reporting nothing, for
 * any other failure. */
SNV_API bool reportRefusedFile(SNVLogContext* log, const char* name, int error);
}  // namespace snv
#endif

#endif /* SNV_URL_H */
