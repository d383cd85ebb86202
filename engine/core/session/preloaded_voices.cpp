// The session's table of preloaded voices. The table is shared by the
// instances of the session, which may run on different threads: it is read
// and changed only under the session lock, and a voice is opened from a
// copy of its entry.
#include "core/session/preloaded_voices.h"
#include <cstring>
#include <string>
#include "core/descriptors/voice_file_name.h"
#include "core/record/change_messages.h"
#include "core/record/voice_switch.h"
#include "snv/portable.h"

namespace {

// The session's lock, held while its preloaded voices change.
class SessionLock : snv::Hold {
public:
    explicit SessionLock(SNVSessionRecord* session) : snv::Hold(session->log.lock) {}
};

// A copy on the runtime's heap; null stays null. *failed is set when a text
// could not be copied.
char* copyOf(const char* text, bool* failed) {
    // The flag is set on failure but never reset, so one flag can gather several copies and be
    // tested once after the last. A null text is not a failure.
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(SNVMalloc(size));
    if (copy) std::memcpy(copy, text, size);
    else *failed = true;
    return copy;
}

void freeTexts(SNVPreloadedVoice* entry) {
    SNVFree(entry->identifier);
    SNVFree(entry->voice);
    SNVFree(entry->coding);
    SNVFree(entry->directory);
    SNVFree(entry->descriptorTemplate);
}

// The entry made of the arguments, or the message of what failed.
SNVResult makeEntry(SNVPreloadedVoice* entry, const char* identifier, const char* voice, uint32_t sampleRate,
                    const char* coding, const char* directory, const char* descriptorTemplate, SNVLogContext* log) {
    bool failed = false;
    // A null coding is stored as an empty text, which lets lookUp assign it to a std::string
    // without a null test. This copy comes first, so when it fails there is nothing else to free.
    entry->coding = copyOf(coding ? coding : "", &failed);
    if (failed) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory for CodificaIn\n");
        return SNV_ERR_NO_MEMORY;
    }
    entry->identifier = copyOf(identifier, &failed);
    entry->voice = copyOf(voice, &failed);
    entry->directory = copyOf(directory, &failed);
    entry->descriptorTemplate = copyOf(descriptorTemplate, &failed);
    entry->sampleRate = static_cast<uint16_t>(sampleRate);
    if (!failed) return SNV_OK;
    // Frees whichever copies were made. The entry still holds the old pointers afterwards, so the
    // caller must drop it, as keep does.
    freeTexts(entry);
    SNVReport(SNV_LOG_ERROR, log, "Out of memory for SNVPreloadVoices\n");
    return SNV_ERR_NO_MEMORY;
}

// Returns the index of the first match, or -1. Name and key are tested on each entry in turn, so
// an earlier entry matching the key wins over a later one matching the name. The caller holds the
// session lock, and the index is good only while it does.
int findEntry(const SNVSessionRecord* session, const char* name, const char* key) {
    for (int i = 0; i < session->preloadedCount; ++i) {
        const char* identifier = session->preloaded[i].identifier;
        if (SNVStrCmpNoCase(identifier, name) == 0 || (key && SNVStrCmpNoCase(identifier, key) == 0)) return i;
    }
    return -1;
}

// Keeps the record's voice in the table; the record's log tells why not.
SNVResult keep(SNVSessionRecord* session, SNVInstanceRecord* record, const char* identifier, const char* voice,
               uint32_t sampleRate, const char* coding, const char* directory, const char* descriptorTemplate) {
    // One hold covers the limit, the duplicate test and the append; otherwise two threads could
    // both find the same identifier free and both add it.
    SessionLock hold(session);
    if (session->preloadedCount >= SNV_PRELOADED_VOICES) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Too many preloaded voices (%d)\n", session->preloadedCount);
        return SNV_ERR_PRELOAD_REFUSED;
    }
    if (findEntry(session, identifier, nullptr) >= 0) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Multiple definition for identifier %s\n", identifier);
        return SNV_ERR_PRELOAD_REFUSED;
    }
    SNVPreloadedVoice entry{};
    if (SNVResult r =
            makeEntry(&entry, identifier, voice, sampleRate, coding, directory, descriptorTemplate, &record->log)) {
        return r;
    }
    entry.record = record;
    // The plain struct copy hands the texts and the record to the table. On the failing returns
    // above, the record still belongs to the caller, who closes it.
    session->preloaded[session->preloadedCount++] = entry;
    return SNV_OK;
}

// What opening a preloaded voice needs, copied out of the table.
struct VoiceToOpen {
    // Own copies, because the entry's texts may be freed by a removal as soon as the lock is
    // released. The two flags keep a null directory or template distinct from an empty one.
    std::string voice, coding, directory, descriptorTemplate;
    bool hasDirectory = false, hasTemplate = false;
    uint32_t sampleRate = 0;
};

