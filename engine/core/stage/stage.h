// The stage interface: what each of the six stages of a pipeline offers the
// instance runtime. A stage is a table of operations; the runtime keeps one
// table per module and every engine record takes the tables in force when it
// is opened, so that a stage built later replaces its stand-in in one place.
#pragma once
#include <cstdint>
#include <cstdio>
#include "snv/containers.h"
#include "snv/langtables.h"
#include "snv/library.h"
#include "snv/log.h"
#include "snv/portable.h"
#include "snv/url.h"

struct SNVDescriptorType;
struct SNVInstanceParams;
struct SNVLanguageChannelTable;
struct SNVLanguageGuesser;
struct SNVSessionCatalogue;
struct SNVStageShared;
struct SNVLexiconEntryType;
struct FonSamplesType;

// Module indexes, in pipeline order.
enum SNVModule : uint32_t {
    SNV_TOP = 0,
    SNV_LES = 1,
    SNV_FON = 2,
    SNV_CAT = 3,
    SNV_SIG = 4,
    SNV_ACU = 5,
    SNV_MODULE_COUNT = 6,
    SNV_NO_MODULE = 16,  // an unknown module name
};

// "TOP" ... "ACU"; null outside 0 to 5.
const char* SNVModuleName(uint32_t module);
// The index of a module name (case ignored), SNV_NO_MODULE for any other
// name and for null.
uint32_t SNVModuleIndex(const char* name);

// What a stage calls to open and close its language channel through the
// library's channel table. An unknown module name is SNV_ERR_UNKNOWN_MODULE; a null
// table or procedure has nothing to do (0); otherwise the procedure's result.
SNVResult SNVOpenLanguageChannel(const char* module, const SNVLanguageChannelTable* table, void* channel,
                                 void** languageChannel);
SNVResult SNVCloseLanguageChannel(const char* module, const SNVLanguageChannelTable* table, void* channel,
                                  void* languageChannel);

// Flags of a lexicon slot's and a lexicon handle's switch (setLexicon,
// setHandleLexicon): load the file, release what was loaded, or (a handle's
// parts having been moved into the entry from another) point the stage's
// part at the entry's own file name.
constexpr uint32_t SNV_LEXICON_LOAD = 0x100;
constexpr uint32_t SNV_LEXICON_RELEASE = 0x1000;
constexpr uint32_t SNV_LEXICON_ADOPT = 0x2000;

// How a channel raises an event: (event, parameter, user value of the
// channel's events). The runtime's answer goes back to the channel.
typedef int32_t (*SNVEventProcedure)(uint32_t event, uintptr_t param, void* user);

// What a session keeps for its modules, handed to their session data once
// made; both live as long as the session.
struct SNVSessionParts {
    const SNVLanguageGuesser* guesser;  // the binding of the language guesser
    SNVSessionCatalogue* catalogue;     // the descriptors of voices and languages
    bool instanceVoicesOnly;            // DisableVoiceImplicitLoading: only an instance's loaded voices are chosen
    const char* prerecordedPath;        // the session's PrerecordedPath
};

// What a channel is given when it opens.
struct SNVChannelSetup {
    void* moduleData;     // the session's data of this module (may be null)
    SNVSpace* workSpace;  // shared by the stages for the strings of the sentence in flight
    uint8_t quiet;        // the record of a preloaded voice: no thread, no events
    SNVLogContext* log;
    SNVStageShared* shared;     // the parts of the channels that the runtime reads and writes
    SNVInstanceParams* params;  // the instance keywords: the one record that the keyword functions, the saved status
                                // and the stages' own tags read and change
    SNVLibrary** language;      // TOP, LES, FON: the language library in force
    SNVUrlSettings* url;        // TOP, LES, FON, ACU (the mixer's track files)
    char loadingMode;           // TOP, LES, FON, SIG: data-file access mode ('d', 'm' or 'r')
    const char* libraryPath = nullptr;   // ACU: where destination libraries are loaded from
    const char* realTimeMode = nullptr;  // ACU: the destinations to treat as real-time
    int32_t acuQueueSize = 0;            // ACU: blocks a real-time destination may have waiting; 0 for the default
    bool keepMixer = false;              // ACU: the mixer lives on from one text to the next (TagScope MultiPrompt)
};

// A voice or language becoming current, as each stage is told of it, with
// the tables of its language library (all null without a voice).
struct SNVVoiceSwitch {
    const char* speaker = nullptr;   // "*" or empty: no voice
    const char* language = nullptr;  // the descriptor's language name, or empty
    uint32_t sampleRate = 0;
    const char* coding = nullptr;              // coding text
    const char* dataDirectory = nullptr;       // the session's DataPath
    const char* voiceDirectory = nullptr;      // where the descriptor lies, or empty
    const char* descriptorTemplate = nullptr;  // descriptor file name template ("%v.vde")
    const SNVDescriptorType* descriptor = nullptr;
    const TabellaFonemi* phonemes = nullptr;
    const SNVGraphemeRow* graphemes = nullptr;
    const SNVLanguageChannelTable* languageChannels = nullptr;
    const SNVLibrary* library = nullptr;     // the voice's language library (bound)
    const char* libraryDirectory = nullptr;  // the session's LibraryPath
};

