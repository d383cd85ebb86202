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
#define SNV_END_DECLS   }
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
#define SNV_MODULE_TOP     0x00u
#define SNV_MODULE_LES     0x01u
#define SNV_MODULE_FON     0x02u
#define SNV_MODULE_CAT     0x03u
#define SNV_MODULE_SIG     0x04u
#define SNV_MODULE_ACU     0x05u
#define SNV_MODULE_RUNTIME 0x06u
#define SNV_MODULE_AUDIO   0x07u

#define SNV_ERROR_CODE(module, number)   (0xE0000000u | ((uint32_t)(module) << 16) | (uint32_t)(number))
#define SNV_WARNING_CODE(module, number) (0xA0000000u | ((uint32_t)(module) << 16) | (uint32_t)(number))
#define SNV_RESULT_MODULE(r)             (((uint32_t)(r) >> 16) & 0xFFu)

/* Any value from 0xC0000000 up is an error; any other nonzero value a warning. */
#define SNV_IS_ERROR(r)   ((uint32_t)(r) >= 0xC0000000u)
#define SNV_IS_WARNING(r) ((uint32_t)(r) != 0u && (uint32_t)(r) < 0xC0000000u)

/* The result codes of the whole system, engine and runtime alike: each value
 * is defined here once, with its meaning. Where one value has two meanings
 * it has two names, side by side. Nothing else writes a code as a number;
 * the public stts.h repeats the four codes of its calling frame for C
 * callers, and the engine checks at build time that they agree with this
 * table. */

/* Module 02, FON. */
#define FON_ERR_NO_MEMORY       0xE0020001u /* a language module's transcription data cannot be allocated */
#define FON_ERR_CORRUPTED_TABLE 0xE0020003u /* a phoneme table without rows or with a row out of order */
#define FON_ERR_UNKNOWN_PHONEME 0xE002000Au /* a phonetic string holds a symbol the table lacks */

/* Module 05, ACU. */
#define SNV_ERR_ACU_MEMORY    0xE0050003u /* ACU's block buffers cannot be allocated */
#define SNV_ERR_NOT_REAL_TIME 0xE0050009u /* pause or resume of a destination that does not play in real time */
#define SNV_ERR_STILL_ACTIVE  0xE005000Cu /* an instance asked to delete itself from its own event callback */

/* Module 07, the audio destinations: a destination's own small code r is
 * returned as SNV_ERR_AUDIO_DESTINATION | r. */
#define SNV_ERR_AUDIO_DESTINATION 0xE0070000u

