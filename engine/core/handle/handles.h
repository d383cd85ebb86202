// The records behind the C interface's handles. Each begins with its magic
// word, which names its kind. A handle is not the record's address but a
// number the set of live handles keeps for it, so a stale handle is refused
// without any memory being touched. These are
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

// The set of live handles; safe from any thread. A record joins it when it
// is handed out and gets a handle: a number that names that record alone and
// is never given again, so a stale handle is refused even once the record's
// memory serves another record. The record leaves the set before it is freed.
ttsHandleType SNVHandleBorn(const void* record);
void SNVHandleGone(const void* record);
bool SNVHandleLive(const void* record);
// The handle of a live record; null for null and for a record not live.
ttsHandleType SNVToHandle(const void* record);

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

// Holding a record keeps it whole for the length of an interface call: its
// deletion waits until no other thread holds it. SNVHoldHandle finds the
// record a handle names and holds it in one step (null when the handle is
// stale or the record's deletion has begun); SNVHoldRecord holds a record
// reached through one already held (false as above).
void* SNVHoldHandle(ttsHandleType handle);
bool SNVHoldRecord(const void* record);
void SNVReleaseRecord(const void* record);
// Begins a record's deletion: no new hold is granted, then the caller waits,
// serving the window messages other threads send it, until no other thread
// holds the record. nudge, when given, is called now and then meanwhile, to
// end what keeps a holder waiting (a text being read). Holds of the calling
// thread do not count: they are its own call's, further up its stack. False
// (nothing done) when the record is not live or another thread's deletion of
// it has begun: the caller must leave the record alone.
bool SNVRetireRecord(const void* record, void (*nudge)(const void* record) = nullptr);
// Waits, serving window messages, until the record a handle names has left
// the set (another thread's deletion of it is over). False, at once, when
// the deletion is the calling thread's own, further up its stack (a window
// procedure it serves while it waits).
bool SNVAwaitHandleGone(ttsHandleType handle);
// Takes back SNVRetireRecord when the deletion was refused after all.
void SNVReviveRecord(const void* record);

// The magic word of the record a handle names; 0 for null and for a handle
// not live.
uint32_t SNVHandleMagic(ttsHandleType handle);
// The record a handle names, when live; null otherwise.
void* SNVHandleRecord(ttsHandleType handle);

// Whether a record (not a handle) is live and of its kind.
inline bool SNVLiveRecord(const void* record, uint32_t magic) {
    uint32_t word = 0;
    if (record && SNVHandleLive(record)) std::memcpy(&word, record, sizeof word);
    return word == magic;
}

// The record behind a handle when it is of that kind, else null. A voice
// counts only while its instance is valid, a lexicon only while its voice is.
inline SNVSessionHandle* SNVAsSession(ttsHandleType handle) {
    auto* s = static_cast<SNVSessionHandle*>(SNVHandleRecord(handle));
    return SNVLiveRecord(s, SNV_SESSION_MAGIC) && s->record ? s : nullptr;
}

inline SNVInstanceHandle* SNVAsInstance(ttsHandleType handle) {
    auto* i = static_cast<SNVInstanceHandle*>(SNVHandleRecord(handle));
    return SNVLiveRecord(i, SNV_INSTANCE_MAGIC) && i->engine ? i : nullptr;
}

inline bool SNVValidVoice(const SNVVoiceType* v) {
    return SNVLiveRecord(v, SNV_VOICE_MAGIC) && SNVLiveRecord(v->instance, SNV_INSTANCE_MAGIC) && v->instance->engine;
}

inline SNVVoiceType* SNVAsVoice(ttsHandleType handle) {
    auto* v = static_cast<SNVVoiceType*>(SNVHandleRecord(handle));
    return SNVValidVoice(v) ? v : nullptr;
}

inline SNVLexiconHandle* SNVAsLexicon(ttsHandleType handle) {
    auto* l = static_cast<SNVLexiconHandle*>(SNVHandleRecord(handle));
    return SNVLiveRecord(l, SNV_LEXICON_MAGIC) && SNVValidVoice(l->voice) ? l : nullptr;
}

// A session record with its log context and session lock and nothing read
// or made, behind a valid handle, for code that fills in only what it needs;
// null when memory or the lock cannot be had. Sessions of the interface come
// from SNVNewSession.
SNVSessionHandle* SNVCreateSessionHandle();
// Clears the magic word, then releases whatever the record came to hold
// (SNVCloseGlob) and frees the handle. Null does nothing.
void SNVDestroySessionHandle(SNVSessionHandle* session);
