// The session keywords: their defaults, the reading of a session's source
// and the answers of the session parameter getter.
#pragma once
#include <cstddef>
#include "core/session/session.h"

// The session defaults (log targets "nul:", level 1, LoadingMode mapped,
// every switch off, LoadLanguageGuesser on), then the keywords of the
// source; then PrerecordedPath defaults to DataPath and LibraryPath to the
// engine library's directory. The source's failure is returned.
SNVResult SNVSessionDefaults(SNVSessionRecord* session, const char* source);
bool SNVSessionKeywordParser(SNVSessionRecord* session, const char* line);

// The value of a keyword as text into out (size bytes, cut and terminated).
// A keyword of the other kind, an unknown one or an empty value answers
// false, with "Key \"%s\" is not a session parameter.\n" in the record's log
// and out empty.
bool SNVGetParameter(SNVSessionRecord* session, const char* keyword, char* out, size_t size);
