/* stts.h - the C interface of the speech engine libSonTTS6.so.
 *
 * An application opens a session (settings and the catalogue of voices), one
 * or more instances (each a synthesis channel with its own thread) and voices,
 * then hands an instance text to read. Every function that takes a handle
 * checks its kind first; a null session handle stands for the global session,
 * made on first use. A handle names its session, instance, voice or lexicon
 * alone and is never given to another, so a deleted handle is refused with
 * TTS_E_INVALID_HANDLE for good. A call holds what its handle names until it
 * returns: a deletion on another thread waits for it (a text it waits for is
 * stopped), and calls that begin once a deletion has begun are refused with
 * TTS_E_INVALID_HANDLE. Results are 0 for success, 0xE0MMnnnn for an error and
 * 0xA0MMnnnn for a warning; the text of the last error of a handle is
 * ttsGetError's answer.
 *
 * Texts are 8-bit (Latin-1) unless a coding says otherwise. Output buffers
 * whose size is not given hold TTS_TEXT_SIZE bytes.
 *
 * Includable from C99. */
#ifndef STTS_H
#define STTS_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

/* Only what carries STTS_API leaves libSonTTS6.so (built with hidden
 * visibility). */
#if defined(STTS_BUILDING)
#define STTS_API __attribute__((visibility("default")))
#else
#define STTS_API
#endif

/* The calling convention of the interface functions; this platform has one. */
#define TTSAPI

