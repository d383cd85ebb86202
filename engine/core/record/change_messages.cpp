// The change-message queue, the processing of the messages that need no
// voice or language, and the requests that make messages.
#include "core/record/change_messages.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include "core/record/lexicon_swap.h"
#include "core/record/voice_switch.h"
#include "plat/window.h"
#include "snv/portable.h"

namespace {

// Turns requests for a pipeline into fixed-size messages, then processes or queues them. Most
// request functions fill a payload struct, pack it with makeMessage and pass it to request, which
// processes it under the drive lock when the pipeline is idle and queues it otherwise.
// SNVInjectRequest goes straight to the queue, while SNVLanguageRequest gives up instead of
// queueing. Both routes end in SNVProcessMessage, which unpacks the payload and dispatches on the
// type.
SNVChangeMessage makeMessage(uint32_t type, uint32_t value, uint32_t value2, const void* payload, size_t size) {
    SNVChangeMessage message{};
    message.type = type;
    message.value = value;
    message.value2 = value2;
    // A longer payload is cut to the field; after a shorter one the rest stays zero from the
    // initialisation above.
    if (payload) std::memcpy(message.payload, payload, size < sizeof message.payload ? size : sizeof message.payload);
    return message;
}

SNVResult queue(SNVInstanceRecord* record, const SNVChangeMessage& message) {
    if (SNVPutCodaMessaggi(record->messages, &message)) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &record->log, "Too many change messages queued: request of type %u lost\n", message.type);
    return SNV_ERR_MESSAGES_FULL;
}

// Only messages processed on request pass through here; SNVProcessQueuedMessages calls
// SNVProcessMessage directly, so there SNV_WARN_LOCK comes back unchanged.
SNVResult now(SNVInstanceRecord* record, const SNVChangeMessage& message) {
    const SNVResult r = SNVProcessMessage(record, &message);
    return r == SNV_WARN_LOCK ? SNV_ERR_DATA_FILE : r;
}

// Processes the message when the pipeline is idle and no other thread drives
// it: first the messages still queued, so that requests keep their order.
// False when the pipeline is busy.
bool processIfIdle(SNVInstanceRecord* record, const SNVChangeMessage& message, SNVResult* result) {
    // The guard lives until the return, so the idle check and the processing happen under one
    // hold. The lock is recursive: a call from a callback inside a pass on the same thread gets it
    // too, and then the state letter and endPending decide.
    plat::PumpingLockGuard hold(record->drive, 0);
    if (!hold.held() || record->state != SNV_STATE_IDLE || record->shared.acu.endPending) return false;
    *result = SNVProcessQueuedMessages(record);
    // A nonzero result from an earlier message becomes the answer to this request, and the new
    // message is then not processed.
    if (!*result) *result = now(record, message);
    return true;
}

SNVResult request(SNVInstanceRecord* record, const SNVChangeMessage& message) {
    SNVResult result = SNV_OK;
    return processIfIdle(record, message, &result) ? result : queue(record, message);
}

// SIG writes its samples in the coding ACU then takes them in.
SNVResult setAudio(SNVInstanceRecord* record, const SNVAudioPayload& audio) {
    record->shared.sig.coding = audio.coding[0];
    // SIG is asked before ACU, and the first nonzero answer ends the loop, so ACU keeps its
    // destination when SIG refuses. A stage without setAudio is passed over.
    for (uint32_t m : {SNV_SIG, SNV_ACU}) {
        const SNVStageOperations* stage = record->stages[m];
        if (!stage->setAudio) continue;
        if (SNVResult r = stage->setAudio(record->channels[m], audio.library, audio.parameters, audio.sampleRate,
                                          audio.coding[0], audio.user)) {
            return r;
        }
    }
    return SNV_OK;
}

// A message may come from any caller: every text field is ended before it
// is read.
template <size_t N>
void endText(char (&field)[N]) {
    field[N - 1] = 0;
}

void endTexts(SNVVoicePayload& p) {
    endText(p.voice);
    endText(p.coding);
    endText(p.directory);
    endText(p.descriptorTemplate);
}

void endTexts(SNVLanguagePayload& p) {
    endText(p.language);
    endTexts(p.voice);
}

void endTexts(SNVAudioPayload& p) {
    endText(p.coding);
    endText(p.library);
    endText(p.parameters);
}

