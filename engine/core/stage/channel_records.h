// Records the stages hand on that the language modules never see (the
// paragraph TOP hands LES, the unit CAT hands SIG, the audio block ACU hands
// destinations and the application), and the parts of the channel records
// that the instance runtime reads and writes.
#pragma once
#include <atomic>
#include <cstdint>
#include "phoneme_table.h"
#include "snv/audio_block.h"
#include "snv/log.h"
#include "stage.h"

// ---- TOP to LES ---------------------------------------------------------------

constexpr int TOP_REPLACEMENT_SETS = 10;
constexpr int TOP_REPLACEMENTS_PER_SET = 100;

// Where a regular-expression replacement starts in the rewritten paragraph
// (-1: none) and the difference in length accumulated before it.
struct TopReplacement {
    int32_t position;
    int32_t shift;
};

// The paragraph TOP hands LES. Sets 0 to 2 of the replacement map belong to
// the three regular-expression passes.
struct TopCommonInstanceType {
    void* session;            // TOP's session-wide record
    char* paragraph;          // owned by TOP; null or empty when none is ready
    int32_t paragraphOffset;  // of its first character in the converted input
    TopReplacement replacements[TOP_REPLACEMENT_SETS][TOP_REPLACEMENTS_PER_SET];
    SNVLogContext* log;
    const SNVDescriptorType* language;
    void* languageChannel;  // the language library's TOP channel, or null
    // More of the paragraph is to come: TOP hands a long one on a piece at a
    // time, each time the same text grown at its end (up to a white space),
    // and its end is no end of the paragraph until this is clear.
    uint8_t partial;
};

// ---- Lexicons of lexicon handles ----------------------------------------------

struct LesLexiconType;
struct TopRegexLexiconType;
struct SNVLexiconHandle;

// A lexicon file attached to a voice by a lexicon handle: its pronunciation
// entries (LES's part) and its regular-expression entries (TOP's part), each
// loaded by its stage and owned by the voice, never shared with another
// instance. Items of a voice's lexicon list, oldest first.
struct SNVLexiconEntryType {
    char path[SNV_PATH_SIZE];    // the file, as the list finds it
    LesLexiconType* lexicon;     // null until LES has loaded it
    TopRegexLexiconType* regex;  // null until TOP has loaded it
    SNVLexiconHandle* handle;    // the handle that refers to it
    uint8_t persistent;          // named by the voice's descriptor ("|p")
    // Asked for by a text's tag: no message quotes its lines, and an address
    // counts as one that a text names (SonUrlBounds).
    uint8_t namedByText;
};

// ---- CAT to SIG ---------------------------------------------------------------

// Concatenation algorithms, numbered as descriptors and unit records hold them.
enum CatAlgorithmKind : uint8_t {
    CAT_COPIA = 0,
    CAT_CONCATENAZIONE = 1,
    CAT_SEQUENS = 2,
    CAT_SEQUENSSOLOTONO = 3,
    CAT_SCALING = 4,
    CAT_RIAGGIUSTA = 5,
};

// One unit for SIG. Positions in hundredths of a millisecond; gains with
// 13107 for 1.0.
struct CatUnitType {
    uint8_t kind;      // 0 end of phrase, 1 preloaded sample file, 2 sample file
    const char* tags;  // control tags of the target phoneme, or null
    uint32_t word;     // word reference of the target phoneme
    const char* name;
    uint8_t algorithm;
    uint8_t phoneme;
    IpaCode ipa;
    uint32_t start;
    uint32_t end;
    uint32_t duration;
    uint32_t startPitch;
    uint32_t endPitch;
    uint32_t meanPitch;
    uint32_t startGain;
    uint32_t endGain;
    uint8_t pitchMarks;
    char voicing;  // '0' voiced, 'u' unvoiced, 0 not set
};

// ---- SIG to ACU ------------------------------------------------------------------

constexpr size_t SIG_MARKER_SLOTS = 100;

