// Change messages: voice, lexicon, audio-destination, injected-text and
// language requests reach a pipeline only while it is idle. A request made
// while the pipeline is idle and no other thread drives it is processed at
// once; otherwise it waits in the record's queue of 25 messages, which the
// scheduler empties when the state letter next passes e.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/record/change_payloads.h"
#include "core/record/instance.h"

// Appends a message (payload zero-filled past size bytes); false when the
// queue is missing or full.
bool SNVQueueMessage(SNVInstanceRecord* record, uint32_t type, uint32_t value, uint32_t value2, const void* payload,
                     size_t size);
// Processes one message; unknown types are ignored with 0.
SNVResult SNVProcessMessage(SNVInstanceRecord* record, const SNVChangeMessage* message);
// Processes the queued messages in order of arrival; the first nonzero
// result ends the run and the messages behind it stay queued.
SNVResult SNVProcessQueuedMessages(SNVInstanceRecord* record);
// Processes a message at once; SNV_WARN_LOCK is answered SNV_ERR_DATA_FILE.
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
// The destination in force asked again at a voice's rate and coding ("l"
// unless the voice's is "a" or "u"), with its parameters and user value;
// nothing when the audio is in that format already.
SNVResult SNVAudioFollowsVoice(SNVInstanceRecord* record, uint32_t sampleRate, const char* coding);
// Slot 0 or 1 (SNV_ERR_REFUSED for others); an empty name stands for the slot's
// current lexicon.
SNVResult SNVLexiconRequest(SNVInstanceRecord* record, uint32_t slot, const char* name, uint32_t flags);
// Always queued, to be read before the next sentence. Null and texts of 512
// characters or more are refused with SNV_ERR_ARGUMENT.
SNVResult SNVInjectRequest(SNVInstanceRecord* record, const char* text);
// Applied at once when the pipeline is idle; while it is busy nothing is
// applied and the answer is SNV_WARN_NOT_IDLE. Null: 0.
SNVResult SNVLanguageRequest(SNVInstanceRecord* record, const char* language);
// Back to the active voice's own language (0 when it has none).
SNVResult SNVRestoreLanguage(SNVInstanceRecord* record);