bool lookUp(SNVSessionRecord* session, const char* name, const char* key, VoiceToOpen* out) {
    SessionLock hold(session);
    const int i = findEntry(session, name, key);
    if (i < 0) return false;
    const SNVPreloadedVoice& entry = session->preloaded[i];
    out->voice = entry.voice;
    out->coding = entry.coding;
    out->hasDirectory = entry.directory != nullptr;
    out->directory = entry.directory ? entry.directory : "";
    out->hasTemplate = entry.descriptorTemplate != nullptr;
    out->descriptorTemplate = entry.descriptorTemplate ? entry.descriptorTemplate : "";
    out->sampleRate = entry.sampleRate;
    return true;
}

}  // namespace

SNVResult SNVPreloadVoices(const char* identifier, SNVSessionRecord* session, const char* voice, uint32_t sampleRate,
                           const char* coding, const char* directory, const char* descriptorTemplate,
                           ttsEventCallbackType callback, intptr_t user) {
    if (!identifier || !*identifier || !voice || !*voice) {
        SNVReport(SNV_LOG_ERROR, &session->log, "SNVPreloadVoices: empty identifier or voice name\n");
        return SNV_ERR_ARGUMENT;
    }
    SNVInstanceRecord* record = nullptr;
    SNVResult r = SNVOpen(&record, session, nullptr, 1);
    if (!record) return r;
    SNVRegisterCallback(record, callback, user);
    // The voice is opened before the table is consulted and without the session lock. A duplicate
    // identifier or a full table is therefore noticed only afterwards, in keep, and costs an
    // opened record that is closed again below.
    r = SNVOpenVoiceRequest(record, voice, sampleRate, coding, directory, descriptorTemplate);
    if (!r) r = keep(session, record, identifier, voice, sampleRate, coding, directory, descriptorTemplate);
    if (r) {
        // The failure was logged in the new record, which the caller never sees, so its last error
        // is copied to the session before the record is closed.
        std::memcpy(session->log.lastError, record->log.lastError, sizeof session->log.lastError);
        SNVClose(record);
    }
    return r;
}

SNVResult SNVActivateVoice(SNVInstanceRecord* record, const char* name, uint8_t quiet) {
    name = SNVVoiceNameOnly(name);
    if (name[0] == '*') return SNVOpenVoiceRequest(record, "*", 16000, "l", nullptr, nullptr);
    char coding[SNV_CODING_SIZE];
    uint16_t rate = 0;
    SNVGetVoiceInfo(record, nullptr, &rate, coding);
    char key[SNV_VOICE_NAME_SIZE + SNV_CODING_SIZE];
    // The key joins the name with the rate and coding the record speaks now, so a bare voice name
    // can match an identifier written as a full voice key.
    SNVFormatVoiceFileName(key, sizeof key, "%v\033%f%c", name, rate, coding);
    VoiceToOpen found;
    if (!lookUp(record->session, name, key, &found)) {
        if (!quiet) {
            SNVReport(SNV_LOG_ERROR, &record->log, "Identifier %s is unknown. Check the preloaded voice list\n", name);
        }
        return SNV_ERR_UNKNOWN_VOICE;
    }
    // The entry's own rate and coding are used, not the current ones that went into the key. The
    // lock is already released, and found keeps the texts alive during the call.
    return SNVOpenVoiceRequest(record, found.voice.c_str(), found.sampleRate, found.coding.c_str(),
                               found.hasDirectory ? found.directory.c_str() : nullptr,
                               found.hasTemplate ? found.descriptorTemplate.c_str() : nullptr);
}

SNVResult SNVRemovePreloadedVoice(const char* identifier, SNVSessionRecord* session) {
    SNVPreloadedVoice removed{};
    {
        SessionLock hold(session);
        // A null identifier is treated as an unknown one and never reaches the comparison.
        const int i = identifier ? findEntry(session, identifier, nullptr) : -1;
        if (i < 0) {
            SNVReport(SNV_LOG_ERROR, &session->log, "Identifier %s is unknown. Check the preloaded voice list\n",
                      identifier ? identifier : "");
            return SNV_ERR_UNKNOWN_VOICE;
        }
        // The entry is only copied out here and its texts are freed after the search, because the
        // identifier passed in may be the entry's own text, as when the session is closed.
        removed = session->preloaded[i];
        // With 5 entries and i = 1, the 5 - 1 - 1 = 3 entries behind it move down one place. For
        // the last entry, i = 4, nothing moves.
        std::memmove(&session->preloaded[i], &session->preloaded[i + 1],
                     (session->preloadedCount - i - 1) * sizeof removed);
        // Clears the slot left over at the end, which would otherwise hold a second copy of
        // pointers now owned by the entry before it or by removed.
        session->preloaded[--session->preloadedCount] = SNVPreloadedVoice{};
    }
    freeTexts(&removed);
    // Closed after the lock is released and the entry is out of the table, so other threads can
    // neither find the record nor wait for its closing.
    return SNVClose(removed.record);
}

void SNVForgetPreloadedCallbacks(SNVSessionRecord* session, intptr_t user) {
    SessionLock hold(session);
    for (int i = 0; i < session->preloadedCount; ++i) {
        SNVInstanceRecord* record = session->preloaded[i].record;
        // Only records registered with this user value are silenced; their voices stay in the
        // table and can still be activated. The lock keeps a record from being removed and closed
        // during the loop.
        if (record && record->callbackUser == user) SNVRegisterCallback(record, nullptr, 0);
    }
}
