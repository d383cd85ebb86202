// A stage is written against its own channel record: SNVMakeStageOps turns a
// table of typed operations into the untyped table the runtime keeps, so the
// cast from the runtime's void* to the stage's channel is written here once.
//
//   namespace top {
//   SNVResult process(TopChannelType& ch, SNVList* readList);
//   const SNVStageOperations kOps = SNVMakeStageOps<TopChannelType, SNVList>({.process = process, ...});
//   }
//
// Each channel type has one typed table (a stage has one channel type), kept
// in a static of the template; kOps is filled when the stage's library is
// loaded, before any engine record can be opened.
//
// The maker owns a channel's lifetime, under one rule for every stage: it
// makes the record (reporting outOfMemory with outOfMemoryCode when it
// cannot), calls init, and when init fails calls close and frees the record;
// a channel that opened is closed by close and then freed. A stage gives
// only init and close, and close takes a record whose init stopped part-way.
#pragma once
#include <new>
#include "core/stage/stage.h"

template <class Channel, class Input = void>
struct SNVTypedStageOps {
    SNVResult (*openSession)(void** moduleData) = nullptr;
    SNVResult (*closeSession)(void** moduleData) = nullptr;
    void (*attachSession)(void* moduleData, const SNVSessionParts* parts) = nullptr;
    SNVResult (*init)(Channel& channel, const SNVChannelSetup& setup) = nullptr;
    SNVResult (*close)(Channel& channel) = nullptr;
    const char* outOfMemory = "Out of memory\n";
    SNVResult outOfMemoryCode = SNV_ERR_NO_MEMORY;
    // Any nonzero answer of init fails the open; else only an error does (a
    // warning leaves the channel made, and is returned).
    bool warningFails = false;
    SNVResult (*resetChannel)(Channel& channel) = nullptr;
    uint8_t (*needsInput)(Channel& channel) = nullptr;
    uint8_t (*hasOutput)(Channel& channel) = nullptr;
    SNVResult (*process)(Channel& channel, Input* input) = nullptr;
    void* (*output)(Channel& channel) = nullptr;
    SNVResult (*writer)(FILE* stream, Channel& channel, SNVTraceProcedure trace) = nullptr;
    SNVResult (*reader)(FILE* file, void* input, Channel& channel, uint8_t* end) = nullptr;
    SNVResult (*setVoice)(Channel& channel, const SNVVoiceSwitch& voice) = nullptr;
    SNVResult (*setLanguage)(Channel& channel, const SNVVoiceSwitch& language) = nullptr;
    SNVResult (*setLexicon)(Channel& channel, uint32_t slot, const char* path, uint32_t flags) = nullptr;
    SNVResult (*setHandleLexicon)(Channel& channel, SNVLexiconEntryType& entry, uint32_t flags) = nullptr;
    SNVResult (*setDefaults)(Channel& channel) = nullptr;
    SNVResult (*closeLanguage)(Channel& channel, uint8_t foreignOnly) = nullptr;
    SNVResult (*flush)(Channel& channel, Input* input) = nullptr;
    SNVResult (*pause)(Channel& channel) = nullptr;
    SNVResult (*resume)(Channel& channel) = nullptr;
    SNVResult (*setAudio)(Channel& channel, const char* destination, const char* parameters, uint32_t sampleRate,
                          char coding, intptr_t user) = nullptr;
    void (*dropMixer)(Channel& channel) = nullptr;
    SNVResult (*convertMarkup)(Channel& channel, const char* text, char** output, uint32_t readingCode,
                               bool quiet) = nullptr;
    SNVResult (*examples)(Channel& channel, const FonSamplesType** samples) = nullptr;
    const char* (*findLexiconEntry)(Channel& channel, const SNVLexiconEntryType& entry, const char* word) = nullptr;
    bool (*removeLexiconEntry)(Channel& channel, SNVLexiconEntryType& entry, const char* word) = nullptr;
    void (*saveLexicon)(Channel& channel, const SNVLexiconEntryType& entry, const char* without, FILE* file) = nullptr;
};

namespace snv::stageops {

template <class Channel, class Input>
struct Typed {
    static inline SNVTypedStageOps<Channel, Input> ops;
    static Channel& of(void* channel) { return *static_cast<Channel*>(channel); }
    static Input* in(void* input) { return static_cast<Input*>(input); }

    static SNVResult open(void** out, const SNVChannelSetup* setup) {
        *out = nullptr;
        auto* channel = new (std::nothrow) Channel{};
        if (!channel) {
            SNVReport(SNV_LOG_ERROR, setup->log, "%s", ops.outOfMemory);
            return ops.outOfMemoryCode;
        }
        const SNVResult r = ops.init(*channel, *setup);
        if (SNV_IS_ERROR(r) || (r && ops.warningFails)) {
            if (ops.close) ops.close(*channel);
            delete channel;
            return r;
        }
        *out = channel;
        return r;
    }
    static SNVResult close(void* c) {
        auto* channel = static_cast<Channel*>(c);
        if (!channel) return SNV_OK;
        const SNVResult r = ops.close ? ops.close(*channel) : SNV_OK;
        delete channel;
        return r;
    }
};

}  // namespace snv::stageops

