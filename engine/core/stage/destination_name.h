// The check a destination's name passes before anything loads it: ACU's
// binding and the API's ttsSetAudio make the same one.
#pragma once
#include "snv/log.h"
#include "snv/portable.h"

// A destination is a plug-in named by its name alone and looked up only in
// the library folder: a name holding a path separator, "..", a URL scheme
// (':') or an escape ('%') is refused, reported into log, with
// SNV_ERR_ARGUMENT. Null and empty (no destination) pass.
SNVResult SNVCheckDestinationName(SNVLogContext* log, const char* name);