// Copies the bytes into a real payload object, so the alignment of the message does not matter and
// the texts are ended in the copy. The assertions in change_payloads.h keep the language and audio
// payloads within the message; the voice payload is covered as a member of the language one.
template <typename Payload>
Payload payloadOf(const SNVChangeMessage& message) {
    Payload p;
    std::memcpy(&p, message.payload, sizeof p);
    endTexts(p);
    return p;
}

}  // namespace

const char* SNVVoiceNameOnly(const char* name) {
    if (!name) return "";
    // A backslash anywhere wins over slashes: "a/b\c" gives "c", but "a\b/c" gives "b/c". The
    // result points into the caller's string.
    const char* cut = std::strrchr(name, '\\');
    if (!cut) cut = std::strrchr(name, '/');
    return cut ? cut + 1 : name;
}

bool SNVQueueMessage(SNVInstanceRecord* record, uint32_t type, uint32_t value, uint32_t value2, const void* payload,
                     size_t size) {
    if (!record || !record->messages) return false;
    const SNVChangeMessage message = makeMessage(type, value, value2, payload, size);
    return SNVPutCodaMessaggi(record->messages, &message) != 0;
}

SNVResult SNVProcessMessage(SNVInstanceRecord* record, const SNVChangeMessage* original) {
    SNVChangeMessage copy = *original;
    // The lexicon and inject cases read the payload directly as a string, so it must end within
    // the array. The write goes to a copy because the caller's message is const.
    copy.payload[sizeof copy.payload - 1] = 0;
    const SNVChangeMessage* message = &copy;
    switch (message->type) {
        case SNV_CHANGE_LEXICON_SLOT0:
            return SNVSwapLexicon(record, 0, reinterpret_cast<const char*>(message->payload), message->value2);
        case SNV_CHANGE_LEXICON_SLOT1:
            return SNVSwapLexicon(record, 1, reinterpret_cast<const char*>(message->payload), message->value2);
        case SNV_CHANGE_VOICE: return SNVSwitchVoice(record, payloadOf<SNVVoicePayload>(*message));
        case SNV_CHANGE_AUDIO: return setAudio(record, payloadOf<SNVAudioPayload>(*message));
        case SNV_CHANGE_INJECT:
            SNVCopyText(record->shared.les.inject, reinterpret_cast<const char*>(message->payload));
            return SNV_OK;
        case SNV_CHANGE_LANGUAGE: return SNVSwitchLanguage(record, payloadOf<SNVLanguagePayload>(*message));
        default: return SNV_OK;
    }
}

SNVResult SNVProcessQueuedMessages(SNVInstanceRecord* record) {
    SNVChangeMessage message;
    // The message is already off the queue when it is processed, so one that fails is not tried
    // again by the next run.
    while (SNVGetCodaMessaggi(record->messages, &message)) {
        if (SNVResult r = SNVProcessMessage(record, &message)) return r;
    }
    return SNV_OK;
}

SNVResult SNVProcessMessageNow(SNVInstanceRecord* record, uint32_t type, uint32_t value, uint32_t value2,
                               const void* payload, size_t size) {
    return now(record, makeMessage(type, value, value2, payload, size));
}

SNVResult SNVOpenVoiceRequest(SNVInstanceRecord* record, const char* voice, uint32_t sampleRate, const char* coding,
                              const char* directory, const char* descriptorTemplate) {
    SNVVoicePayload p{};
    SNVCopyText(p.voice, SNVVoiceNameOnly(voice));
    // The payload keeps the rate in 16 bits, which holds values up to 65535.
    p.sampleRate = static_cast<uint16_t>(sampleRate);
    SNVCopyText(p.coding, coding);
    SNVCopyText(p.directory, directory);
    SNVCopyText(p.descriptorTemplate, descriptorTemplate);
    return request(record, makeMessage(SNV_CHANGE_VOICE, 0, 0, &p, sizeof p));
}

