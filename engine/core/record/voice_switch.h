// Making a voice or a foreign language current in an engine record: its
// descriptor, its language library and tables, what each stage is told, and
// the voice's lexicons.
#pragma once
#include "core/record/change_messages.h"

// The voice of a change message of type 3. A name that is empty or "*"
// opens no voice.
SNVResult SNVSwitchVoice(SNVInstanceRecord* record, const SNVVoicePayload& voice);
// The foreign language of a change message of type 8.
SNVResult SNVSwitchLanguage(SNVInstanceRecord* record, const SNVLanguagePayload& language);
// Releases the lexicons of both slots, then loads the first two lexicons the
// descriptor names ("Lexicon[0]", "Lexicon[1]"; a leading '*' dropped).
SNVResult SNVLoadVoiceLexicons(SNVInstanceRecord* record, const SNVDescriptorType* descriptor);