#ifdef __cplusplus
extern "C" {
#endif

/* The result word, as the runtime library defines it. */
#ifndef SNV_SNVDEFS_H
typedef uint32_t SNVResult;
#endif

/* Results of the calling frame every function shares (the values of the
 * system's one table of result codes, repeated here for C callers). */
#define TTS_OK                 0u
#define TTS_E_INVALID_HANDLE   0xE0060003u /* null, deleted or wrong kind of handle */
#define TTS_E_INVALID_ARGUMENT 0xE006001Cu /* also a bad handle where a function says so */
#define TTS_E_WRONG_THREAD     0xE0060042u /* an instance called from another thread than its creator */
/* The instance's queue of requests is full (ttsPause, ttsResume, ttsSkip in a
 * storm of calls): nothing was asked; call again once it has caught up.
 * ttsStop is always taken, as it supersedes what waits. */
#define TTS_E_BUSY             0xE006000Eu
/* The function is not available in this build of the engine; its name and
 * the reason are in the handle's error text. */
#define TTS_E_NOT_IMPLEMENTED  0xE00600F0u
/* A warning: the answer did not fit its buffer and was cut; what was
 * written is terminated. */
#define TTS_W_TEXT_CUT         0xA0060044u

/* Size of the text buffers the interface fills (parameters, descriptions). */
#define TTS_TEXT_SIZE         512
/* Size of the buffer ttsGetVersionInfo fills. */
#define TTS_VERSION_INFO_SIZE 75

/* A session, instance, voice or lexicon; its record names its kind. */
typedef struct ttsHandleRecord* ttsHandleType;

/* Events (the event argument of callbacks and the offset of the window
 * messages TTS_EVENT_MESSAGE_BASE + event). */
#define TTSEVT_BOOKMARK          0
#define TTSEVT_DATA              1
#define TTSEVT_AUDIOSTART        2
#define TTSEVT_ENDOFSPEECH       3
#define TTSEVT_FREESPACE         4
#define TTSEVT_OVERFLOW          5
/* TTSEVT_ERROR and TTSEVT_TRACE are not raised for a call that an event
 * callback makes on its own instance (nor from a window procedure serving an
 * event message): the call's result and ttsGetError tell the callback. */
#define TTSEVT_ERROR             6
#define TTSEVT_PAUSE             7
#define TTSEVT_RESUME            8
#define TTSEVT_POSITION          9
#define TTSEVT_TAG               10
#define TTSEVT_NOTSENT           11
#define TTSEVT_PHONEMES          12
#define TTSEVT_TRACE             13
#define TTSEVT_WORDTRANSCRIPTION 14
#define TTSEVT_TEXT              15
#define TTSEVT_SENTENCE          16
#define TTSEVT_AUDIO             17
#define TTSEVT_VOICECHANGE       18
#define TTSEVT_LANGUAGECHANGE    19

/* WM_USER + 100: a window registered for events receives this plus the event,
 * with the event's parameter as wParam and the registered value as lParam. */
#define TTS_EVENT_MESSAGE_BASE 0x464

/* ---- the numbers a caller passes --------------------------------------------
 * The reading functions take four numbers: where the text is, its coding, how
 * it is cut into paragraphs and how the call waits. 0 in any of them takes the
 * instance's parameter of that name (InputType, InputTextCoding, ReadingMode,
 * ProcessingMode). */

/* Where the text argument points. */
typedef enum ttsInputType {
    TTS_INPUT_DEFAULT = 0,
    TTS_INPUT_BUFFER = 1, /* the text itself, ended by a NUL byte (in UTF-16 by a 16-bit NUL unit) */
    TTS_INPUT_FILE = 2    /* the name of a file, or a URL */
} ttsInputType;

/* The coding of the text. */
typedef enum ttsTextCoding {
    TTS_CODING_DEFAULT = 0,
    TTS_CODING_ANSI = 1,
    TTS_CODING_ISO = 2,
    TTS_CODING_UTF16 = 3, /* in the host's byte order */
    TTS_CODING_UTF8 = 4,
    TTS_CODING_DETECT = 10 /* from the file's first bytes; files only */
} ttsTextCoding;

/* How the text is cut into paragraphs, or read as markup. */
typedef enum ttsReadingMode {
    TTS_READING_DEFAULT = 0,
    TTS_READING_MULTILINE = 1, /* paragraphs of several lines, ended by an empty line */
    TTS_READING_PARAGRAPH = 2, /* each line is a paragraph */
    TTS_READING_SSML = 3,
    TTS_READING_XML = 4,
    TTS_READING_DETECT = 10 /* markup when the text converts as markup, else several-line paragraphs */
} ttsReadingMode;

/* How ttsRead waits. */
typedef enum ttsProcessingMode {
    TTS_PROCESSING_DEFAULT = 0,
    TTS_PROCESSING_NONBLOCKING = 1, /* queue the text and return */
    TTS_PROCESSING_BLOCKING = 2,    /* stop what is read, then return at the end of this text */
    TTS_PROCESSING_SLICE = 3        /* no thread: each ttsRead with a NULL text runs one pass in the caller */
} ttsProcessingMode;

/* What ttsSkip's count counts. */
typedef enum ttsSkipKind {
    TTS_SKIP_SENTENCES = 0,  /* restart count sentences after the one playing (negative: back) */
    TTS_SKIP_TEXTS = 1,      /* drop count texts, the one in hand first */
    TTS_SKIP_TO_SENTENCE = 2 /* restart the text in hand at sentence number count, from 0 */
} ttsSkipKind;

/* The sub-functions of ttsPhoneticUtils (first argument). */
typedef enum ttsPhoneticFunction {
    TTS_PHONETIC_PHONEME_NAME = 0, /* (instance, IPA code): the voice's phoneme of that code */
    TTS_PHONETIC_NEXT_CODE = 1,    /* (phoneme list, out code, out duration, in/out index) */
    /* (instance, out UTF-16 text, phoneme names joined by "-"): the IPA texts
     * are appended to the text out holds; out is TTS_TEXT_SIZE bytes in all.
     * A text that does not fit ends after the last phoneme that fits and the
     * answer is TTS_W_TEXT_CUT. The names are not changed. */
    TTS_PHONETIC_IPA_TEXT = 2,
    TTS_PHONETIC_IPA_CODE = 3,       /* (seven UTF-16 units): their IPA code, -1 when none */
    TTS_PHONETIC_PHONEME_COUNT = 4,  /* (instance): rows of the language's phoneme table */
    TTS_PHONETIC_BASE_SYMBOLS = 5,   /* (IPA code, out UTF-16 buffer) */
    TTS_PHONETIC_NEAREST_PHONEME = 6 /* (instance, IPA code): the nearest phoneme's name */
} ttsPhoneticFunction;

/* Audio codings: the coding texts of ttsNewVoice, ttsSetAudio, ttsTestVoice
 * and ttsGetActiveVoice. A voice may offer other codings by name. */
#define TTS_AUDIO_LINEAR "l" /* 16-bit linear samples */
#define TTS_AUDIO_ALAW   "a" /* 8-bit A-law */
#define TTS_AUDIO_MULAW  "u" /* 8-bit mu-law */

/* What ttsRegisterCallback registers. */
typedef enum ttsCallbackKind {
    TTS_CALLBACK_FUNCTION = 0,         /* a ttsEventCallbackType and its user value */
    TTS_CALLBACK_WINDOW = 1,           /* a window and the lParam of its event messages */
    TTS_CALLBACK_NONE = 2,             /* accepted, nothing is stored */
    TTS_CALLBACK_AUDIO_DESTINATION = 3 /* an application's own destination (stts_audio_destination.h) */
} ttsCallbackKind;

/* The application's event function: (event, parameter, user value). The
 * parameter is a number or a pointer, as the event says. */
typedef int32_t(TTSAPI* ttsEventCallbackType)(uint32_t event, uintptr_t param, intptr_t user);

/* The element through which a markup document carries markers of its
 * reader's own: <x-sonavira-marker name="#wd12,4"/> puts the marker "\{#wd12,4 "
 * where the element stands, and the marker comes back in the tags of the
 * audio block in which the next word starts. A marker is '#', a letter, then
 * letters, digits and ",.+-"; it names none of the engine's control tags.
 * Markup reads every backslash of its text as a blank, so this is its only
 * way of placing a marker. */
#define TTS_MARKER_ELEMENT "x-sonavira-marker"

/* What the parameter of TTSEVT_DATA points to, valid during the callback:
 * one audio block of at most 250 ms. */
#define TTS_BLOCK_TAGS_SIZE 512
typedef struct ttsAudioBlock {
    uint8_t* samples;  /* bytes samples in the output coding */
    uint32_t capacity; /* bytes of a full block */
    uint32_t ipa;      /* IPA code of the phoneme starting in the block; 0xFFFFFFFF when none */
    uint32_t bytes;
    uint16_t duration;              /* milliseconds */
    uint8_t phonemeStart;           /* 1 when a phoneme starts in the block */
    char tags[TTS_BLOCK_TAGS_SIZE]; /* the control tags of the block's phonemes */
} ttsAudioBlock;

/* ---- sessions ------------------------------------------------------------ */
STTS_API SNVResult TTSAPI ttsNewSession(ttsHandleType* session, const char* source);
/* Deletes the session's instances first, from any thread: calls other
 * threads make on them end first (a text being read is stopped), later
 * calls on them are refused with TTS_E_INVALID_HANDLE. An instance that
 * cannot be deleted on the calling thread keeps the session (and the
 * result says why): called from an event callback of that instance, or
 * while another thread's deletion of it waits for that callback to return,
 * the call answers TTS_E_WRONG_THREAD; delete the session once it returns. */
STTS_API SNVResult TTSAPI ttsDeleteSession(ttsHandleType session);

/* ---- instances ----------------------------------------------------------- */
STTS_API SNVResult TTSAPI ttsNewInstance(ttsHandleType* instance, ttsHandleType session, const char* source);
STTS_API SNVResult TTSAPI ttsDeleteInstance(ttsHandleType instance);

/* ---- voices and lexicons ------------------------------------------------- */
/* coding: a TTS_AUDIO_ letter or a coding name the voice offers, not empty
 * and under 255 characters. */
STTS_API SNVResult TTSAPI ttsNewVoice(ttsHandleType* voice, ttsHandleType instance, const char* speaker,
                                      uint32_t sampleRate, const char* coding);
STTS_API SNVResult TTSAPI ttsDeleteVoice(ttsHandleType voice);
STTS_API SNVResult TTSAPI ttsActivateVoice(ttsHandleType voice);
STTS_API SNVResult TTSAPI ttsNewLexicon(ttsHandleType* lexicon, ttsHandleType voice, const char* fileName);
STTS_API SNVResult TTSAPI ttsDeleteLexicon(ttsHandleType lexicon);
/* transcription: at most TTS_LEXICON_ENTRY_SIZE bytes are written, the
 * terminating zero included. */
#define TTS_LEXICON_ENTRY_SIZE 4096
STTS_API SNVResult TTSAPI ttsGetLexiconEntry(ttsHandleType lexicon, const char* word, char* transcription);
STTS_API SNVResult TTSAPI ttsSaveLexicon(ttsHandleType lexicon, const char* fileName);
STTS_API SNVResult TTSAPI ttsAddLexiconEntry(ttsHandleType lexicon, const char* word, const char* transcription);
STTS_API SNVResult TTSAPI ttsRemoveLexiconEntry(ttsHandleType lexicon, const char* word);

/* ---- reading (instance or voice handles where a handle is named so) ------- */
/* inputType, coding, readingMode and processingMode take the values of
 * ttsInputType, ttsTextCoding, ttsReadingMode and ttsProcessingMode; other
 * values are refused with TTS_E_INVALID_ARGUMENT. A blocking read answers
 * the error that ended its text's reading, if one did, and 0xE0060011 when
 * an audio destination is set but the instance has no voice to speak with
 * (without a destination such a reading serves its events). A blocking read (and
 * ttsPhoneticTranscription) is refused from inside the instance's own event
 * callback, where the reading it would wait for cannot go on. In slice mode
 * a NULL text with nothing to read does nothing. */
STTS_API SNVResult TTSAPI ttsRead(ttsHandleType handle, const void* text, uint32_t inputType, uint32_t coding,
                                  uint32_t readingMode, uint32_t processingMode);
STTS_API SNVResult TTSAPI ttsValidateXML(ttsHandleType instance, const void* text, uint32_t inputType, uint32_t coding);
STTS_API SNVResult TTSAPI ttsSSMLConvert(ttsHandleType instance, const void* text, char** converted, uint32_t inputType,
                                         uint32_t coding);
/* Always taken: the stop supersedes the texts and requests queued before it
 * (they are dropped with it), and it ends a pause, so that a text read after
 * it plays without ttsResume. */
STTS_API SNVResult TTSAPI ttsStop(ttsHandleType handle);
/* ttsPause, ttsResume and ttsSkip answer TTS_E_BUSY while the instance's
 * queue of requests is full. */
STTS_API SNVResult TTSAPI ttsPause(ttsHandleType handle);
STTS_API SNVResult TTSAPI ttsResume(ttsHandleType handle);
/* kind: a ttsSkipKind. */
STTS_API SNVResult TTSAPI ttsSkip(ttsHandleType handle, int32_t kind, int32_t count);
/* Nonzero once the instance has finished reading (and for a bad handle). */
STTS_API int32_t TTSAPI ttsDone(ttsHandleType handle);
STTS_API SNVResult TTSAPI ttsGetPromptID(ttsHandleType instance, uint32_t* sequence, int32_t played);
/* kind: a ttsCallbackKind. Registering a function or window replaces the one
 * before: no delivery begins with the old one once the call has returned.
 * Called from outside the instance's event callbacks, the call returns once
 * every delivery still using an old function or window has returned, on every
 * thread, so that its user value may be freed then; it serves the window
 * messages sent to the calling thread while it waits.
 * Called from inside an event callback of the instance (a function called
 * for an event, or a window procedure serving an event message), or from
 * another callback on the instance's synthesis thread (an audio destination's
 * function), it never waits for a callback: a delivery already under way
 * on another thread ends with the old function or window and user value,
 * and the old user value may be freed only once a later registration made
 * outside the callbacks, or ttsDeleteInstance, has returned. */
STTS_API SNVResult TTSAPI ttsRegisterCallback(ttsHandleType instance, void* target, intptr_t user, int32_t kind);
/* event: a TTSEVT_ number; others are refused. */
STTS_API SNVResult TTSAPI ttsEnableEvent(ttsHandleType instance, int32_t event, int32_t on);
STTS_API SNVResult TTSAPI ttsInject(ttsHandleType handle, const char* text);

/* ---- audio and pipeline ---------------------------------------------------- */
/* destination: the name of a plug-in, looked up in the session's LibraryPath
 * (by default the engine's folder); a name with a path, "..", '%' or a URL
 * scheme is refused. Refused while a text is read, from where that text
 * cannot be stopped and waited for (the instance's own event callback). */
STTS_API SNVResult TTSAPI ttsSetAudio(ttsHandleType instance, const char* destination, const char* parameters,
                                      const char* coding, intptr_t user);
/* *ready: 1 when the audio destination takes data. */
STTS_API SNVResult TTSAPI ttsAudioFreeSpace(ttsHandleType instance, unsigned char* ready);
/* trace: (name, NULL) opens a stream, (text, stream) writes, (NULL, stream)
 * closes; NULL for the module's default. */
STTS_API SNVResult TTSAPI ttsSetOutput(ttsHandleType instance, const char* module,
                                       void* (*trace)(const char* text, FILE* stream), const char* streamName);
/* The first module may not come after the last; a refused call leaves the
 * structure as it was. A reading that starts after TOP reads the input file
 * (none: nothing) and then ends. */
STTS_API SNVResult TTSAPI ttsSetModularStructure(ttsHandleType instance, const char* firstModule,
                                                 const char* lastModule, const char* inputFile);
STTS_API SNVResult TTSAPI ttsSetForeignLanguage(ttsHandleType handle, const char* language);
STTS_API SNVResult TTSAPI ttsGetActiveVoice(ttsHandleType instance, char* voiceName, uint32_t* sampleRate,
                                            char* coding);
/* The Windows language identifier of the instance's language (0 unknown). */
STTS_API int32_t TTSAPI ttsGetLanguage(ttsHandleType instance, char* language, char* subLanguage);

/* ---- prosody and parameters -------------------------------------------------- */
STTS_API SNVResult TTSAPI ttsSetDefaultAttributes(ttsHandleType handle);
STTS_API SNVResult TTSAPI ttsSetSpeed(ttsHandleType handle, int32_t value);
STTS_API SNVResult TTSAPI ttsSetPitch(ttsHandleType handle, int32_t value);
STTS_API SNVResult TTSAPI ttsSetVolume(ttsHandleType handle, int32_t value);
STTS_API SNVResult TTSAPI ttsGetSpeed(ttsHandleType handle, int32_t* value);
STTS_API SNVResult TTSAPI ttsGetPitch(ttsHandleType handle, int32_t* value);
STTS_API SNVResult TTSAPI ttsGetVolume(ttsHandleType handle, int32_t* value);
STTS_API SNVResult TTSAPI ttsSetSpeedRange(ttsHandleType handle, int32_t minimum, int32_t standard, int32_t maximum);
STTS_API SNVResult TTSAPI ttsSetPitchRange(ttsHandleType handle, int32_t minimum, int32_t standard, int32_t maximum);
STTS_API SNVResult TTSAPI ttsSetVolumeRange(ttsHandleType handle, int32_t minimum, int32_t standard, int32_t maximum);
STTS_API SNVResult TTSAPI ttsGetSpeedRange(ttsHandleType handle, int32_t* minimum, int32_t* standard, int32_t* maximum);
STTS_API SNVResult TTSAPI ttsGetPitchRange(ttsHandleType handle, int32_t* minimum, int32_t* standard, int32_t* maximum);
STTS_API SNVResult TTSAPI ttsGetVolumeRange(ttsHandleType handle, int32_t* minimum, int32_t* standard,
                                            int32_t* maximum);
STTS_API SNVResult TTSAPI ttsSetInstanceParam(ttsHandleType instance, const char* keyword, const char* value);
STTS_API SNVResult TTSAPI ttsGetInstanceParam(ttsHandleType instance, const char* keyword, char* value);
STTS_API SNVResult TTSAPI ttsGetSessionParam(ttsHandleType session, const char* keyword, char* value);
STTS_API SNVResult TTSAPI ttsSaveStatus(ttsHandleType instance);
STTS_API SNVResult TTSAPI ttsRecallStatus(ttsHandleType instance);

/* ---- configuration sources (a file name or a bracketed registry section) --- */
STTS_API SNVResult TTSAPI ttsSaveConfigurationParam(const char* source, const char* keyword, const char* value);
STTS_API SNVResult TTSAPI ttsLoadConfigurationParam(const char* source, const char* keyword, char* value);
STTS_API SNVResult TTSAPI ttsDeleteConfiguration(const char* source);

/* ---- queries ---------------------------------------------------------------- */
/* The number of answers (0 for a bad handle). */
STTS_API int32_t TTSAPI ttsQuery(ttsHandleType handle, const char* key, const char* condition, char* out,
                                 uint32_t outSize, int32_t rescan);
STTS_API SNVResult TTSAPI ttsGetDescription(ttsHandleType session, const char* name, char* description);
/* The speaker's Windows language identifier (0 unknown). */
STTS_API int32_t TTSAPI ttsSpeakerLanguage(ttsHandleType session, const char* speaker, char* language,
                                           char* subLanguage);
/* Nonzero when the voice's data files are installed. */
STTS_API int32_t TTSAPI ttsTestVoice(ttsHandleType session, const char* speaker, uint32_t sampleRate,
                                     const char* coding);
/* *text: the language's example words, each followed by a comma; the caller
 * frees it with SNVFree. */
STTS_API SNVResult TTSAPI ttsGetExamples(ttsHandleType instance, char** text);
/* Frees what the engine hands the caller to free. It lives in the runtime
 * library libSonTTS6_UTIL.so, which stts.pc and the CMake package link. */
void SNVFree(void* block);

/* ---- phonetics -------------------------------------------------------------- */
/* out: at most TTS_PHONETIC_TEXT_SIZE bytes are written, the terminating
 * zero included. */
#define TTS_PHONETIC_TEXT_SIZE 65536
STTS_API SNVResult TTSAPI ttsPhoneticTranscription(ttsHandleType handle, const void* text, char* out,
                                                   uint32_t* duration, uint32_t coding, uint32_t readingMode);
STTS_API SNVResult TTSAPI ttsCheckPhoneticTranscription(ttsHandleType handle, const char* text);
/* A ttsPhoneticFunction, then its own arguments (see the enum above). */
STTS_API intptr_t ttsPhoneticUtils(int32_t function, ...);
/* languages: at most TTS_TEXT_SIZE bytes are written, the terminating zero
 * included. */
STTS_API SNVResult TTSAPI ttsLanguageGuess(ttsHandleType instance, const void* text, uint32_t inputType,
                                           uint32_t coding, uint32_t readingMode, char* languages);

/* ---- errors, version, paths ------------------------------------------------ */
/* The last error text of the handle's session or instance (at most 511
 * characters); valid until the calling thread's next ttsGetError. */
STTS_API const char* TTSAPI ttsGetError(ttsHandleType handle);
/* Copies the version banner into out (TTS_VERSION_INFO_SIZE bytes). */
STTS_API SNVResult TTSAPI ttsGetVersionInfo(char* out);
/* Joins directory and name into path (TTS_TEXT_SIZE bytes). */
STTS_API SNVResult TTSAPI ttsFullName(char* path, const char* directory, const char* name);

#ifdef __cplusplus
}
#endif

#endif /* STTS_H */