// Where a phoneme, or an inserted audio unit, starts in SIG's output.
struct SigMarker {
    IpaCode ipa;        // 0 for an inserted audio unit
    const char* tags;   // control tags (in the instance string space), or null
    uint32_t position;  // sample index in the block
    uint32_t pitch;
};

// The samples SIG hands ACU, in the output coding (2-byte items for 'l', 1
// byte otherwise), with the marker table of the phonemes starting in them.
// SIG owns the buffer (SNVAllocSampleBlock / SNVFreeSampleBlock); ACU borrows
// the block until SIG's next process or reset.
struct SigSampleBlock {
    uint8_t* samples = nullptr;
    uint32_t capacity = 0;  // bytes
    uint32_t length = 0;    // items in the block
    SigMarker markers[SIG_MARKER_SLOTS] = {};
    uint32_t markerCount = 0;
};

// ---- ACU to the destination -------------------------------------------------------

// The audio block (AcuBlockType) is the runtime's: snv/audio_block.h.

// ---- what the runtime shares with the channels ------------------------------------

struct SNVChannelEvents {
    SNVEventProcedure raise;  // null until a callback is registered
    void* user;
};

struct SNVInstanceParams;

// The prosody values a markup text starts from, set by the instance's caller
// when it reads a markup text (while TOP may be reading another): FON's
// current pitch, speed and volume on their API scales, and the defaults of
// those scales.
struct TopMarkupProsody {
    std::atomic<int32_t> pitch;
    std::atomic<int32_t> rate;
    std::atomic<int32_t> volume;
    std::atomic<int32_t> pitchDefault;
    std::atomic<int32_t> rateDefault;
    std::atomic<int32_t> volumeDefault;
};

struct TopChannelShared {
    // Switches the text asks for, applied at the next new input; empty when
    // nothing is pending.
    char pendingVoice[SNV_VOICE_NAME_SIZE];
    char pendingLanguage[SNV_LANGUAGE_NAME_SIZE];
    char pendingLexicon[SNV_LEXICON_NAME_SIZE];
    char pendingConfiguration[SNV_CONFIGURATION_SIZE];
    // Set when new input arrives; TOP takes the first read element while it
    // is set and nothing has been converted, and clears it when the text is
    // used up.
    uint8_t textInProgress;
    // The sentence playing, from 0: counted by the thread that plays the
    // sentence tags, so it is read and written through std::atomic_ref.
    int32_t currentSentence;
    int32_t skipCount;  // these two under the drive lock
    uint8_t absoluteSkip;
    uint32_t sequence;     // of the text in hand
    uint32_t readingCode;  // of the text in hand
    uint8_t foreignLanguage;
    SNVList* voiceDescriptors;  // the instance's descriptors
    const char* dataPath;
    void* guesser;  // the instance's language guesser handle, null when none
    // The lexicons attached to the active voice by lexicon handles
    // (SNVLexiconEntryType*, oldest first); null when none. Changed only
    // under the drive lock.
    SNVList* lexiconHandles;
    // The instance keywords, read by TOP at every paragraph; null outside
    // an instance (TOP then uses the defaults).
    const SNVInstanceParams* params;
    TopMarkupProsody markupProsody;
};

struct LesChannelShared {
    char inject[SNV_INJECT_SIZE];            // text to read before the next sentence
    char lexicon[2][SNV_LEXICON_NAME_SIZE];  // file of each lexicon slot, empty when none
    // The lexicons attached to the active voice by lexicon handles
    // (SNVLexiconEntryType*, oldest first); null when none. Changed only
    // under the drive lock.
    SNVList* lexiconHandles;
    uint8_t foreignLanguage;
};

struct FonChannelShared {
    uint8_t newText;                     // set when new input arrives
    uint8_t hold;                        // the work space still holds strings of a pending phrase
    const TabellaFonemi* phonemes;       // of the language transcribing
    const TabellaFonemi* voicePhonemes;  // of the voice
};

