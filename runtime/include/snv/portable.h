/* The lowest layer of the runtime library: memory and stdio on the library's
 * own heap and streams (so blocks and streams pass freely between the engine,
 * its language modules and plug-ins), line reading, text and path routines,
 * wide text, byte order, the security descriptor and CRC-16.
 * Texts are 8-bit (Latin-1) and zero-terminated; wide texts are 16-bit units
 * in host order, zero-terminated. */
#ifndef SNV_PORTABLE_H
#define SNV_PORTABLE_H

#include <stdio.h>
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* One unit of wide text. */
#ifdef __cplusplus
typedef char16_t SNVWChar;
#else
typedef uint_least16_t SNVWChar;
#endif

/* A mapped file (data files); only its size is read here. */
typedef struct SNVMappedFile SNVMappedFile;

/* A procedure that taps text out of the pipeline:
 *   (name, NULL)   opens a stream by name and returns it (NULL on failure);
 *   (text, stream) writes the text and returns the write's result;
 *   (NULL, stream) closes the stream and returns 0. */
typedef void* (*SNVTraceProcedure)(const char* text, FILE* stream);

/* ---- memory ------------------------------------------------------------- */
SNV_API void* SNVMalloc(size_t size);
SNV_API void* SNVRealloc(void* block, size_t size);
SNV_API void SNVFree(void* block);

/* ---- stdio (a null stream or name fails like the operation would) -------- */
SNV_API FILE* SNVFileOpen(const char* name, const char* mode);
SNV_API int SNVFileClose(FILE* stream); /* -1 for null */
SNV_API size_t SNVFileRead(void* buffer, size_t size, size_t count, FILE* stream);
SNV_API size_t SNVFileWrite(const void* buffer, size_t size, size_t count, FILE* stream);
SNV_API char* SNVFileGets(char* buffer, int size, FILE* stream);
SNV_API int SNVFilePuts(const char* text, FILE* stream);
SNV_API int SNVFileGetc(FILE* stream);
/* Reads 16-bit units up to and including a line feed unit, at most size - 1. */
SNV_API SNVWChar* SNVFileGetws(SNVWChar* buffer, int size, FILE* stream);
SNV_API int SNVFileSeek(FILE* stream, long offset, int origin);
SNV_API long SNVFileTell(FILE* stream);
SNV_API void SNVFileRewind(FILE* stream);
/* Size in bytes; leaves the position at the start. -1 for null or failure. */
SNV_API long SNVFileSize(FILE* stream);
SNV_API int SNVRemoveFile(const char* name); /* 0 on success */
SNV_API FILE* SNVStdout(void);
/* The size of a mapped file; 0 for null. Defined with the mapped-file record. */
SNV_API size_t SNVMappedFileSize(const SNVMappedFile* file);

/* ---- lines and trace streams -------------------------------------------- */
/* The next significant line (keeping its line end), or NULL at the end of the
 * file. Lines whose first character is ';' and lines of white space only are
 * passed over; every line read counts in *lineCounter (may be NULL).
 * Scrambled lines cannot be deciphered here: with the scrambled flag set
 * nothing is read, NULL is returned and errno is set to ENOTSUP; readers test
 * their files for scrambling first and report it in their own log. */
SNV_API char* SNVReadLine(int32_t* lineCounter, char* buffer, int size, FILE* stream, uint8_t scrambled);
/* Lines (read in pieces of at most 511 characters) not beginning with LF, CR
 * or ';'; 0 when the file cannot be opened. */
SNV_API int32_t SNVFileCountLines(const char* name);
/* The default trace procedures (text mode "w", binary mode "wb"); the name
 * "stdout" in any case gives the standard output, which is never closed. */
SNV_API void* SNVTraceTextStream(const char* text, FILE* stream);
SNV_API void* SNVTraceBinaryStream(const char* text, FILE* stream);

/* ---- strings ------------------------------------------------------------- */
/* Compares with only A-Z folded to a-z: the difference of the first differing
 * folded bytes (unsigned), else 1 when a is longer, -1 when b is longer, 0. */
