/* Definitions every header of the runtime library shares: the export macro,
 * the result word and the runtime's own result codes. Includable from C. */
#ifndef SNV_SNVDEFS_H
#define SNV_SNVDEFS_H

#include <stddef.h>
#include <stdint.h>

/* Only what carries SNV_API leaves libSonTTS6_UTIL.so (built with hidden
 * visibility). */
#if defined(SNV_BUILDING)
#define SNV_API __attribute__((visibility("default")))
#else
#define SNV_API
#endif

#ifdef __cplusplus
#define SNV_BEGIN_DECLS extern "C" {
#define SNV_END_DECLS }
#else
#define SNV_BEGIN_DECLS
#define SNV_END_DECLS
#endif

/* Lets the compiler check the arguments of a printf-style function against
 * its format: fmt is the position of the format, first that of the first
 * argument (positions count from 1). */
#define SNV_PRINTF_FORMAT(fmt, first) __attribute__((__format__(__printf__, fmt, first)))

/* Result of every operation: 0 success, 0xE0MMnnnn error, 0xA0MMnnnn warning,
 * MM naming the module that raised it. */
typedef uint32_t SNVResult;

#define SNV_OK 0u

/* Module numbers (bits 16 to 23 of a result). */
#define SNV_MODULE_TOP 0x00u
#define SNV_MODULE_LES 0x01u
#define SNV_MODULE_FON 0x02u
#define SNV_MODULE_CAT 0x03u
#define SNV_MODULE_SIG 0x04u
#define SNV_MODULE_ACU 0x05u
#define SNV_MODULE_RUNTIME 0x06u
#define SNV_MODULE_AUDIO 0x07u

#define SNV_ERROR_CODE(module, number) (0xE0000000u | ((uint32_t)(module) << 16) | (uint32_t)(number))
#define SNV_WARNING_CODE(module, number) (0xA0000000u | ((uint32_t)(module) << 16) | (uint32_t)(number))
#define SNV_RESULT_MODULE(r) (((uint32_t)(r) >> 16) & 0xFFu)

/* Any value from 0xC0000000 up is an error; any other nonzero value a warning. */
#define SNV_IS_ERROR(r) ((uint32_t)(r) >= 0xC0000000u)
#define SNV_IS_WARNING(r) ((uint32_t)(r) != 0u && (uint32_t)(r) < 0xC0000000u)

/* The runtime library's own errors (module 06). */
#define SNV_ERR_OPEN_SOURCE 0xE0060001u    /* mixer source or address cannot be opened; unknown URL handle mode */
#define SNV_ERR_NULL_HANDLE 0xE0060003u    /* a data-file operation got a null handle */
#define SNV_ERR_GUESSER_UNAVAILABLE 0xE0060003u /* the language guesser is switched off, missing or not open */
#define SNV_ERR_REWRITE 0xE0060005u        /* a session file cannot be opened again for writing */
#define SNV_ERR_REFUSED 0xE0060006u        /* event null or refused; request FIFO full; session file not read whole */
#define SNV_ERR_NO_ANSWER 0xE0060006u      /* a language procedure got no place for its answer (SNV_ERR_REFUSED's value) */
#define SNV_ERR_LOCK 0xE0060007u           /* a critical section cannot be created */
#define SNV_ERR_NO_MEMORY 0xE006000Cu      /* out of memory */
#define SNV_ERR_SOURCE 0xE006000Fu         /* a session source (file or registry key) cannot be opened */
#define SNV_ERR_REG_WRITE 0xE0060014u      /* a registry session value cannot be written */
#define SNV_ERR_LIB_LOAD 0xE0060019u       /* a library cannot be loaded */
#define SNV_ERR_LIB_UNBOUND 0xE006001Au    /* a library record is not bound */
#define SNV_ERR_DATA_FILE 0xE006001Bu      /* a data file cannot be opened or read, or is malformed */
#define SNV_ERR_ARGUMENT 0xE006001Cu       /* null or invalid argument, unknown type or mode, bad data */
#define SNV_ERR_NO_TABLE 0xE006001Eu       /* a library has no function table of that name */
#define SNV_ERR_NO_PROCEDURE 0xE006001Fu   /* a library does not offer that procedure number */
#define SNV_ERR_VERSION 0xE0060020u        /* a library's version is not the engine's major version */

/* Errors of the transcription tables (snv/lexical.h), which keep the values
 * of the phonetic module's (02) file errors. */
#define SNV_ERR_TRANSCRIPTION_MEMORY 0xE0020001u  /* out of memory */
#define SNV_ERR_TRANSCRIPTION_OPEN 0xE0020004u    /* file not opened or read, or stored scrambled */
#define SNV_ERR_TRANSCRIPTION_LINE 0xE002000Au    /* a line without '=' */

/* The TOP stage's errors (module 00). */
#define TOP_ERR_LEXICON_FILE 0xE0000001u    /* a lexicon file cannot be opened, or is stored scrambled */
#define TOP_ERR_LEXICON_SYNTAX 0xE000000Au  /* a regular-expression entry is malformed or does not compile */

/* The LES stage's errors (module 01). */
#define LES_ERR_LEXICON_FILE 0xE0010001u    /* a lexicon file cannot be opened, or is stored scrambled */
#define LES_ERR_LEXICON_MEMORY 0xE0010002u  /* out of memory while loading a lexicon */
#define LES_ERR_LEXICON_SYNTAX 0xE001000Au  /* a lexicon line is malformed or its left side holds no chunk */

#endif /* SNV_SNVDEFS_H */
