// The steps every interface function that takes a handle goes through before
// its own work: find the record behind the handle, refuse a bad one, clear the
// handle's last error, trace the call and, where asked, check that an
// instance is called from the thread that made it.
#pragma once
#include "core/handle/handles.h"

// The kinds of handle a function takes (bits, combined).
enum SNVHandleKinds : unsigned {
    SNV_TAKES_SESSION = 1,  // a null handle is the global session
    SNV_TAKES_INSTANCE = 2,
    SNV_TAKES_VOICE = 4,  // stands for its instance where instances are taken too
    SNV_TAKES_LEXICON = 8,
    SNV_TAKES_INSTANCE_OR_VOICE = SNV_TAKES_INSTANCE | SNV_TAKES_VOICE,
};

// A log context for messages that belong to no handle (a bad handle, a call
// without one): they go to the default target and are kept by nobody.
struct SNVLocalLog {
    SNVLogContext context{};
    SNVLocalLog() { SNVLogInit(&context); }
};

struct SNVApiCall {
    const char* name;
    unsigned takes;
    bool checkThread = false;
    SNVResult nullHandle = TTS_E_INVALID_HANDLE;  // a null handle where no null is meant
    SNVResult badHandle = TTS_E_INVALID_HANDLE;   // a handle of another kind, or stale
};

// What the handle of a call stands for. A voice fills in its instance, a
// lexicon its voice and instance; log is the log context of the session or
// instance that keeps the handle's errors. The frame holds each of these
// records until it goes out of scope, so that a deletion on another thread
// waits for the call to end instead of freeing them under it.
struct SNVApiFrame {
    SNVSessionHandle* session = nullptr;
    SNVInstanceHandle* instance = nullptr;
    SNVVoiceType* voice = nullptr;
    SNVLexiconHandle* lexicon = nullptr;
    SNVLogContext* log = nullptr;

    SNVApiFrame() = default;
    ~SNVApiFrame() { clear(); }
    SNVApiFrame(const SNVApiFrame&) = delete;
    SNVApiFrame& operator=(const SNVApiFrame&) = delete;

    // Holds the record a handle names; null when there is none to hold.
    void* holdHandle(ttsHandleType handle);
    // Holds a record reached through one held; false when it cannot be held.
    bool holdRecord(const void* record);
    // Lets go of every record and forgets what the handle stood for.
    void clear();

private:
    static constexpr int kMostHeld = 4;  // a lexicon, its voice, its instance; or a session
    const void* held_[kMostHeld] = {};
    int heldCount_ = 0;
};

// Finds what a handle of one of the kinds stands for; false when it is none
// of them (a null session handle makes the global session).
bool SNVResolveHandle(ttsHandleType handle, unsigned takes, SNVApiFrame* frame);

// The steps above. A bad handle is reported in a log context of the call's
// own and answered with the call's code; a wrong thread is reported in the
// instance's log and answered SNV_ERR_WRONG_THREAD.
SNVResult SNVApiEnter(const SNVApiCall& call, ttsHandleType handle, SNVApiFrame* frame);

// The creator-thread check of an instance: true when the caller may drive it.
bool SNVCheckThread(SNVInstanceHandle* instance);

// Reports that the function is not available in this build into the log
// (a local one when null) and answers TTS_E_NOT_IMPLEMENTED.
SNVResult SNVApiNotImplemented(const char* name, SNVLogContext* log);
// The whole body of a function that is not available in this build: the
// frame, then the report above.
SNVResult SNVApiUnavailable(const SNVApiCall& call, ttsHandleType handle);
