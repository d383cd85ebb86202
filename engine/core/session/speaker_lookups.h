// What a session's catalogue tells of one speaker or voice: its language and
// Windows language identifier, and the description in its descriptor file.
#pragma once
#include <cstdint>
#include "core/session/session.h"

// The speaker's "Language" and "SubLanguage" into buffers of 512 bytes. A
// value the speaker lacks leaves its buffer empty (the language missing
// empties both) and gives SNV_ERR_SPEAKER_VALUE; a null speaker SNV_ERR_ARGUMENT.
SNVResult SNVSpeakerLanguage(SNVSessionRecord* session, const char* speaker, char* language, char* subLanguage);
// The speaker's "WinLangid", 0 when it has none.
int32_t SNVSpeakerWinLangid(SNVSessionRecord* session, const char* speaker);
// The "Description" of a voice or language from its descriptor file in
// DataPath (".vde", else ".lde") into out (512 bytes); empty when the file
// lacks it. When neither file opens, or DataPath is empty, the answer is
// "Unknown description" (copied to out too).
const char* SNVGetDescription(SNVSessionRecord* session, char* out, const char* name);
