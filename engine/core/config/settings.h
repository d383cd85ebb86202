// What the configuration keywords set: the settings of a session and the
// parameters of an instance, with their defaults.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/config/autoguess.h"
#include "core/config/prosody.h"
#include "core/stage/reading_code.h"
#include "core/stage/stage.h"
#include "snv/url.h"

// A text keyword keeps at most 255 characters (the URL texts 511).
constexpr size_t SNV_KEYWORD_TEXT_SIZE = 256;

// LoadingMode: how the channels read their data files.
enum SNVLoadingMode : char {
    SNV_LOADING_DISK = 'd',
    SNV_LOADING_RAM = 'r',
    SNV_LOADING_MAPPED = 'm',
};

// SpellingLevel, Pauses and TraceSelection, by the letters that choose them.
enum SNVSpellingLevel : char { SNV_SPELL_NORMAL = 'N', SNV_SPELL_PRONOUNCE = 'P', SNV_SPELL_SPELL = 'S' };
enum SNVPauseMarks : char { SNV_PAUSES_MARK = 'M', SNV_PAUSES_WORD = 'W', SNV_PAUSES_PHRASE = 'P' };
enum SNVTraceSelection : char {
    SNV_TRACE_SELECTION_NO = 'N',
    SNV_TRACE_SELECTION_STANDARD = 'S',
    SNV_TRACE_SELECTION_DETAILED = 'D',
    SNV_TRACE_SELECTION_UNITS = 'U',
};

struct SNVSessionSettings {
    char dataPath[SNV_KEYWORD_TEXT_SIZE];
    char prerecordedPath[SNV_KEYWORD_TEXT_SIZE];
    char libraryPath[SNV_KEYWORD_TEXT_SIZE];
    char localHost[SNV_KEYWORD_TEXT_SIZE];
    char loadingMode;         // SNVLoadingMode
    uint8_t multiPromptTags;  // TagScope MultiPrompt (else SinglePrompt)
    uint8_t callbackOnAsynchronousErrorsOnly;
    uint8_t disableGlobalQuery;
    uint8_t disableConfigurationTags;
    uint8_t disableVoiceImplicitLoading;
    uint8_t disableTextUrls;  // no address that a text names is fetched
    uint8_t loadLdeFirst;
    uint8_t oldProsodyRange;  // API scales 0, 10, 5 instead of 0, 100, 50
    int32_t acuQueueSize;
    int32_t delayTolerance;
    char batchMode[SNV_KEYWORD_TEXT_SIZE];
    char realTimeMode[SNV_KEYWORD_TEXT_SIZE];
    // Only the proxy, user, password, port and time-out: the session binds
    // no URL plug-in, its instances take these over.
    SNVUrlSettings url;
};

// One prosody quantity as FON or CAT keeps it: the voice's range, the scale
// on which the API and the tags give values, and the current value in the
// range's units.
struct SNVProsodyControl {
    SNVProsodyRange range;
    SNVProsodyScale scale;
    uint32_t value;
};

struct SNVStageProsody {
    SNVProsodyControl pitch;  // Hz
    SNVProsodyControl speed;
    SNVProsodyControl volume;  // gain, 13107 nominal
};

// What ttsSaveStatus keeps and ttsRecallStatus puts back.
struct SNVSavedStatus {
    SNVAutoGuess autoGuess;
    uint8_t oem;
    int32_t inputType;
    int32_t inputTextCoding;
    int32_t defaultNumberType;
    char languageSetForGuesser[SNV_KEYWORD_TEXT_SIZE];
    uint8_t multiCRPause;
    uint8_t multiSpacePause;
    int32_t maxParPause;
    char pauses;
    SNVProsodyScale pitchScale;
    SNVProsodyScale speedScale;
    SNVProsodyScale volumeScale;
    int32_t pitch;  // API values
    int32_t speed;
    int32_t volume;
    int32_t readingMode;
    int32_t processingMode;
    int32_t articulation;
    int32_t monotonic;
    char spellingLevel;
    uint8_t taggedText;
    char voice[SNV_VOICE_NAME_SIZE];        // the active voice
    char language[SNV_LANGUAGE_NAME_SIZE];  // pending in TOP; empty: the voice's own
};

// The instance keywords, kept here until the stage that reads each takes it
// over; grouped by the stage that reads them. The URL keywords go to the
// engine record's URL settings, the log keywords to its log context.
struct SNVInstanceParams {
    // TOP
    char paragraphCharSet[SNV_KEYWORD_TEXT_SIZE];
    char languageSetForGuesser[SNV_KEYWORD_TEXT_SIZE];
    SNVAutoGuess autoGuess;
    uint8_t oem;
    uint8_t multiCRPause;
    uint8_t multiSpacePause;
    int32_t maxParPause;
    uint8_t taggedText;  // TOP and LES alike
    // LES
    char spellingLevel;  // SNVSpellingLevel
    uint8_t grammaticalAnalysis;
    uint8_t traceChunks;
    uint8_t plainLesOut;
    char pauses;  // SNVPauseMarks
    int32_t defaultNumberType;
    // FON
    uint8_t plainFonOut;
    uint8_t trascrStretta;
    uint8_t traceWordTranscription;
    uint8_t tracePhdAtm;
    int32_t articulation;
    int32_t monotonic;
    SNVStageProsody fonProsody;
    // CAT
    char traceSelection;  // SNVTraceSelection
    SNVStageProsody catProsody;
    // SIG
    uint8_t bytesSwap;
    // ACU
    int32_t acuQueueSize;
    int32_t delayTolerance;
    char batchMode[SNV_KEYWORD_TEXT_SIZE];
    char realTimeMode[SNV_KEYWORD_TEXT_SIZE];
    // The interface
    uint8_t ignoreThreadBoundaryCrossing;  // IgnoreThreadBoundaryCrossing
    uint8_t disableVoiceImplicitLoading;   // kept only; the session's switch rules
    int32_t inputType;                     // SNVInputType
    int32_t inputTextCoding;               // SNVTextCoding
    int32_t readingMode;                   // SNVReadingMode
    int32_t processingMode;                // SNVProcessingMode
    SNVSavedStatus saved;
};