// The text forms of a stage boundary. A writer taps a stage's output into a
// stream; a reader fills a stage's input from a file and sets *end when the
// file gave nothing more.
typedef SNVResult (*SNVStageWriter)(FILE* stream, void* channel, SNVTraceProcedure trace);
typedef SNVResult (*SNVStageReader)(FILE* file, void* input, void* channel, uint8_t* end);

// The operations of one stage. Those a stage leaves null have nothing to do
// there (a switch is then accepted as done); openChannel, closeChannel,
// needsInput, hasOutput, process and output are always given.
//
// The contract every stage keeps, per operation:
//
// openSession, closeSession: called once per session on the thread that opens
// or closes it, before any channel of the session opens and after the last
// one closed; no engine record exists, so no event can be raised. closeSession
// gets what openSession left in *moduleData, also after a failed open.
//
// openChannel: called on the thread that creates the engine record, TOP to
// ACU, before the record is shared, so no lock is held. The setup and what it
// points to outlive the channel. A stage validates its own data files here and
// reports what is wrong through setup.log; a warning leaves the record made
// (an error, and for ACU any nonzero answer, closes the channels opened before
// it). It may not raise events yet: the callback is registered later.
//
// closeChannel: called once for every channel that opened, ACU to TOP, on the
// thread that deletes the record, after its synthesis thread has ended; frees
// all the channel holds. Never called on a channel whose open failed.
//
// resetChannel: called under the record's drive lock by a stop or a skip (a
// failing pass stops the text), TOP to ACU, with the state letter already idle.
// It drops the text in flight and leaves the channel as just opened, except
// for what switches set (voice, language, lexicons, defaults), which stays.
// It may raise events (ACU ends with the end of speech); the event goes to the
// application on this thread, which may ask the record to stop again: the
// drive lock is recursive, so a reset may be re-entered and must tolerate it.
//
// needsInput, hasOutput: the scheduler's questions, under the drive lock, on
// whichever thread drives the record (the synthesis thread, or the
// application's thread in slice mode). They answer from the channel's state
// only: no side effects, no events, no blocking. needsInput of ACU is also
// asked between passes to know whether the destination takes data; it says
// no while ACU has blocks of its own to hand out first, and then
// AcuChannelShared::moreBlocks says whether the destination takes them.
//
// process: under the drive lock on the driving thread; input is the read list
// for TOP (a list of SNVReadElement, owned by the record), for the first
// module when it is not TOP the record its reader filled, else what the
// previous stage's output() returned. The scheduler guarantees the order
// (process is called only after needsInput said yes, or with the input the
// previous stage has just handed on); the stage validates the content of its
// input and reports bad data through the log with an error result, which
// stops the text. May raise events through SNVRaiseEvent on its shared part;
// may never call the scheduler or another stage's operations, name another
// stage, block (sleep, wait for another thread) or allocate per sample.
//
// output: what the next stage reads; stays valid, unchanged, until the next
// process(), resetChannel() or closeChannel() of this channel. Null when the
// stage hands nothing on. The next stage borrows it and never frees it.
//
// writer, reader: the stage's output as text and its input read back from a
// file, called by the scheduler under the drive lock: the writer right after
// a process() that handed on, the reader when the stage is the first module.
// The reader validates every line of the file and refuses bad ones with a
// reported error; *end is set when the file gave nothing more.
//
// setVoice, setLanguage, setLexicon, setDefaults, closeLanguage: called under
// the drive lock with the pipeline idle (between texts), TOP to ACU in the
// order the switch gives; the runtime has already checked names and loaded
// the descriptor and library; the stage checks its own files. A failure must
// leave the channel on its previous voice or language.
//
// flush, pause, resume, setAudio, dropMixer (ACU; SIG's setAudio only takes
// the coding its output is written in): all under the drive lock;
// flush at the end of a text within a pass, pause and resume on the synthesis
// thread, setAudio as a change message with the pipeline idle, dropMixer with
// a stop. ACU may raise the end of speech and free space from its
// destination's playback thread; that thread must hold no lock of its own
// when it does, since the runtime's answer to the end of speech takes the
// drive lock (to move the read queue on). Nothing under the drive lock may
// wait for that thread: a stop leaves the end of speech to it and returns.
struct SNVStageOperations {
    // Session-wide data of the module, made once per session.
    SNVResult (*openSession)(void** moduleData) = nullptr;
    SNVResult (*closeSession)(void** moduleData) = nullptr;
    // The session's guesser and catalogue, before the catalogue is filled
    // (TOP).
    void (*attachSession)(void* moduleData, const SNVSessionParts* parts) = nullptr;

    // The channel of one engine record.
    SNVResult (*openChannel)(void** channel, const SNVChannelSetup* setup) = nullptr;
    SNVResult (*closeChannel)(void* channel) = nullptr;
    // Back to the empty state (stop, skip).
    SNVResult (*resetChannel)(void* channel) = nullptr;

