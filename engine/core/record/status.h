// The instance settings ttsSaveStatus keeps and ttsRecallStatus puts back.
#pragma once
#include "core/record/instance.h"

// Keeps the reading parameters, the text-analysis switches, the AutoGuess
// directive, Articulation and Monotonic, CAT's prosody scales and current
// values (as API values), the active voice and the language a tag asked for
// and that is not applied yet, in the record's saved status.
void SNVSaveStatus(SNVInstanceRecord* engine);
// Puts them back: the scales into FON and CAT alike, the values through the
// prosody setters; then opens the saved voice at SIG's current rate and
// coding and, when that succeeds, asks for the saved language, or for the
// voice's own language when none was pending. The result of the voice or
// language request.
SNVResult SNVRecallStatus(SNVInstanceRecord* engine);
