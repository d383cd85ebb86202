// The life of a CAT channel and of CAT's session data.
#include "cat/channel.h"
#include <cstdio>
#include <new>
#include <string>
#include "cat/unit_index.h"

namespace {

// Fits freeUnitDatabase to the function type the cache calls; the second argument is not needed.
void destroyDatabase(void* database, void*) { cat::freeUnitDatabase(static_cast<dbunita*>(database)); }

}  // namespace

SNVResult CatIniGlob(void** moduleData) {
    auto* session = new (std::nothrow) CatSessionData{};
    if (!session) return SNV_ERR_CAT_MEMORY;
    SNVResult r = SNVCacheInit(&session->databases, CatReadUnitIndex, destroyDatabase);
    if (r == SNV_OK) r = SNVCacheInit(&session->similarities, CatBuildSimilarity, CatFreeSimilarity);
    // Reached when either cache fails to start. The similarities cache is not destroyed, because
    // at this point it has either failed itself or was never started.
    if (r) {
        SNVCacheDestroy(&session->databases);
        delete session;
        return r;
    }
    *moduleData = session;
    return SNV_OK;
}

SNVResult CatCloseGlob(void** moduleData) {
    auto* session = static_cast<CatSessionData*>(*moduleData);
    // CatCloseGlob clears the pointer at its end, so a second call stops here.
    if (!session) return SNV_OK;
    SNVCacheDestroy(&session->databases);
    SNVCacheDestroy(&session->similarities);
    delete session;
    *moduleData = nullptr;
    return SNV_OK;
}

SNVResult CatIniChan(CatChannelType& ch, const SNVChannelSetup& setup) {
    ch.session = static_cast<CatSessionData*>(setup.moduleData);
    ch.strings = setup.workSpace;
    ch.log = setup.log;
    ch.shared = setup.shared;
    ch.params = setup.params;
    ch.light = setup.quiet;
    // Has to be set before CatSetDefaults below, which copies it into the algorithm in force.
    ch.voiceAlgorithm = CAT_RIAGGIUSTA;
    ch.pitchMarking = 1;
    std::snprintf(ch.speaker, sizeof ch.speaker, "*");
    // A light channel gets no item buffers. For the others an allocation failure is caught and
    // becomes a result code.
    if (!ch.light) {
        try {
            ch.selected.resize(CAT_ITEM_BUFFER);
            ch.items.resize(CAT_ITEM_BUFFER);
        } catch (const std::bad_alloc&) {
            SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory in CatIniChan\n");
            return SNV_ERR_CAT_MEMORY;
        }
    }
    CatResetChan(ch);
    const SNVResult r = CatSetDefaults(ch);
    // Taken after the defaults are written, so both copies equal the instance's prosody and the
    // first CatFollowInstanceProsody finds no change.
    ch.textProsody = ch.seenProsody = ch.params->catProsody;
    return r;
}

// Clears only the state of the phrase being worked on; the voice, its databases and the prosody
// stay.
SNVResult CatResetChan(CatChannelType& ch) {
    if (ch.strings) SNVSpaceReset(ch.strings);
    ch.state = CAT_NEEDS_INPUT;
    ch.phraseLength = 0;
    ch.position = 0;
    ch.previous = {};
    ch.selectedCount = 0;
    ch.itemCount = 0;
    ch.nextItem = 0;
    // No item is taken; 0 would mean the first one.
    ch.takenItem = -1;
    ch.pendingTags = nullptr;
    ch.tracedFile = nullptr;
    ch.unit = {};
    return SNV_OK;
}

SNVResult CatSetDefaults(CatChannelType& ch) {
    ch.algorithm = ch.voiceAlgorithm;
    // A reference to the instance's own parameters, so the defaults are written there. The
    // channel's textProsody picks them up in CatFollowInstanceProsody.
    SNVStageProsody& prosody = ch.params->catProsody;
    prosody.speed.value = prosody.speed.range.defaultValue;
    prosody.pitch.value = prosody.pitch.range.defaultValue;
    prosody.volume.value = prosody.volume.range.defaultValue;
    ch.rules.joinCost = true;
    ch.rules.continuation = true;
    return SNV_OK;
}

// A new text takes over all three controls. Within a text only a control that the instance changed
// since the last call is taken: with seen pitch 50, text speed 70 and the instance's pitch now 80,
// the pitch becomes 80 and the speed stays 70.
void CatFollowInstanceProsody(CatChannelType& ch) {
    const SNVStageProsody& instance = ch.params->catProsody;
    const bool newText = ch.shared && ch.shared->cat.newText;
    if (newText) {
        ch.shared->cat.newText = 0;
        // An algorithm tag (an emphasis writes one) is its text's: each text
        // starts with the voice's own, as every later reading would
        // otherwise be rebuilt period by period after one such tag.
        ch.algorithm = ch.voiceAlgorithm;
    }
    for (auto control : {&SNVStageProsody::pitch, &SNVStageProsody::speed, &SNVStageProsody::volume}) {
        if (newText || instance.*control != ch.seenProsody.*control) ch.textProsody.*control = instance.*control;
    }
    // Stored last, since the loop compares against the values of the previous call.
    ch.seenProsody = instance;
}

void CatReleaseVoice(CatChannelType& ch) {
    if (ch.similarity) {
        SNVCacheRelease(&ch.session->similarities, ch.similarityKey, nullptr);
        ch.similarity = nullptr;
    }
    // The test comes before the decrement, so the unsigned counter runs from CAT_MAX_DATABASES - 1
    // down to 0 without wrapping.
    for (uint32_t n = CAT_MAX_DATABASES; n-- > 0;) {
        CatDatabaseSlot& slot = ch.slots[n];
        // A database that did not come from the cache is not released to it.
        if (slot.database && slot.fromCache) {
            const std::string key = slot.database->path;  // the record may go with the release
            SNVCacheRelease(&ch.session->databases, key.c_str(), &ch);
        }
        SNVUnloadLibrary(&slot.library);
        slot = {};
        ch.databases[n] = nullptr;
    }
    ch.databaseCount = 0;
}

// Has to run before CatCloseGlob, because releasing the voice uses the caches in the session data.
SNVResult CatCloseChan(CatChannelType& ch) {
    CatReleaseVoice(ch);
    ch.selected = {};
    ch.items = {};
    return SNV_OK;
}

// Upper and lower case are equal, and any other character, a zero included, means no trace.
uint8_t cat::traceLevelOf(char traceSelection) {
    switch (traceSelection) {
        case 's':
        case 'S': return CAT_TRACE_STANDARD;
        case 'u':
        case 'U': return CAT_TRACE_UNITS;
        case 'd':
        case 'D': return CAT_TRACE_DETAILED;
        default: return CAT_TRACE_NONE;
    }
}