SNVResult SNVSetAudioRequest(SNVInstanceRecord* record, const char* destination, const char* parameters,
                             const char* coding, intptr_t user) {
    SNVAudioPayload p{};
    p.sampleRate = record->shared.sig.sampleRate;
    SNVCopyText(p.coding, coding && *coding ? coding : "l");
    // Only the first letter is lowered, and it is the only one setAudio reads: "ULAW" travels as
    // "uLAW" and selects 'u'. The cast to unsigned char is needed because tolower is undefined for
    // negative values.
    p.coding[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(p.coding[0])));
    SNVCopyText(p.library, destination);
    SNVCopyText(p.parameters, parameters);
    p.user = user;
    return request(record, makeMessage(SNV_CHANGE_AUDIO, 0, 0, &p, sizeof p));
}

SNVResult SNVAudioFollowsVoice(SNVInstanceRecord* record, uint32_t sampleRate, const char* coding) {
    const char first = coding ? static_cast<char>(std::tolower(static_cast<unsigned char>(coding[0]))) : 0;
    // Reduces the voice's coding to one of three letters: "A" gives 'a', "u" gives 'u', and null,
    // empty or other text gives 'l'.
    const char letter = first == 'a' || first == 'u' ? first : 'l';
    const AcuChannelShared& audio = record->shared.acu;
    if (sampleRate == audio.sampleRate && letter == audio.coding[0]) return SNV_OK;
    SNVAudioPayload p{};
    p.sampleRate = static_cast<uint16_t>(sampleRate);
    // The zeroed payload ends the text right after this letter.
    p.coding[0] = letter;
    SNVCopyText(p.library, audio.destination);
    SNVCopyText(p.parameters, audio.parameters);
    p.user = audio.user;
    return request(record, makeMessage(SNV_CHANGE_AUDIO, 0, 0, &p, sizeof p));
}

SNVResult SNVLexiconRequest(SNVInstanceRecord* record, uint32_t slot, const char* name, uint32_t flags) {
    if (slot > 1) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Invalid lexicon slot %u\n", slot);
        return SNV_ERR_REFUSED;
    }
    char file[SNV_LEXICON_NAME_SIZE];
    // The current lexicon is looked up when the request is made, so a message that waits in the
    // queue keeps that name even if the slot changes before it is processed.
    SNVCopyText(file, name && *name ? name : record->shared.les.lexicon[slot]);
    const uint32_t type = slot == 0 ? SNV_CHANGE_LEXICON_SLOT0 : SNV_CHANGE_LEXICON_SLOT1;
    return request(record, makeMessage(type, 0, flags, file, sizeof file));
}

SNVResult SNVInjectRequest(SNVInstanceRecord* record, const char* text) {
    // The bounded search never reads past SNV_INJECT_SIZE characters. With a size of 512, a text
    // of 511 passes and travels as 512 bytes with its terminator, while 512 or more is refused.
    const size_t length = text ? strnlen(text, SNV_INJECT_SIZE) : 0;
    if (!text || length >= SNV_INJECT_SIZE) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Text to inject must have fewer than %d characters\n",
                  static_cast<int>(SNV_INJECT_SIZE));
        return SNV_ERR_ARGUMENT;
    }
    return queue(record, makeMessage(SNV_CHANGE_INJECT, 0, 0, text, length + 1));
}

SNVResult SNVLanguageRequest(SNVInstanceRecord* record, const char* language) {
    if (!language) return SNV_OK;
    // The voice name stays empty and the sample rate 0; only the coding, directory and template of
    // the voice part are filled in.
    SNVLanguagePayload p{};
    SNVCopyText(p.language, language);
    SNVCopyText(p.voice.coding, "l");
    SNVCopyText(p.voice.directory, record->dataPath);
    SNVCopyText(p.voice.descriptorTemplate, record->shared.sig.descriptorTemplate);
    SNVResult result = SNV_OK;
    if (processIfIdle(record, makeMessage(SNV_CHANGE_LANGUAGE, 0, 0, &p, sizeof p), &result)) return result;
    SNVReport(SNV_LOG_ERROR, &record->log, "Language %s not set: the instance is reading\n", language);
    return SNV_WARN_NOT_IDLE;
}

SNVResult SNVRestoreLanguage(SNVInstanceRecord* record) {
    if (!record->voiceLanguage[0]) return SNV_OK;
    char language[SNV_LANGUAGE_NAME_SIZE];
    // The request works from a local copy, so the name stays the same even if the record's field
    // is rewritten while the switch runs.
    SNVCopyText(language, record->voiceLanguage);
    return SNVLanguageRequest(record, language);
}
