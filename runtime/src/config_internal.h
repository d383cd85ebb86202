// Pieces of the configuration store shared by its sources (not exported).
#pragma once
#include <string>
#include <string_view>
#include "plat/registry.h"
#include "snv/config.h"

namespace snv::config {

// A registry section named by a session name.
struct Section {
    plat::reg::Root root = plat::reg::Root::LocalMachine;
    std::string path;
};

// A session name that is a text file rather than a registry section.
inline bool isFileName(const char* session) { return session && *session && *session != '['; }

// Parses a section name ("[name]", "[HKEY_...\path]", "[]", "" or null);
// false when it names no valid key.
bool parseSection(const char* session, Section* section);

// Reads a value of the section (empty when absent); SNV_ERR_SOURCE when the
// key cannot be opened.
SNVResult sectionGet(const Section& section, const char* key, char* value);
SNVResult sectionSet(const Section& section, const char* key, const char* value);

SNVResult fileGet(const char* path, const char* key, char* value);
SNVResult fileSet(const char* path, const char* key, const char* value);

// Where the value of a line that defines key begins (steps up to and past
// the equals sign and an opening quote), or null when the line does not
// define key. quoted tells whether the key was in quotes.
const char* valueStart(const char* line, const char* key, bool* quoted);

// Copies text into a value buffer of SNV_CONFIG_VALUE_SIZE bytes, cut to
// what fits.
void putValue(char* value, std::string_view text);

}  // namespace snv::config