template <class Channel, class Input = void>
SNVStageOperations SNVMakeStageOps(const SNVTypedStageOps<Channel, Input>& typed) {
    using T = snv::stageops::Typed<Channel, Input>;
    T::ops = typed;
    SNVStageOperations o;
    o.openSession = typed.openSession;
    o.closeSession = typed.closeSession;
    o.attachSession = typed.attachSession;
    // An entry the stage leaves null stays null: the runtime reads that as
    // "nothing to do here".
    if (typed.init) {
        o.openChannel = T::open;
        o.closeChannel = T::close;
    }
    if (typed.resetChannel) o.resetChannel = [](void* c) { return T::ops.resetChannel(T::of(c)); };
    if (typed.needsInput) o.needsInput = [](void* c) { return T::ops.needsInput(T::of(c)); };
    if (typed.hasOutput) o.hasOutput = [](void* c) { return T::ops.hasOutput(T::of(c)); };
    if (typed.process) o.process = [](void* c, void* in) { return T::ops.process(T::of(c), T::in(in)); };
    if (typed.output) o.output = [](void* c) { return T::ops.output(T::of(c)); };
    if (typed.writer)
        o.writer = [](FILE* f, void* c, SNVTraceProcedure trace) { return T::ops.writer(f, T::of(c), trace); };
    if (typed.reader)
        o.reader = [](FILE* f, void* in, void* c, uint8_t* end) { return T::ops.reader(f, in, T::of(c), end); };
    if (typed.setVoice) o.setVoice = [](void* c, const SNVVoiceSwitch* v) { return T::ops.setVoice(T::of(c), *v); };
    if (typed.setLanguage)
        o.setLanguage = [](void* c, const SNVVoiceSwitch* l) { return T::ops.setLanguage(T::of(c), *l); };
    if (typed.setLexicon)
        o.setLexicon = [](void* c, uint32_t slot, const char* path, uint32_t flags) {
            return T::ops.setLexicon(T::of(c), slot, path, flags);
        };
    if (typed.setHandleLexicon)
        o.setHandleLexicon = [](void* c, SNVLexiconEntryType* entry, uint32_t flags) {
            return T::ops.setHandleLexicon(T::of(c), *entry, flags);
        };
    if (typed.setDefaults) o.setDefaults = [](void* c) { return T::ops.setDefaults(T::of(c)); };
    if (typed.closeLanguage)
        o.closeLanguage = [](void* c, uint8_t foreignOnly) { return T::ops.closeLanguage(T::of(c), foreignOnly); };
    if (typed.flush) o.flush = [](void* c, void* in) { return T::ops.flush(T::of(c), T::in(in)); };
    if (typed.pause) o.pause = [](void* c) { return T::ops.pause(T::of(c)); };
    if (typed.resume) o.resume = [](void* c) { return T::ops.resume(T::of(c)); };
    if (typed.setAudio)
        o.setAudio = [](void* c, const char* d, const char* p, uint32_t rate, char coding, intptr_t user) {
            return T::ops.setAudio(T::of(c), d, p, rate, coding, user);
        };
    if (typed.dropMixer) o.dropMixer = [](void* c) { T::ops.dropMixer(T::of(c)); };
    if (typed.convertMarkup)
        o.convertMarkup = [](void* c, const char* text, char** output, uint32_t code, uint8_t quiet) {
            return T::ops.convertMarkup(T::of(c), text, output, code, quiet != 0);
        };
    if (typed.examples)
        o.examples = [](void* c, const FonSamplesType** samples) { return T::ops.examples(T::of(c), samples); };
    if (typed.findLexiconEntry)
        o.findLexiconEntry = [](void* c, const SNVLexiconEntryType* entry, const char* word) {
            return T::ops.findLexiconEntry(T::of(c), *entry, word);
        };
    if (typed.removeLexiconEntry)
        o.removeLexiconEntry = [](void* c, SNVLexiconEntryType* entry, const char* word) -> uint8_t {
            return T::ops.removeLexiconEntry(T::of(c), *entry, word);
        };
    if (typed.saveLexicon)
        o.saveLexicon = [](void* c, const SNVLexiconEntryType* entry, const char* without, FILE* file) {
            T::ops.saveLexicon(T::of(c), *entry, without, file);
        };
    return o;
}

// A stage's channel opened through its table, as the runtime opens it, typed
// for the stage's own tests and rigs; closeChannel of the table closes it.
template <class Channel>
SNVResult SNVOpenChannel(const SNVStageOperations& ops, Channel** channel, const SNVChannelSetup& setup) {
    void* opened = nullptr;
    const SNVResult r = ops.openChannel(&opened, &setup);
    *channel = static_cast<Channel*>(opened);
    return r;
}
