// The records behind the C interface's handles. Each begins with its magic
// word, which names its kind. A record is read only while it is in the set of
// live handles, which it joins when handed out and leaves before it is freed,
// so a stale handle is refused without its memory being touched. These are
// the heads every interface call reads; sessions, instances, voices and
// lexicons keep the rest of their state after them.
#pragma once
#include <cstdint>
#include <cstring>
#include "core/config/prosody.h"
#include "core/record/instance.h"
#include "core/session/session.h"
#include "core/stage/channel_records.h"
#include "snv/log.h"
#include "snv/portable.h"
#include "stts.h"

constexpr uint32_t SNV_SESSION_MAGIC = 0xED1F1C10u;
constexpr uint32_t SNV_INSTANCE_MAGIC = 0xF0CACC1Au;
constexpr uint32_t SNV_VOICE_MAGIC = 0xCACAF0CAu;
constexpr uint32_t SNV_LEXICON_MAGIC = 0xC0D1F1CAu;

// A voice key: "<speaker>\033<rate in kHz as two digits><coding>", the
// speaker with the directory of its descriptor when it has one.
constexpr size_t SNV_VOICE_KEY_SIZE = SNV_PATH_SIZE;

// A prosody control of a voice as the API speaks it: the scale and the value
// on it.
struct SNVVoiceProsody {
    SNVProsodyRange scale;
    int32_t value;
};

// A voice opened by the application (or by a voice tag) in an instance,
// owned by the engine record's VoiceHandleList, allocated with SNVMalloc.
struct SNVVoiceType {
    uint32_t magic;
    SNVInstanceHandle* instance;   // null for a voice a voice tag loaded
    SNVInstanceRecord* engine;     // whose VoiceHandleList holds it
    char key[SNV_VOICE_KEY_SIZE];  // of its shared voice in the session's voice cache
    // The rate and coding the voice speaks, which the audio follows when the
    // voice is activated.
    uint32_t sampleRate;
    char coding[SNV_CODING_SIZE];
    SNVList* lexicons;      // the lexicons attached to the voice
    SNVVoiceProsody speed;  // the instance's at creation, then what was set through the voice
    SNVVoiceProsody pitch;
    SNVVoiceProsody volume;
};

// A lexicon attached to a voice, owned by the voice; freed when the lexicon
// is detached.
struct SNVLexiconHandle {
    uint32_t magic;
    SNVVoiceType* voice;
    SNVLexiconEntryType* entry;  // an item of the voice's lexicon list
};

// The set of live handles; safe from any thread.
void SNVHandleBorn(const void* handle);
void SNVHandleGone(const void* handle);
bool SNVHandleLive(const void* handle);

// Keeps a record in the set of live handles for its own lifetime (records
// that are not allocated by the interface: tests, fixtures).
class SNVLiveHandle {
public:
    explicit SNVLiveHandle(const void* handle) : handle_(handle) { SNVHandleBorn(handle_); }
    ~SNVLiveHandle() { SNVHandleGone(handle_); }
    SNVLiveHandle(const SNVLiveHandle&) = delete;
    SNVLiveHandle& operator=(const SNVLiveHandle&) = delete;

private:
    const void* handle_;
};

// The magic word of any handle; 0 for null and for a handle not live.
inline uint32_t SNVHandleMagic(const void* handle) {
    uint32_t magic = 0;
    if (handle && SNVHandleLive(handle)) std::memcpy(&magic, handle, sizeof magic);
    return magic;
}

// The record behind a handle when it is of that kind, else null. A voice
// counts only while its instance is valid, a lexicon only while its voice is.
inline SNVSessionHandle* SNVAsSession(const void* handle) {
    auto* s = static_cast<SNVSessionHandle*>(const_cast<void*>(handle));
    return SNVHandleMagic(s) == SNV_SESSION_MAGIC && s->record ? s : nullptr;
}

inline SNVInstanceHandle* SNVAsInstance(const void* handle) {
    auto* i = static_cast<SNVInstanceHandle*>(const_cast<void*>(handle));
    return SNVHandleMagic(i) == SNV_INSTANCE_MAGIC && i->engine ? i : nullptr;
}

inline SNVVoiceType* SNVAsVoice(const void* handle) {
    auto* v = static_cast<SNVVoiceType*>(const_cast<void*>(handle));
    return SNVHandleMagic(v) == SNV_VOICE_MAGIC && SNVAsInstance(v->instance) ? v : nullptr;
}

inline SNVLexiconHandle* SNVAsLexicon(const void* handle) {
    auto* l = static_cast<SNVLexiconHandle*>(const_cast<void*>(handle));
    return SNVHandleMagic(l) == SNV_LEXICON_MAGIC && SNVAsVoice(l->voice) ? l : nullptr;
}

inline ttsHandleType SNVToHandle(void* record) { return static_cast<ttsHandleType>(record); }

// A session record with its log context and session lock and nothing read
// or made, behind a valid handle, for code that fills in only what it needs;
// null when memory or the lock cannot be had. Sessions of the interface come
// from SNVNewSession.
SNVSessionHandle* SNVCreateSessionHandle();
// Clears the magic word, then releases whatever the record came to hold
// (SNVCloseGlob) and frees the handle. Null does nothing.
void SNVDestroySessionHandle(SNVSessionHandle* session);
