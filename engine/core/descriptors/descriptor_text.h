// Small text and folder helpers that the descriptor, catalogue and query
// code shares.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Blanks as descriptor and query texts know them: space and the control
// characters 8 to 13.
bool SNVIsQueryBlank(char c);
std::string_view SNVTrimQueryBlanks(std::string_view text);
// The pieces of text between any of the separators, trimmed; empty pieces
// are dropped.
std::vector<std::string> SNVSplitTrimmed(std::string_view text, const char* separators);
// True when one of the ","/";" tokens of list equals text, ignoring case.
bool SNVListHoldsToken(const char* list, std::string_view text);
bool SNVEqualNoCase(std::string_view a, std::string_view b);
// Copies text into out (size bytes), cut and terminated; nothing when out is
// null or size 0.
void SNVCopyCut(char* out, size_t size, const char* text);

// DataPath, joined with the subdirectory when one is given.
std::string SNVDescriptorDirectory(const char* dataPath, const char* subdirectory);
// The directory joined with the name expanded by a template ("%v.vde");
// empty when the name is empty, begins with "*" or the path does not fit.
std::string SNVDescriptorFilePath(const std::string& directory, const char* name, const char* nameTemplate);
// The names of the plain files of a folder whose name ends with extension
// exactly (case counts) and is at most 254 characters long, in name order.
// Empty when the folder cannot be read or its name is empty.
std::vector<std::string> SNVListFolder(const std::string& directory, const char* extension);