struct CatChannelShared {
    char descriptorTemplate[SNV_TEMPLATE_SIZE];
    uint8_t newText;  // set when new input arrives: CAT takes the instance's prosody again
};

// The voice in force, as SIG speaks it.
struct SigChannelShared {
    char voice[SNV_VOICE_NAME_SIZE];
    uint16_t sampleRate;
    char coding;                          // 'l', 'a' or 'u'
    char decoderCoding[SNV_CODING_SIZE];  // the decoder library's coding name, empty without one
    char descriptorTemplate[SNV_TEMPLATE_SIZE];
};

struct AcuChannelShared {
    uint32_t sequence;  // of the text whose audio plays
    // The utterance in progress, as the instance's read queue numbers them
    // (from 1; a stop or skip begins the next): an end of speech raised
    // later, on a Notifier's thread, names the utterance it ends by it.
    uint32_t generation;
    // The destination plays as it receives: the synthesis thread then waits
    // for TTSEVT_FREESPACE instead of polling while ACU is not ready.
    uint8_t realTime;
    // ACU hands out blocks of its own (a source the mixer plays alone) one a
    // pass, as speech goes out, before it takes more input: moreBlocks while
    // the destination takes them, so that the next pass follows at once;
    // endPending while the end of the text waits for them, so that the next
    // pass flushes again. Written by ACU and read by the runtime under the
    // drive lock.
    uint8_t moreBlocks;
    uint8_t endPending;
    // The destination had no room for a block: the runtime waits this long,
    // outside the drive lock, before the next pass offers it again (a stage
    // never sleeps under the lock). 0 otherwise.
    uint32_t roomWaitMs;
    uint64_t notifierThread;  // plat::currentThreadId() of the Notifier; 0 without one
    // The application's own destination (ttsRegisterCallback kind 3), used
    // when no destination library is named.
    SNVTableFunction applicationDestination;
    // The audio in force as ACU's last set-up took it (read under the drive
    // lock), so that a request for the same audio costs nothing: destination
    // and parameter texts (empty for none), coding letter, rate, and the user
    // value given with them.
    char destination[SNV_DIRECTORY_SIZE];
    char parameters[SNV_DIRECTORY_SIZE + 1];
    char coding[2];
    uint32_t sampleRate;
    intptr_t user;
};

// The fields a real-time destination's Notifier shares with other threads,
// read and written atomically.
inline bool AcuSharedRealTime(const AcuChannelShared& acu) {
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(acu.realTime)).load() != 0;
}
inline uint64_t AcuSharedNotifierThread(const AcuChannelShared& acu) {
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(acu.notifierThread)).load();
}
inline uint32_t AcuSharedSequence(const AcuChannelShared& acu) {
    return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(acu.sequence)).load();
}
inline void AcuShareSequence(AcuChannelShared& acu, uint32_t sequence) {
    std::atomic_ref<uint32_t>(acu.sequence).store(sequence);
}
inline uint32_t AcuSharedGeneration(const AcuChannelShared& acu) {
    return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(acu.generation)).load();
}
inline void AcuShareGeneration(AcuChannelShared& acu, uint32_t generation) {
    std::atomic_ref<uint32_t>(acu.generation).store(generation);
}
// A Notifier's thread (0: none); the destination is real-time while it has one.
inline void AcuShareNotifier(AcuChannelShared& acu, uint64_t thread) {
    std::atomic_ref<uint8_t>(acu.realTime).store(thread != 0);
    std::atomic_ref<uint64_t>(acu.notifierThread).store(thread);
}

struct SNVStageShared {
    SNVChannelEvents events;
    TopChannelShared top;
    LesChannelShared les;
    FonChannelShared fon;
    CatChannelShared cat;
    SigChannelShared sig;
    AcuChannelShared acu;
};

// Raises an event through the channel events; 0 when none is registered.
inline int32_t SNVRaiseEvent(const SNVStageShared* shared, uint32_t event, uintptr_t param) {
    return shared->events.raise ? shared->events.raise(event, param, shared->events.user) : 0;
}
