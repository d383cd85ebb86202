// Attaching lexicon files to voices and detaching them.
#include "core/handle/lexicon_handles.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/descriptors/descriptors.h"
#include "core/handle/voice_handles.h"
#include "core/record/change_messages.h"
#include "core/record/change_payloads.h"
#include "snv/url.h"

namespace {

// What marks a path that the voice's descriptor named.
constexpr const char* kPersistentMark = "|p";

// Both loading and releasing walk this array, so a stage added here takes part in both.
constexpr SNVModule kLexiconStages[] = {SNV_LES, SNV_TOP};

// The entry of the file, its name compared ignoring case.
SNVLexiconEntryType* findEntry(SNVList* lexicons, const char* path) {
    // The walk starts at the oldest entry and returns the first match. An empty list ends it at
    // once, with null.
    void* item = nullptr;
    for (bool more = SNVListFirst(lexicons, &item, nullptr); more; more = SNVListNext(lexicons, &item)) {
        auto* entry = static_cast<SNVLexiconEntryType*>(item);
        if (SNVStrCmpNoCase(entry->path, path) == 0) return entry;
    }
    return nullptr;
}

// The file a lexicon name gives, with the flags of the name: "*" unload,
// "?" a key of the voice's descriptor.
struct LexiconName {
    // The path can be relied on only when resolveName returned true; the two flags may be set even
    // when it returned false.
    bool unload = false;
    bool fromDescriptor = false;
    char path[SNV_PATH_SIZE] = {};
};

// False when there is nothing more to do (a key the descriptor lacks, or a
// reported failure), *r holding the result.
bool resolveName(SNVInstanceRecord* engine, SNVVoiceType* voice, const char* name, LexiconName* out, SNVResult* r) {
    *r = SNV_OK;
    // Takes at most one "*" and moves name past it. It runs before and after the "?", so "*?key"
    // and "?*key" both give unload and fromDescriptor with "key" left to look up.
    auto takeUnloadMark = [&] {
        if (*name != '*') return;
        out->unload = true;
        ++name;
    };
    takeUnloadMark();
    const char* base = nullptr;
    if (*name == '?') {
        out->fromDescriptor = true;
        ++name;
        takeUnloadMark();
        const std::string speaker = SNVVoiceSpeaker(voice);
        const SNVDescriptorType* descriptor =
            SNVFindDescriptorByName(engine->session->catalogue.descriptors, speaker.c_str());
        if (!descriptor) {
            SNVReport(SNV_LOG_ERROR, &engine->log, "Error in ttsLexiconType; voice %s not found\n", speaker.c_str());
            *r = SNV_ERR_SPEAKER_VALUE;
            return false;
        }
        name = SNVDescriptorValue(descriptor, name);
        // *r is still SNV_OK here, so a key that is absent or has an empty value ends
        // ttsLexiconType with 0 and no handle.
        if (!name || !*name) return false;
        // Only a descriptor's value is placed under the data path; for any other name base stays
        // null and SNVMakePath gets an empty one.
        base = engine->dataPath;
    }
    if (SNVIsUrl(name)) {
        std::snprintf(out->path, sizeof out->path, "%s", name);
    } else if (!SNVMakePath(out->path, base ? base : "", name)) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Invalid lexicon filename\n");
        *r = SNV_ERR_ARGUMENT;
        return false;
    }
    return true;
}

// A local file that does not exist becomes an empty one.
void createIfMissing(const char* path) {
    if (SNVIsUrl(path)) return;
    // Opening for reading first matters: mode "w" would empty a lexicon that already exists.
    if (FILE* existing = std::fopen(path, "r")) {
        std::fclose(existing);
        return;
    }
    if (FILE* made = std::fopen(path, "w")) std::fclose(made);
}

// Walks from the newest entry back to the oldest. With skipPersistent, entries that came from the
// descriptor are passed over; null means that no entry qualifies.
SNVLexiconEntryType* lastAttached(SNVList* lexicons, bool skipPersistent) {
    void* item = nullptr;
    for (bool more = SNVListLast(lexicons, &item); more; more = SNVListPrevious(lexicons, &item)) {
        auto* entry = static_cast<SNVLexiconEntryType*>(item);
        if (!(skipPersistent && entry->persistent)) return entry;
    }
    return nullptr;
}

