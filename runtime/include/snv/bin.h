/* Data files (voice samples, unit data) read through a handle in one of three
 * access modes, and the named file mappings behind the mapped mode.
 *   'd' from disk through a 20480-byte read cache,
 *   'm' memory-mapped (processes that map one file share its pages),
 *   'r' read whole into memory.
 * A handle can be cloned so that several readers share one loaded file with
 * cursors of their own. Includable from C. */
#ifndef SNV_BIN_H
#define SNV_BIN_H

#include <stdio.h>
#include "snv/log.h"
#include "snv/portable.h"
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* ---- mapped files ----------------------------------------------------------- */

/* A file mapped whole into memory under a name shared by every process that
 * maps the same file (the name comes from the file's device, inode and size).
 * The record is made by SNVMappedFileOpen and freed by SNVMappedFileClose. */
struct SNVMappedFile {
    size_t size;              /* bytes */
    uint8_t writable;         /* 0 read-only, 1 read-write */
    char name[SNV_PATH_SIZE]; /* the file, mapped again by SNVMappedFileMap */
    void* mapping;            /* the named mapping held while the record lives */
    uint8_t shared;           /* 1 when another handle already held the mapping */
    uint8_t mapAtOpen;
    uint8_t mapped;
    void* view;
    SNVLogContext* log;
};

/* Opens the file (existing files only) and its named mapping; with mapNow the
 * whole file is mapped at once. Returns the view, a non-null value when no
 * view was asked for, or NULL after reporting why (*file is then NULL). */
SNV_API void* SNVMappedFileOpen(const char* name, uint8_t writable, uint8_t mapNow, SNVMappedFile** file,
                                SNVLogContext* log);
/* SNVMappedFileOpen with the view mapped at once. */
SNV_API void* SNVMappedFileOpenRead(const char* name, uint8_t writable, SNVMappedFile** file, SNVLogContext* log);
/* Maps the view of a record opened without one (the current view when it is
 * mapped already); NULL on failure. */
SNV_API void* SNVMappedFileMap(SNVMappedFile* file);
SNV_API void SNVMappedFileUnmap(SNVMappedFile* file);
/* Unmaps, lets go of the mapping and frees the record; NULL is ignored. */
SNV_API void SNVMappedFileClose(SNVMappedFile* file);
/* The opening step of SNVMappedFileOpen on a record whose writable,
 * mapAtOpen and log fields are set: SNV_OK, or SNV_ERR_DATA_FILE after
 * reporting why (nothing is left open). */
SNV_API SNVResult NTOpenMappedFile(const char* name, SNVMappedFile* file);

/* ---- data-file handles -------------------------------------------------------- */

#define SNV_BIN_CACHE_SIZE 20480
#define SNV_BIN_MIN_BUFFER 10240
#define SNV_BIN_NAME_SIZE  256

/* A data file stored scrambled begins with this header. Its samples can only
 * be read through a deciphering step this library does not have, so such
 * files are refused at open rather than read as noise. The bytes are this
 * library's own choice, kept here as a replaceable table. */
#define SNV_BIN_MARKER_SIZE      32
#define SNV_BIN_SCRAMBLED_MARKER "\x89SNV scrambled data\r\n\x1A\n\0\0\0\0\0\0\0\0\0"

/* One reader's place in a data file. Positions count bytes from the start of
 * the file in every access mode. */
typedef struct SNVBinCursor {
    size_t remaining; /* bytes from the position to the end */
    size_t position;
    uint8_t* buffer; /* what SNVBinGetBuffer hands out */
    size_t bufferSize;
    FILE* stream;          /* 'd' */
    uint8_t* cache;        /* 'd': SNV_BIN_CACHE_SIZE bytes */
    size_t cacheOffset;    /* 'd': file offset of the cache's first byte */
    size_t cacheFill;      /* 'd': bytes of the cache that hold the file */
    SNVMappedFile* mapped; /* 'm', owner only */
} SNVBinCursor;

typedef struct SNVBin {
    uint8_t* data;    /* 'r' the loaded bytes, 'm' the view, else NULL */
    uint8_t notOwner; /* 1 for empty handles and clones */
    uint8_t access;   /* 'd', 'm', 'r', or 's' for an empty handle */
    SNVBinCursor* cursor;
    uint32_t marker; /* 1 when the file begins with the scrambled marker */
    SNVLogContext* log;
    char name[SNV_BIN_NAME_SIZE];
    void* user;
} SNVBin;

/* A new empty handle, the destination of SNVBinClone. SNV_ERR_NULL_HANDLE for
 * a null out pointer, SNV_ERR_NO_MEMORY. */
SNV_API SNVResult SNVBinCreate(SNVBin** bin);
/* Opens a data file in access mode 'd', 'm' or 'r'; the handle owns its data. */
SNV_API SNVResult SNVBinOpen(SNVBin** bin, char access, SNVLogContext* log, const char* name, void* user);
/* Makes destination (an empty handle or a clone) a second cursor on the
 * source's data, standing where the source's cursor stands. The source must
 * outlive its clones. */
SNV_API SNVResult SNVBinClone(SNVBin* destination, const SNVBin* source);
/* Frees the handle; an owner also frees its data. SNV_OK for NULL. */
SNV_API SNVResult SNVBinClose(SNVBin* bin);
/* Remaining bytes divided by elementSize; 0 for a null or empty handle or an
 * element size of 0. */
SNV_API size_t SNVBinSize(const SNVBin* bin, size_t elementSize);
/* The handle's own buffer holding count x elementSize bytes that start
 * offset x elementSize bytes after the position, or NULL. The range must lie
 * within the remaining bytes. The buffer is overwritten by the next call. */
SNV_API void* SNVBinGetBuffer(SNVBin* bin, size_t offset, size_t count, size_t elementSize);
/* Moves the position count x elementSize bytes on (at most to the end). */
SNV_API SNVResult SNVBinAssign(SNVBin* bin, size_t count, size_t elementSize);

SNV_END_DECLS

#endif /* SNV_BIN_H */
