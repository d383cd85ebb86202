// The voices a session's instances share: each held open in a quiet engine
// record of its own, at most 100 a session, found by identifier or voice key.
#pragma once
#include <cstdint>
#include "core/record/instance.h"
#include "core/session/session.h"

// Opens the voice in a quiet engine record reporting to the callback and
// keeps it under the identifier. SNV_ERR_ARGUMENT for an empty identifier or voice
// name; SNV_ERR_PRELOAD_REFUSED when 100 voices are held or the identifier (case
// ignored) is taken.
SNVResult SNVPreloadVoices(const char* identifier, SNVSessionRecord* session, const char* voice, uint32_t sampleRate,
                           const char* coding, const char* directory, const char* descriptorTemplate,
                           ttsEventCallbackType callback, intptr_t user);
// Opens in the record the preloaded voice whose identifier, or voice key at
// the record's current rate and coding, is the name (directory dropped, case
// ignored); a name beginning with "*" opens no voice. SNV_ERR_UNKNOWN_VOICE,
// reported unless quiet, when none is.
SNVResult SNVActivateVoice(SNVInstanceRecord* record, const char* name, uint8_t quiet);
// Closes the voice's record and forgets it; later entries keep their order.
SNVResult SNVRemovePreloadedVoice(const char* identifier, SNVSessionRecord* session);
// Preloaded voices report to the instance that first opened them; an
// instance that goes away while others still share them calls this, so that
// they report to nobody rather than to freed memory.
void SNVForgetPreloadedCallbacks(SNVSessionRecord* session, intptr_t user);