SNVResult switchLexicon(SNVInstanceRecord* engine, const char* name) {
    const std::string speaker = SNVVoiceNameOnly(engine->shared.sig.voice);
    SNVVoiceType* voice = nullptr;
    // A voice without a handle has no list to change, so the switch is ignored and counts as
    // success.
    if (!SNVFindVoiceHandle(&voice, engine->voiceHandles, speaker.c_str())) return SNV_OK;
    // The word is compared ignoring case and before any path is made, so a text cannot attach a
    // file by this bare name.
    if (SNVStrCmpNoCase(name, "REMOVELAST") == 0) return SNVRemoveLastLexicon(voice);
    SNVLexiconHandle* lexicon = nullptr;
    const SNVResult r = ttsLexiconType(engine, voice, &lexicon, SNVLexiconRequester::kText, name);
    if (!r) SNVReport(SNV_LOG_TRACE, &engine->log, "* SYSTEM: New lexicon %s has been added\n", name);
    return r;
}

}  // namespace

bool SNVCreateVoiceLexicons(SNVVoiceType* voice) {
    return SNVListCreateList(&voice->lexicons, voice, nullptr, nullptr, SNVSameItem);
}

void SNVDestroyVoiceLexicons(SNVVoiceType* voice) {
    // The list pointer is null after a first call, which makes a second one do nothing.
    if (!voice->lexicons) return;
    const SNVDriveHold hold(voice->engine, plat::kInfinite);
    while (SNVLexiconEntryType* entry = lastAttached(voice->lexicons, false)) SNVDetachLexicon(entry->handle);
    // Testing TOP alone is enough as long as both list pointers are set together, as
    // SNVUseVoiceLexicons does. They must be cleared before the list is destroyed, or the stages
    // would keep a dangling pointer.
    TopChannelShared& top = voice->engine->shared.top;
    if (top.lexiconHandles == voice->lexicons) SNVUseVoiceLexicons(voice->engine, nullptr);
    SNVListDestroyList(voice->lexicons);
    voice->lexicons = nullptr;
}

void SNVUseVoiceLexicons(SNVInstanceRecord* engine, SNVVoiceType* voice) {
    // The hold covers both assignments, so no pass sees LES on one voice's list and TOP on
    // another's.
    const SNVDriveHold hold(engine, plat::kInfinite);
    SNVList* lexicons = voice ? voice->lexicons : nullptr;
    engine->shared.top.lexiconHandles = lexicons;
    engine->shared.les.lexiconHandles = lexicons;
}

SNVLexiconEntryType* SNVLoadLexiconEntry(SNVInstanceRecord* engine, const char* path, bool namedByText) {
    auto* entry = static_cast<SNVLexiconEntryType*>(SNVMalloc(sizeof(SNVLexiconEntryType)));
    if (!entry) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory for custom user lexicon\n");
        return nullptr;
    }
    std::memset(entry, 0, sizeof *entry);
    std::snprintf(entry->path, sizeof entry->path, "%s", path);
    // Set before the loop below, because the stages receive the entry while they load.
    entry->namedByText = namedByText ? 1 : 0;
    const SNVDriveHold hold(engine, plat::kInfinite);
    for (SNVModule m : kLexiconStages) {
        const SNVStageOperations* stage = engine->stages[m];
        if (!stage->setHandleLexicon) continue;
        if (stage->setHandleLexicon(engine->channels[m], entry, SNV_LEXICON_LOAD)) {
            // The release goes to both stages even when the first one failed, so a stage must
            // accept the release of an entry it never loaded. The entry was zeroed above for a
            // known starting state.
            SNVFreeLexiconEntry(engine, entry);
            return nullptr;
        }
    }
    return entry;
}

void SNVFreeLexiconEntry(SNVInstanceRecord* engine, SNVLexiconEntryType* entry) {
    if (!entry) return;
    const SNVDriveHold hold(engine, plat::kInfinite);
    for (SNVModule m : kLexiconStages) {
        const SNVStageOperations* stage = engine->stages[m];
        // The stages are given the entry itself, so its memory must outlast both releases.
        if (stage->setHandleLexicon) stage->setHandleLexicon(engine->channels[m], entry, SNV_LEXICON_RELEASE);
    }
    SNVFree(entry);
}

