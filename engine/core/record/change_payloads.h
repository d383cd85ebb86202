// What change messages carry: their types, the flags of the lexicon
// messages and the payloads of the voice, language and audio messages. The
// voice switch reads these payloads without the message queue.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The lexicon messages carry the flags of the lexicon switch
// (SNV_LEXICON_LOAD, SNV_LEXICON_RELEASE, core/stage/stage.h).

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

// Copies text into a fixed field of a payload or record, cut to fit; null is
// empty.
template <size_t N>
void SNVCopyText(char (&field)[N], const char* text) {
    const size_t length = text ? strnlen(text, N - 1) : 0;
    if (length) std::memcpy(field, text, length);
    field[length] = 0;
}
