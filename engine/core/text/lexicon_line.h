// The line syntax of lexicon files: a quoted left side, "=", a quoted right
// side. Pronunciation lexicons read the plain entries, regular-expression
// lexicons the entries whose left side begins with "\r".
#pragma once

#include <string>
#include "snv/langtables.h"

// Parses line up to its first line feed. Answers true when the line is
// usable or counts as empty; empty lines, comments (";") and entries meant
// for the other kind of reader give empty sides. In expression mode only
// "\r" entries are read (without the "\r", and with \t \r \n in the left
// side turned into their control characters); otherwise the left side is
// folded to lower case through foldTable (when given) unless it begins with
// "\x". A right side beginning with "\SAMPA=" may hold double quotes; it ends
// at a double quote followed by a blank, a control character or the line's
// end. Answers false for a malformed line, with the reason in *message when
// message is given (some malformed lines have none), and empty sides.
bool SNVParseLexiconLine(const char* line, std::string* left, std::string* right, std::string* message,
                         bool expressionMode, const SNVGraphemeRow* foldTable);