/* Module 06, the runtime library and the engine's frame. */
#define SNV_ERR_OPEN_SOURCE           0xE0060001u /* mixer source or address cannot be opened; unknown URL handle mode */
#define SNV_ERR_NULL_HANDLE           0xE0060003u /* a null, freed or wrong kind of handle or record */
#define SNV_ERR_GUESSER_UNAVAILABLE   0xE0060003u /* the language guesser is switched off, missing or not open */
#define SNV_ERR_AUDIO_NOT_INITIALIZED 0xE0060003u /* ACU has no block buffer (a light instance) */
#define SNV_ERR_URL_LIBRARY           0xE0060003u /* the URL plug-in's transfer library did not start */
#define SNV_ERR_REWRITE               0xE0060005u /* a session file cannot be opened again for writing */
#define SNV_ERR_WRITE_FILE            0xE0060005u /* a lexicon cannot be written, or not loaded again from what was written */
#define SNV_ERR_URL_LOCAL_FILE        0xE0060005u /* the local file an address is copied into cannot be opened */
#define SNV_ERR_REFUSED               0xE0060006u /* event null or refused; request FIFO full; session file not read whole */
#define SNV_ERR_TEMPORARY_FILE        0xE0060006u /* no temporary file can be made (SNV_ERR_REFUSED's value) */
#define SNV_ERR_NO_ANSWER             0xE0060006u /* a language procedure got no place for its answer (SNV_ERR_REFUSED's value) */
#define SNV_ERR_NOTIFIER_START        0xE0060006u /* the Notifier cannot start (SNV_ERR_REFUSED's value) */
#define SNV_ERR_MARKUP_INVALID        0xE0060006u /* an SSML value is refused (SNV_ERR_REFUSED's value) */
#define SNV_ERR_URL_COPY              0xE0060006u /* an address cannot be copied: transfer failed or an HTTP error */
#define SNV_ERR_SOURCE_REFUSED        0xE0060006u /* a mixer source is refused (SNV_ERR_REFUSED's value) */
#define SNV_ERR_LOCK                  0xE0060007u /* a critical section cannot be created */
#define SNV_ERR_NO_VOICES             0xE006000Au /* a session whose DataPath holds no voice or language */
#define SNV_ERR_PRELOAD_REFUSED       0xE006000Au /* the preloaded-voice table is full or holds the identifier */
#define SNV_ERR_UNKNOWN_VOICE         0xE006000Bu /* no preloaded voice has that identifier or voice key */
#define SNV_ERR_NO_MEMORY             0xE006000Cu /* out of memory */
#define SNV_ERR_NO_STATE              0xE006000Du /* no stage owns the scheduler's state letter */
#define SNV_ERR_MESSAGES_FULL         0xE006000Eu /* the change-message queue holds 25 messages: the request is lost */
#define SNV_ERR_TEXT_OVERFLOW         0xE006000Eu /* an instance's queue of texts to read is full */
#define SNV_ERR_INSTANCE_BUSY         0xE006000Eu /* an instance's queue of requests is full: call again later */
#define SNV_ERR_SOURCE                0xE006000Fu /* a session source (file or registry key) cannot be opened */
#define SNV_ERR_SPEAKER_VALUE         0xE0060011u /* the catalogue has no such value for the speaker */
#define SNV_ERR_UNKNOWN_MODULE        0xE0060012u /* a module name other than TOP, LES, FON, CAT, SIG and ACU */
#define SNV_ERR_NO_DESCRIPTOR         0xE0060012u /* neither the ".vde" nor the ".lde" descriptor file can be read */
#define SNV_ERR_REGISTRY              0xE0060014u /* a registry section is missing or cannot be read or written */
#define SNV_ERR_NO_DATAPATH           0xE0060014u /* a session source without DataPath */
#define SNV_ERR_LIB_LOAD              0xE0060019u /* a library cannot be loaded */
#define SNV_ERR_LIB_UNBOUND           0xE006001Au /* a library record is not bound */
#define SNV_ERR_DATA_FILE             0xE006001Bu /* a data file cannot be opened or read, or is malformed */
#define SNV_ERR_ARGUMENT              0xE006001Cu /* null or invalid argument, unknown type or mode, bad data */
#define SNV_ERR_NOT_FOUND             0xE006001Du /* no descriptor for the voice or language */
#define SNV_ERR_NO_TABLE              0xE006001Eu /* a library has no function table of that name */
#define SNV_ERR_NO_PROCEDURE          0xE006001Fu /* a library does not offer that procedure number */
#define SNV_ERR_VERSION               0xE0060020u /* a library's version is not the engine's major version */
#define SNV_ERR_WRONG_THREAD          0xE0060042u /* an instance called from another thread than its creator */
#define SNV_ERR_MARKUP                0xE0060058u /* a markup prolog, encoding or root element is refused */
#define SNV_ERR_STACK_EXISTS          0xE0060059u /* an attribute stack of that name exists already */
#define SNV_ERR_NO_STACK              0xE006005Au /* an attribute-stack list without its marker, or a named stack missing */
#define SNV_ERR_NOT_IMPLEMENTED       0xE00600F0u /* a function this build of the engine does not offer */
#define SNV_WARN_LOCK                 0xA0060007u /* a stage could not take a lock while a change message was applied */
#define SNV_WARN_NOT_IDLE             0xA0060043u /* a language request while the pipeline is busy */
#define SNV_WARN_TEXT_CUT             0xA0060044u /* an answer longer than its buffer was cut to fit */
#define SNV_WARN_MARKUP_SYNTAX        0xA0060036u /* a markup text is not well formed */
#define SNV_WARN_MARKUP_CONTENT       0xA0060037u /* a markup text holds an element or value the reader refuses */

