// Reading a session source (a text file or a registry section) line by line
// into a keyword parser: what session and instance keywords share.
#pragma once
#include <functional>
#include "snv/log.h"

// Is handed each line of a source; true when the line set a keyword.
using SNVKeywordParser = std::function<bool(const char* line)>;

// Reads a session source line by line into the parser. No name or an empty
// one: nothing, 0. "[section]": the parser is called once with the name and
// looks each keyword up in the registry section (SNV_ERR_REGISTRY when the
// section does not exist). Any other name is a text file (SNV_ERR_SOURCE when
// it cannot be opened or is empty). Failures are reported into log.
SNVResult SNVReadSource(const SNVKeywordParser& parser, const char* source, SNVLogContext* log);
