// Making, activating and deleting voice handles.
#include "core/handle/voice_handles.h"
#include <cctype>
#include <cstring>
#include "core/descriptors/descriptors.h"
#include "core/descriptors/voice_file_name.h"
#include "core/descriptors/voice_formats.h"
#include "core/handle/lexicon_handles.h"
#include "core/record/change_messages.h"
#include "core/record/prosody_controls.h"
#include "core/session/preloaded_voices.h"
#include "core/session/session.h"

namespace {

// The speaker's descriptor, read into the catalogue from DataPath (or from
// the directory below it that the speaker names) when it is not there yet.
const SNVDescriptorType* speakerDescriptor(SNVInstanceRecord* engine, const std::string& directory,
                                           const std::string& name, uint32_t sampleRate, const char* coding) {
    SNVList* catalogue = engine->session->catalogue.descriptors;
    if (const SNVDescriptorType* found = SNVFindDescriptorByName(catalogue, name.c_str())) return found;
    SNVLoadDescriptors(catalogue, &engine->log, engine->dataPath, name.c_str(), sampleRate, coding, nullptr, 0, false,
                       directory.empty() ? nullptr : directory.c_str(), false);
    return SNVFindDescriptorByName(catalogue, name.c_str());
}

// Takes a user of the shared voice of the key; the preloading reports its
// failure to the session, whose text becomes the instance's.
SNVResult acquireSharedVoice(SNVInstanceRecord* engine, const char* key) {
    SNVSessionRecord* session = engine->session;
    void* item = nullptr;
    const SNVResult r = SNVCacheAcquire(&session->voices, &item, key, engine);
    if (r && session->log.lastError[0]) {
        std::memcpy(engine->log.lastError, session->log.lastError, sizeof engine->log.lastError);
    }
    return r;
}

// A voice speaks at the rates and codings its descriptor lists, and no
// other: a rate its sample files do not have would be read from those of a
// near rate and labelled wrongly.
SNVResult checkOffered(SNVInstanceRecord* engine, const SNVDescriptorType* descriptor, const std::string& name,
                       uint32_t sampleRate, const char* coding) {
    if (SNVVoiceOffers(descriptor, sampleRate, coding)) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &engine->log, "%s cannot speak at %s: %s offers %s\n", name.c_str(),
              SNVVoiceFormatText(sampleRate, coding).c_str(), name.c_str(), SNVVoiceOffersText(descriptor).c_str());
    return SNV_ERR_ARGUMENT;
}

void releaseSharedVoice(SNVInstanceRecord* engine, const char* key) {
    SNVCacheRelease(&engine->session->voices, key, engine);
}

// Everything of the voice but what is in force: its lexicons, its shared
// voice, the handle, and its speaker's descriptor in the instance's list
// when no other voice of that speaker is left.
void forget(SNVInstanceRecord* engine, SNVVoiceType* voice) {
    SNVHandleGone(voice);
    voice->magic = 0;
    const std::string speaker = SNVVoiceSpeaker(voice);
    SNVDestroyVoiceLexicons(voice);
    releaseSharedVoice(engine, voice->key);
    SNVListRemove(engine->voiceHandles, voice);  // frees the handle
    if (SNVFindVoiceHandle(nullptr, engine->voiceHandles, speaker.c_str())) return;
    if (SNVDescriptorType* descriptor = SNVFindDescriptorByName(engine->voiceDescriptors, speaker.c_str())) {
        SNVRemoveDescriptor(engine->voiceDescriptors, descriptor);
    }
}

SNVVoiceType* firstVoice(SNVList* voiceHandles) {
    void* item = nullptr;
    return SNVListFirst(voiceHandles, &item, nullptr) ? static_cast<SNVVoiceType*>(item) : nullptr;
}

SNVResult loadImplicitly(SNVInstanceRecord* engine, const char* speaker, uint32_t sampleRate, const char* coding) {
    SNVVoiceType* voice = nullptr;
    return SNVNewVoice(engine, &voice, speaker, sampleRate, coding);
}

struct Control {
    uint32_t bit;
    SNVVoiceProsody SNVVoiceType::*field;
    SNVResult (*get)(SNVInstanceRecord*, int32_t*);
    void (*getScale)(SNVInstanceRecord*, int32_t*, int32_t*, int32_t*);
};

constexpr Control kControls[] = {
    {SNV_VOICE_SPEED, &SNVVoiceType::speed, SNVGetSpeed, SNVGetSpeedScale},
    {SNV_VOICE_PITCH, &SNVVoiceType::pitch, SNVGetPitch, SNVGetPitchScale},
    {SNV_VOICE_VOLUME, &SNVVoiceType::volume, SNVGetVolume, SNVGetVolumeScale},
};

}  // namespace

