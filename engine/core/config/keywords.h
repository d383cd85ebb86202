// The configuration keywords of sessions and instances: their defaults, the
// reading of a source, and the answers of the parameter getters.
#pragma once
#include <cstddef>
#include <functional>
#include "core/record/instance.h"
#include "core/session/session.h"

// Is handed each line of a source; true when the line set a keyword.
using SNVKeywordParser = std::function<bool(const char* line)>;

// Reads a session source line by line into the parser. No name or an empty
// one: nothing, 0. "[section]": the parser is called once with the name and
// looks each keyword up in the registry section (0xE0060014 when the section
// does not exist). Any other name is a text file (0xE006000F when it cannot
// be opened or is empty). Failures are reported into log.
SNVResult SNVReadSource(const SNVKeywordParser& parser, const char* source, SNVLogContext* log);

// The session defaults (log targets "nul:", level 1, LoadingMode mapped,
// every switch off, LoadLanguageGuesser on), then the keywords of the
// source; then PrerecordedPath defaults to DataPath and LibraryPath to the
// engine library's directory. The source's failure is returned.
SNVResult SNVSessionDefaults(SNVSessionRecord* session, const char* source);
bool SNVSessionKeywordParser(SNVSessionRecord* session, const char* line);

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

// The value of a keyword as text into out (size bytes, cut and terminated).
// A keyword of the other kind, an unknown one or an empty value answers
// false, with "Key \"%s\" is not a session parameter.\n" (or "an instance")
// in the record's log and out empty.
bool SNVGetParameter(SNVSessionRecord* session, const char* keyword, char* out, size_t size);
bool SNVGetParameter(SNVInstanceRecord* engine, const char* keyword, char* out, size_t size);