SNV_API int SNVStrCmpNoCase(const char* a, const char* b);
SNV_API char* SNVStrReverse(char* text);
/* Decimal digits with '-' for negative values; the buffer holds 12 bytes. */
SNV_API char* SNVIntToText(int32_t value, char* buffer);
/* Copies, writing tab, LF, CR and backslash as \t \n \r \\; stops once the
 * output reaches 1019 characters. */
#define SNV_ESCAPE_BUFFER_SIZE 1021
SNV_API char* SNVEscapeText(const char* text, char* buffer);
/* Re-entrant tokenizer: the token at text + *position, or NULL when nothing
 * is left. The delimiter ending it and every delimiter after it are
 * overwritten with zeros and *position moves past them. */
SNV_API char* SNVNextToken(char* text, const char* delimiters, size_t* position);
/* Writes text up to spanStart, the replacement and text from spanEnd on into
 * the buffer (which must not overlap text); an empty buffer when it does not
 * fit in capacity bytes. */
SNV_API char* SNVReplaceSpan(const char* text, const char* spanStart, const char* spanEnd, const char* replacement,
                             char* buffer, size_t capacity);

/* ---- paths --------------------------------------------------------------- */
#define SNV_PATH_SIZE 512
/* Joins directory and name into buffer (SNV_PATH_SIZE bytes), understanding
 * "file:" addresses, "//localhost", "%XX" escapes and backslashes. An absolute
 * name (beginning with '/', '\', '.' or a drive letter) is used alone. Returns
 * the buffer, or NULL (buffer empty) for a null name or a path that does not
 * fit. */
SNV_API char* SNVMakePath(char* buffer, const char* directory, const char* name);

/* ---- wide text and byte order -------------------------------------------- */
SNV_API size_t SNVWcsLen(const SNVWChar* w);
SNV_API SNVWChar* SNVWcsChr(const SNVWChar* w, SNVWChar unit);
SNV_API SNVWChar* SNVWcsCpy(SNVWChar* to, const SNVWChar* from);
SNV_API SNVWChar* SNVWcsNCpy(SNVWChar* to, const SNVWChar* from, size_t n);
SNV_API SNVWChar* SNVWcsCat(SNVWChar* to, const SNVWChar* from);
SNV_API SNVWChar* SNVWcsNCat(SNVWChar* to, const SNVWChar* from, size_t n);
SNV_API int SNVWcsCmp(const SNVWChar* a, const SNVWChar* b);
SNV_API int SNVWcsNCmp(const SNVWChar* a, const SNVWChar* b, size_t n);
/* Each byte becomes one unit of the same value. */
SNV_API SNVWChar* SNVWidenAscii(SNVWChar* wide, const char* text);
SNV_API uint8_t SNVIsLittleEndian(void);
SNV_API uint8_t SNVHostIsLittleEndian(void);
/* Reads 2 bytes: 1 when they are the UTF-16 byte-order mark in host order. */
SNV_API uint8_t SNVHasBom(FILE* stream);
SNV_API int32_t SNVReservedEntryA(void);
SNV_API int32_t SNVReservedEntryB(void);
SNV_API int32_t SNVReservedEntryC(void);

/* ---- security ------------------------------------------------------------ */
/* What a security descriptor grants every user of the machine. File modes and
 * the shared registry file do that job here, so building a descriptor always
 * succeeds and changes nothing; SNVIsNT answers 0. */
typedef struct SNVAccessList SNVAccessList;
SNV_API uint8_t SNVIsNT(void);
/* Returns the access list to free with SNVFreeAccessList; NULL for a null
 * descriptor. */
SNV_API SNVAccessList* SNVBuildSecurityDescriptor(void* descriptor);
SNV_API void SNVFreeAccessList(SNVAccessList* list);

/* ---- CRC-16 -------------------------------------------------------------- */
/* CRC-16/ARC continuing from *running (low 16 bits; 0 when running is NULL),
 * which receives the new value; returns it too. */
SNV_API uint32_t SNVCrc16(const void* data, size_t length, uint32_t* running);

SNV_END_DECLS

#endif /* SNV_PORTABLE_H */
