// The switches that control tags ask for inside the text: TOP notes them as
// it meets the tags; they are applied when the pipeline takes new input.
#pragma once
#include "core/record/instance.h"

// The pending switches of the text, applied at new input in the order
// configuration, voice, language, lexicon; each is cleared after.
void SNVApplyPendingSwitches(SNVInstanceRecord* record);
