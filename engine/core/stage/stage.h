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
struct SNVStageShared;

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

// How a channel raises an event: (event, parameter, user value of the
// channel's events). The runtime's answer goes back to the channel.
typedef int32_t (*SNVEventProcedure)(uint32_t event, uintptr_t param, void* user);

// What a channel is given when it opens.
struct SNVChannelSetup {
    void* moduleData;           // the session's data of this module (may be null)
    SNVSpace* workSpace;        // shared by the stages for the strings of the sentence in flight
    uint8_t quiet;              // the record of a preloaded voice: no thread, no events
    SNVLogContext* log;
    SNVStageShared* shared;     // the parts of the channels that the runtime reads and writes
    SNVInstanceParams* params;  // the instance keywords; each stage reads and keeps its own group
    SNVLibrary** language;      // TOP, LES, FON: the language library in force
    SNVUrlSettings* url;        // TOP, LES, FON
    char loadingMode;           // TOP, LES, FON, SIG: data-file access mode ('d', 'm' or 'r')
};

// A voice or language becoming current, as each stage is told of it, with
// the tables of its language library (all null without a voice).
struct SNVVoiceSwitch {
    const char* speaker = nullptr;             // "*" or empty: no voice
    const char* language = nullptr;            // the descriptor's language name, or empty
    uint32_t sampleRate = 0;
    const char* coding = nullptr;              // coding text
    const char* dataDirectory = nullptr;       // the session's DataPath
    const char* voiceDirectory = nullptr;      // where the descriptor lies, or empty
    const char* descriptorTemplate = nullptr;  // descriptor file name template ("%v.vde")
    const SNVDescriptorType* descriptor = nullptr;
    const TabellaFonemi* phonemes = nullptr;
    const SNVGraphemeRow* graphemes = nullptr;
    const SNVLanguageChannelTable* languageChannels = nullptr;
    const SNVLibrary* library = nullptr;         // the voice's language library (bound)
    const char* libraryDirectory = nullptr;      // the session's LibraryPath
};

// The text forms of a stage boundary. A writer taps a stage's output into a
// stream; a reader fills a stage's input from a file and sets *end when the
// file gave nothing more.
typedef SNVResult (*SNVStageWriter)(FILE* stream, void* channel, SNVTraceProcedure trace);
typedef SNVResult (*SNVStageReader)(FILE* file, void* input, void* channel, uint8_t* end);

// The operations of one stage. Those a stage leaves null have nothing to do
// there (a switch is then accepted as done).
struct SNVStageOperations {
    // Session-wide data of the module, made once per session.
    SNVResult (*openSession)(void** moduleData) = nullptr;
    SNVResult (*closeSession)(void** moduleData) = nullptr;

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
};

// The stage in force for a module (never null for 0 to 5).
const SNVStageOperations* SNVStageOf(uint32_t module);
// Puts a stage in force for records opened from now on; null puts the
// engine's own back.
void SNVSetStage(uint32_t module, const SNVStageOperations* stage);
// The engine's own stage of a module, from the table of the six stages
// (engine/stages.cpp), where a stage not built yet is the skeleton stage.
// Stages write their table with SNVMakeStageOps (core/stage/stage_ops.h).
const SNVStageOperations* SNVDefaultStage(uint32_t module);

// The trace procedure of a module's output tap when the caller names none:
// text streams for TOP to CAT, a binary stream for SIG, none for ACU.
SNVTraceProcedure SNVDefaultTapProcedure(uint32_t module);

// Limits of the change-message payloads and pending switches.
constexpr size_t SNV_VOICE_NAME_SIZE = 80;
constexpr size_t SNV_LANGUAGE_NAME_SIZE = 80;
constexpr size_t SNV_CODING_SIZE = 255;
constexpr size_t SNV_DIRECTORY_SIZE = 255;
constexpr size_t SNV_TEMPLATE_SIZE = 256;
constexpr size_t SNV_LEXICON_NAME_SIZE = 512;
constexpr size_t SNV_CONFIGURATION_SIZE = 512;
constexpr size_t SNV_INJECT_SIZE = 512;