    // The scheduler's three questions and the record the next stage reads.
    uint8_t (*needsInput)(void* channel) = nullptr;
    uint8_t (*hasOutput)(void* channel) = nullptr;
    SNVResult (*process)(void* channel, void* input) = nullptr;
    void* (*output)(void* channel) = nullptr;

    // The stage's output as text, and its input read from a file.
    SNVStageWriter writer = nullptr;
    SNVStageReader reader = nullptr;

    // Switches: the voice (FON, CAT, SIG and ACU), the language (TOP, LES,
    // and FON for a foreign language), a lexicon slot (TOP, LES), the
    // default prosody (LES, FON, CAT).
    SNVResult (*setVoice)(void* channel, const SNVVoiceSwitch* voice) = nullptr;
    SNVResult (*setLanguage)(void* channel, const SNVVoiceSwitch* language) = nullptr;
    SNVResult (*setLexicon)(void* channel, uint32_t slot, const char* path, uint32_t flags) = nullptr;
    // The stage's part of a lexicon handle's file (TOP, LES): SNV_LEXICON_LOAD
    // reads the file at entry->path into the entry, SNV_LEXICON_RELEASE frees
    // that part. Called by whatever thread edits the voice's lexicons, under
    // the drive lock. A failed load leaves the entry's part null.
    SNVResult (*setHandleLexicon)(void* channel, SNVLexiconEntryType* entry, uint32_t flags) = nullptr;
    SNVResult (*setDefaults)(void* channel) = nullptr;
    // Closes the channel's language channel before its library is unloaded
    // (FON: only that of a foreign language when foreignOnly is set).
    SNVResult (*closeLanguage)(void* channel, uint8_t foreignOnly) = nullptr;

    // ACU: the end of a text (with SIG's output), audio pause and resume,
    // the audio destination, and dropping the mixer between prompts.
    SNVResult (*flush)(void* channel, void* input) = nullptr;
    SNVResult (*pause)(void* channel) = nullptr;
    SNVResult (*resume)(void* channel) = nullptr;
    SNVResult (*setAudio)(void* channel, const char* destination, const char* parameters, uint32_t sampleRate,
                          char coding, intptr_t user) = nullptr;
    void (*dropMixer)(void* channel) = nullptr;

    // What the C API asks of a stage beside the pipeline, on the caller's
    // thread under the drive lock. A stage without the operation has nothing
    // to give, and the call answers as it does for that case.
    // convertMarkup (TOP): a NUL-ended text in its reading code converted as
    // markup beside the text the channel reads, into *output (SNVMalloc);
    // quiet reports no syntax error.
    SNVResult (*convertMarkup)(void* channel, const char* text, char** output, uint32_t readingCode,
                               uint8_t quiet) = nullptr;
    // examples (FON): the example words of the language in force; null when
    // it has none.
    SNVResult (*examples)(void* channel, const FonSamplesType** samples) = nullptr;
    // A lexicon handle's pronunciations (LES): the transcription of a word
    // (null when it has no entry), and removing the word's entry (0 when it
    // has none).
    const char* (*findLexiconEntry)(void* channel, const SNVLexiconEntryType* entry, const char* word) = nullptr;
    uint8_t (*removeLexiconEntry)(void* channel, SNVLexiconEntryType* entry, const char* word) = nullptr;
    // The stage's part of a lexicon handle's file written in the file's line
    // form (LES, TOP); without the entry of the word without when it is given.
    void (*saveLexicon)(void* channel, const SNVLexiconEntryType* entry, const char* without, FILE* file) = nullptr;
};

// The stage in force for a module (never null for 0 to 5).
const SNVStageOperations* SNVStageOf(uint32_t module);
// The engine's own stage of a module, from the table of the six stages
// (engine/stages.cpp).
// Stages write their table with SNVMakeStageOps (core/stage/stage_ops.h).
const SNVStageOperations* SNVDefaultStage(uint32_t module);

// The trace procedure of a module's output tap when the caller names none:
// text streams for TOP to CAT, a binary stream for SIG, none for ACU.
SNVTraceProcedure SNVDefaultTapProcedure(uint32_t module);

// The reader of a stage whose input has no text form (LES, which TOP feeds):
// reads nothing, leaves *end as the caller set it and returns 0; also an
// empty operation wherever a reader is wanted.
SNVResult SNVNullReader(FILE* file, void* input, void* channel, uint8_t* end);

// Limits of the change-message payloads and pending switches.
constexpr size_t SNV_VOICE_NAME_SIZE = 80;
constexpr size_t SNV_LANGUAGE_NAME_SIZE = 80;
constexpr size_t SNV_CODING_SIZE = 255;
constexpr size_t SNV_DIRECTORY_SIZE = 255;
constexpr size_t SNV_TEMPLATE_SIZE = 256;
constexpr size_t SNV_LEXICON_NAME_SIZE = 512;
constexpr size_t SNV_CONFIGURATION_SIZE = 512;
constexpr size_t SNV_INJECT_SIZE = 512;
