// Making a voice or a foreign language current in an engine record: its
// descriptor, its language library and tables, what each stage is told, and
// the voice's lexicons.
#pragma once
#include "core/record/change_payloads.h"
#include "core/record/instance.h"

// The voice of a change message of type 3. A name that is empty or "*"
// opens no voice.
SNVResult SNVSwitchVoice(SNVInstanceRecord* record, const SNVVoicePayload& voice);
// The foreign language of a change message of type 8.
SNVResult SNVSwitchLanguage(SNVInstanceRecord* record, const SNVLanguagePayload& language);
// Releases the lexicons of both slots, then loads the first two lexicons the
// descriptor names ("Lexicon[0]", "Lexicon[1]"; a leading '*' dropped).
SNVResult SNVLoadVoiceLexicons(SNVInstanceRecord* record, const SNVDescriptorType* descriptor);

// The voice SIG speaks: name, rate and coding (the decoder library's coding
// name when one is bound, else the coding letter). Outputs may be null;
// name takes SNV_VOICE_NAME_SIZE bytes, coding SNV_CODING_SIZE.
SNVResult SNVGetVoiceInfo(SNVInstanceRecord* record, char* voice, uint16_t* sampleRate, char* coding);

// Compares two version texts from their first decimal digit on: 1 when a is
// greater, 2 when b is, 0 when equal, -1 when either is null.
int SNVCompareVersions(const char* a, const char* b);