SNVResult ttsLexiconType(SNVInstanceRecord* engine, SNVVoiceType* voice, SNVLexiconHandle** out,
                         SNVLexiconRequester requester, const char* name) {
    if (out) *out = nullptr;
    if (!name || !*name) return SNV_ERR_ARGUMENT;
    // Held to the end of the function, so the entry found below stays valid while the new one
    // loads. The functions called from here take the same lock again, so it must allow nested
    // holds by one thread.
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    LexiconName file;
    SNVResult r = SNV_OK;
    if (!resolveName(engine, voice, name, &file, &r)) return r;
    SNVLexiconEntryType* loaded = findEntry(voice->lexicons, file.path);
    if (file.unload) {
        if (loaded) SNVDetachLexicon(loaded->handle);
        // Unloading a file that is not attached also succeeds.
        return SNV_OK;
    }
    // The message does not stop the call: the replacement goes on. Attaching a descriptor's file
    // again is replaced without a message.
    if (loaded && !file.fromDescriptor) {
        SNVReport(SNV_LOG_ERROR, &engine->log,
                  "Lexicon file \"%s\" already loaded in this voice; the old lexicon will be unloaded\n", file.path);
    }
    // Allocated before the file is loaded, so running out of memory here leaves nothing to undo in
    // the stages or the list.
    auto* handle = static_cast<SNVLexiconHandle*>(SNVMalloc(sizeof(SNVLexiconHandle)));
    if (!handle) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory in ttsLexiconType\n");
        return SNV_ERR_NO_MEMORY;
    }
    const bool byText = requester == SNVLexiconRequester::kText;
    if (!byText) createIfMissing(file.path);
    // The old lexicon of the same file stays attached until the new one has
    // loaded, so that a failure leaves the voice's list as it was.
    SNVLexiconEntryType* entry = SNVLoadLexiconEntry(engine, file.path, byText);
    if (!entry || !SNVListAppend(voice->lexicons, entry)) {
        // The entry is null when the load failed and set when only the append failed;
        // SNVFreeLexiconEntry takes both. Either case answers SNV_ERR_NO_MEMORY.
        SNVFreeLexiconEntry(engine, entry);
        SNVFree(handle);
        SNVReport(SNV_LOG_ERROR, &engine->log, "Unable to load lexicon %s\n", file.path);
        return SNV_ERR_NO_MEMORY;
    }
    if (loaded) SNVDetachLexicon(loaded->handle);
    // The flag keeps the entry from being taken by SNVRemoveLastLexicon.
    entry->persistent = file.fromDescriptor && std::strlen(file.path) + std::strlen(kPersistentMark) < 1020;
    entry->handle = handle;
    *handle = {SNV_LEXICON_MAGIC, voice, entry};
    SNVHandleBorn(handle);
    // LES and TOP consult this voice's list from here on, whichever list they used before.
    SNVUseVoiceLexicons(engine, voice);
    if (out) *out = handle;
    return SNV_OK;
}

void SNVDetachLexicon(SNVLexiconHandle* lexicon) {
    SNVVoiceType* voice = lexicon->voice;
    SNVInstanceRecord* engine = voice->engine;
    const SNVDriveHold hold(engine, plat::kInfinite);
    // The handle is withdrawn and its magic cleared before anything is freed. The entry then
    // leaves the list before its memory goes, so the list never holds a freed entry. The caller's
    // pointer is invalid afterwards.
    SNVHandleGone(lexicon);
    lexicon->magic = 0;
    SNVLexiconEntryType* entry = lexicon->entry;
    SNVListRemove(voice->lexicons, entry);
    SNVFreeLexiconEntry(engine, entry);
    SNVFree(lexicon);
}

SNVResult SNVRemoveLastLexicon(SNVVoiceType* voice) {
    const SNVDriveHold hold(voice->engine);
    if (SNVResult r = hold.refusal()) return r;
    // With A and B attached by name and then C from the descriptor, the first call detaches B, the
    // second A, and a third changes nothing.
    if (SNVLexiconEntryType* entry = lastAttached(voice->lexicons, true)) SNVDetachLexicon(entry->handle);
    return SNV_OK;
}

// openEngine calls this while the instance is being created, before its synthesis thread starts,
// so the first text can already switch lexicons.
void SNVEnableLexiconSwitch(SNVInstanceRecord* engine) { engine->switchLexicon = switchLexicon; }
