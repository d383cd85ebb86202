// The instance keywords: their defaults, the reading of an instance's source
// and the answers of the instance parameter getter.
#pragma once
#include <cstddef>
#include "core/record/instance.h"

// The instance defaults: the log targets and level, URL settings, ACU
// settings and prosody-scale choice of the engine record's session (of a
// session's defaults when it has none), and the record's own defaults. The
// URL plug-in's binding fields are left as they are.
void SNVApplyInstanceDefaults(SNVInstanceRecord* engine);
// The defaults above, then the instance keywords of the source.
SNVResult SNVInstanceDefaults(SNVInstanceRecord* engine, const char* source);
// True when the line set a keyword; a value a keyword refuses (a
// SpellingLevel of no known letter) sets nothing.
bool SNVInstanceKeywordParser(SNVInstanceRecord* engine, const char* line);

// As the session's getter, with "an instance parameter" in the message.
bool SNVGetParameter(SNVInstanceRecord* engine, const char* keyword, char* out, size_t size);