/* Errors of the transcription tables (snv/lexical.h), which keep the values
 * of the phonetic module's (02) file errors. */
#define SNV_ERR_TRANSCRIPTION_MEMORY 0xE0020001u /* out of memory */
#define SNV_ERR_TRANSCRIPTION_OPEN   0xE0020004u /* file not opened or read, or stored scrambled */
#define SNV_ERR_TRANSCRIPTION_LINE   0xE002000Au /* a line without '=' */

/* The TOP stage's errors (module 00). */
#define TOP_ERR_LEXICON_FILE   0xE0000001u /* a lexicon file cannot be opened, or is stored scrambled */
#define TOP_ERR_LEXICON_SYNTAX 0xE000000Au /* a regular-expression entry is malformed or does not compile */

/* The LES stage's errors (module 01). */
#define LES_ERR_LEXICON_FILE   0xE0010001u /* a lexicon file cannot be opened, or is stored scrambled */
#define LES_ERR_LEXICON_MEMORY 0xE0010002u /* out of memory while loading a lexicon */
#define LES_ERR_LEXICON_SYNTAX 0xE001000Au /* a lexicon line is malformed or its left side holds no chunk */
#define LES_ERR_LEXICON_NO_ENTRY                                                        \
    0xE001000Au /* a lexicon has no entry for the word (LES_ERR_LEXICON_SYNTAX's value) \
                 */
#define LES_ERR_LEXICON_MULTIPLE     0xE0010011u /* a transcription that is itself a word of the lexicon */
#define LES_ERR_BLOCK_MEMORY         0xE0010002u /* the word block cannot be allocated (LES_ERR_LEXICON_MEMORY's value) */
#define LES_WARN_TOO_MANY_WORDS      0xA0010001u /* a sentence reached its most words and was cut there */
#define LES_WARN_TOO_MANY_CHARACTERS 0xA0010002u /* the string space of a sentence is full: the sentence was cut */

/* The unit selection stage's results (module 03). */
#define SNV_ERR_CAT_MEMORY           0xE0030001u /* out of memory */
#define SNV_ERR_CAT_FORMAT           0xE0030003u /* a unit index is malformed, or a voice names too many databases */
#define SNV_ERR_CAT_NO_DATABASE      0xE0030007u /* a file cannot be opened; a voice names no unit database */
#define SNV_WARN_CAT_TAGS_FULL       0xA0030002u /* phoneme tags read from a file do not fit in the string space */
#define SNV_WARN_CAT_MISSING_PHONEME 0xA0030006u /* no database holds a phoneme: it is skipped */
#define SNV_WARN_CAT_LIST_FULL       0xA0030008u /* a phrase's selected items reached their limit */
#define SNV_WARN_CAT_NO_VOICE        0xA0030009u /* a phrase arrived with no voice set */

/* The waveform stage's results (module 04). */
#define SNV_WARN_SIG_UNKNOWN_UNIT 0xA0040001u /* a unit names no samples the voice has: it is skipped */
#define SNV_WARN_SIG_SYNC         0xA004000Cu /* the output lost samples at a join or a period */
#define SNV_ERR_SIG_MEMORY        0xE0040003u /* out of memory */
#define SNV_ERR_SIG_TAP           0xE004000Au /* the SIG tap took fewer samples than written */
#define SNV_ERR_SIG_CODING        0xE0040010u /* a sample coding other than 'a', 'l' and 'u' */
#define SNV_ERR_SIG_BUFFER        0xE0040011u /* a synthesis buffer too small for 640 samples */
#define SNV_ERR_SIG_BORDERS       0xE0040013u /* a unit read from a file ends before it starts */
#define SNV_ERR_SIG_STRINGS       0xE0040014u /* a unit's name or tags read from a file do not fit */

#endif /* SNV_SNVDEFS_H */