SNVResult SNVNewVoice(SNVInstanceRecord* engine, SNVVoiceType** out, const char* speaker, uint32_t sampleRate,
                      const char* coding) {
    *out = nullptr;
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    auto* voice = static_cast<SNVVoiceType*>(SNVMalloc(sizeof(SNVVoiceType)));
    if (!voice) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory in ttsNewVoice\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memset(voice, 0, sizeof *voice);
    voice->engine = engine;
    std::string directory, name;
    SNVSplitSpeakerPath(speaker, &directory, &name);
    // Read before the voice opens, so that a voice in a subdirectory is found
    // in the catalogue by its name.
    const SNVDescriptorType* descriptor = speakerDescriptor(engine, directory, name, sampleRate, coding);
    // Speakers compare ignoring case, the voice cache's keys do not: the
    // catalogue's spelling makes one key of every spelling.
    if (descriptor) name = descriptor->name;
    const std::string path = directory.empty() ? name : directory + "/" + name;
    SNVFormatVoiceFileName(voice->key, sizeof voice->key, "%v\033%f%c", path.c_str(), sampleRate, coding);
    voice->sampleRate = sampleRate;
    SNVCopyText(voice->coding, coding);
    SNVResult r = checkOffered(engine, descriptor, name, sampleRate, coding);
    if (!r) r = acquireSharedVoice(engine, voice->key);
    if (!r) {
        // The audio first: a destination that cannot take the voice's format
        // leaves the voice in force as it was.
        r = SNVAudioFollowsVoice(engine, sampleRate, coding);
        if (!r) r = SNVActivateVoice(engine, voice->key, 0);
        if (r) releaseSharedVoice(engine, voice->key);
    }
    if (r) {
        SNVFree(voice);
        return r;
    }
    if (!descriptor) descriptor = SNVFindDescriptorByName(engine->session->catalogue.descriptors, name.c_str());
    if (!SNVCreateVoiceLexicons(voice) || !SNVListAppend(engine->voiceHandles, voice) ||
        (descriptor && !SNVAppendDescriptor(engine->voiceDescriptors, const_cast<SNVDescriptorType*>(descriptor)))) {
        if (!engine->log.lastError[0]) SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory\n");
        SNVListDestroyList(voice->lexicons);
        releaseSharedVoice(engine, voice->key);
        if (!SNVListRemove(engine->voiceHandles, voice)) SNVFree(voice);
        return SNV_ERR_NO_MEMORY;
    }
    SNVStoreVoiceProsody(voice, SNV_VOICE_PROSODY);
    SNVUseVoiceLexicons(engine, voice);
    voice->magic = SNV_VOICE_MAGIC;
    SNVHandleBorn(voice);
    *out = voice;
    return SNV_OK;
}

SNVResult SNVDeleteVoice(SNVInstanceRecord* engine, SNVVoiceType* voice) {
    // Calls on other threads that use the voice end first; they may need
    // the drive lock to end.
    if (!SNVRetireRecord(voice)) return SNV_OK;  // another thread deletes it
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) {
        SNVReviveRecord(voice);
        return r;
    }
    const bool inForce = SNVStrCmpNoCase(engine->shared.sig.voice, SNVVoiceSpeaker(voice).c_str()) == 0;
    forget(engine, voice);
    if (inForce) {
        SNVVoiceType* next = firstVoice(engine->voiceHandles);
        SNVActivateVoice(engine, next ? next->key : "*", 0);
        SNVUseVoiceLexicons(engine, next);
    }
    return SNV_OK;
}

void SNVDeleteVoices(SNVInstanceRecord* engine) {
    const SNVDriveHold hold(engine, plat::kInfinite);
    while (SNVVoiceType* voice = firstVoice(engine->voiceHandles)) forget(engine, voice);
}

SNVResult SNVActivateVoiceHandle(SNVVoiceType* voice) {
    const SNVDriveHold hold(voice->engine);
    if (SNVResult r = hold.refusal()) return r;
    SNVResult r = SNVAudioFollowsVoice(voice->engine, voice->sampleRate, voice->coding);
    if (!r) r = SNVActivateVoice(voice->engine, voice->key, 0);
    if (!r) SNVUseVoiceLexicons(voice->engine, voice);
    return r;
}

bool SNVFindVoiceHandle(SNVVoiceType** out, SNVList* voiceHandles, const char* speaker) {
    if (!voiceHandles || !speaker) return false;
    void* item = nullptr;
    for (bool more = SNVListFirst(voiceHandles, &item, nullptr); more; more = SNVListNext(voiceHandles, &item)) {
        auto* voice = static_cast<SNVVoiceType*>(item);
        if (SNVStrCmpNoCase(SNVVoiceSpeaker(voice).c_str(), speaker) != 0) continue;
        if (out) *out = voice;
        return true;
    }
    return false;
}

std::string SNVVoiceSpeaker(const SNVVoiceType* voice) {
    const std::string key = voice->key;
    const std::string speaker = key.substr(0, key.find('\033'));
    const size_t cut = speaker.rfind('/');
    return cut == std::string::npos ? speaker : speaker.substr(cut + 1);
}

void SNVStoreVoiceProsody(SNVVoiceType* voice, uint32_t controls) {
    const SNVDriveHold hold(voice->engine, plat::kInfinite);
    for (const Control& c : kControls) {
        if (!(controls & c.bit)) continue;
        SNVVoiceProsody& kept = voice->*c.field;
        int32_t minimum = 0, standard = 0, maximum = 0;
        c.getScale(voice->engine, &minimum, &standard, &maximum);
        kept.scale = {static_cast<uint32_t>(minimum), static_cast<uint32_t>(maximum), static_cast<uint32_t>(standard)};
        c.get(voice->engine, &kept.value);
    }
}

void SNVSplitSpeakerPath(const char* speaker, std::string* directory, std::string* name) {
    std::string path = speaker ? speaker : "";
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    const size_t cut = path.rfind('/');
    *directory = cut == std::string::npos ? "" : path.substr(0, cut);
    *name = cut == std::string::npos ? path : path.substr(cut + 1);
}

bool SNVIsRelativePath(const char* path) {
    if (!path) return true;
    if (path[0] == '.' || path[0] == '/' || path[0] == '\\') return false;
    const bool drive = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    return !(drive && (path[2] == '\\' || path[2] == '/'));
}

void SNVEnableImplicitVoiceLoading(SNVInstanceRecord* engine) { engine->loadVoice = loadImplicitly; }
