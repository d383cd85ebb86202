// Change messages: voice, lexicon, audio-destination, injected-text and
// language requests reach a pipeline only while it is idle. A request made
// while the pipeline is idle and no other thread drives it is processed at
// once; otherwise it waits in the record's queue of 25 messages, which the
// scheduler empties when the state letter next passes e.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/record/instance.h"

using SNVChangeMessage = SNVMessage;

enum SNVChangeType : uint32_t {
    SNV_CHANGE_LEXICON_SLOT0 = 1,
    SNV_CHANGE_VOICE = 3,
    SNV_CHANGE_AUDIO = 4,
    SNV_CHANGE_INJECT = 6,
    SNV_CHANGE_LEXICON_SLOT1 = 7,
    SNV_CHANGE_LANGUAGE = 8,
};

// Flags of the lexicon messages.
constexpr uint32_t SNV_LEXICON_LOAD = 0x100;
constexpr uint32_t SNV_LEXICON_RELEASE = 0x1000;

// Payload of type 3, and of type 8 after the language name.
struct SNVVoicePayload {
    char voice[SNV_VOICE_NAME_SIZE];
    uint16_t sampleRate;
    char coding[SNV_CODING_SIZE];
    char directory[SNV_DIRECTORY_SIZE];
    char descriptorTemplate[SNV_TEMPLATE_SIZE];
};

struct SNVLanguagePayload {
    char language[SNV_LANGUAGE_NAME_SIZE];
    SNVVoicePayload voice;
};

struct SNVAudioPayload {
    uint16_t sampleRate;
    char coding[253];
    char library[255];
    char parameters[256];
    intptr_t user;
};

static_assert(sizeof(SNVLanguagePayload) <= SNV_MESSAGE_PAYLOAD);
static_assert(sizeof(SNVAudioPayload) <= SNV_MESSAGE_PAYLOAD);

// Results of requests.
constexpr SNVResult SNV_ERR_MESSAGES_FULL = 0xE006000Eu;  // the queue holds 25 messages: the request is lost
constexpr SNVResult SNV_WARN_NOT_IDLE = 0xA0060043u;     // a language request while the pipeline is busy
constexpr SNVResult SNV_ERR_NOT_FOUND = 0xE006001Du;     // no descriptor for the voice or language

// Appends a message (payload zero-filled past size bytes); false when the
// queue is missing or full.
bool SNVQueueMessage(SNVInstanceRecord* record, uint32_t type, uint32_t value, uint32_t value2,
                     const void* payload, size_t size);
// Processes one message; unknown types are ignored with 0.
SNVResult SNVProcessMessage(SNVInstanceRecord* record, const SNVChangeMessage* message);
// Processes the queued messages in order of arrival; the first nonzero
// result ends the run and the messages behind it stay queued.
SNVResult SNVProcessQueuedMessages(SNVInstanceRecord* record);
// Processes a message at once; 0xA0060007 is answered 0xE006001B.
SNVResult SNVProcessMessageNow(SNVInstanceRecord* record, uint32_t type, uint32_t value, uint32_t value2,
                               const void* payload, size_t size);

// A voice name without its directory part (up to the last backslash, else
// the last slash); null is empty.
const char* SNVVoiceNameOnly(const char* name);

// Requests. Any directory part of the voice name is dropped; null texts are
// empty. A request that cannot be queued is reported and answered
// SNV_ERR_MESSAGES_FULL.
SNVResult SNVOpenVoiceRequest(SNVInstanceRecord* record, const char* voice, uint32_t sampleRate, const char* coding,
                              const char* directory, const char* descriptorTemplate);
// At SIG's current rate; the coding's first letter in lower case ("l" when none).
SNVResult SNVSetAudioRequest(SNVInstanceRecord* record, const char* destination, const char* parameters,
                             const char* coding, intptr_t user);
// Slot 0 or 1 (0xE0060006 for others); an empty name stands for the slot's
// current lexicon.
SNVResult SNVLexiconRequest(SNVInstanceRecord* record, uint32_t slot, const char* name, uint32_t flags);
// Always queued, to be read before the next sentence. Null and texts of 512
// characters or more are refused with 0xE006001C.
SNVResult SNVInjectRequest(SNVInstanceRecord* record, const char* text);
// Applied at once when the pipeline is idle; while it is busy nothing is
// applied and the answer is SNV_WARN_NOT_IDLE. Null: 0.
SNVResult SNVLanguageRequest(SNVInstanceRecord* record, const char* language);
// Back to the active voice's own language (0 when it has none).
SNVResult SNVRestoreLanguage(SNVInstanceRecord* record);

// The voice SIG speaks: name, rate and coding (the decoder library's coding
// name when one is bound, else the coding letter). Outputs may be null;
// name takes SNV_VOICE_NAME_SIZE bytes, coding SNV_CODING_SIZE.
SNVResult SNVGetVoiceInfo(SNVInstanceRecord* record, char* voice, uint16_t* sampleRate, char* coding);

// Compares two version texts from their first decimal digit on: 1 when a is
// greater, 2 when b is, 0 when equal, -1 when either is null.
int SNVCompareVersions(const char* a, const char* b);
