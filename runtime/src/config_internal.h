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
inline bool is_file_name(const char* session) { return session && *session && *session != '['; }

// Parses a section name ("[name]", "[HKEY_...\path]", "[]", "" or null);
// false when it names no valid key.
bool parse_section(const char* session, Section* section);

// Reads a value of the section (empty when absent); SNV_ERR_SOURCE when the
// key cannot be opened.
SNVResult section_get(const Section& section, const char* key, char* value);
SNVResult section_set(const Section& section, const char* key, const char* value);

SNVResult file_get(const char* path, const char* key, char* value);
SNVResult file_set(const char* path, const char* key, const char* value);

// Where the value of a line that defines key begins (steps up to and past
// the equals sign and an opening quote), or null when the line does not
// define key. quoted tells whether the key was in quotes.
const char* value_start(const char* line, const char* key, bool* quoted);

// Copies text into a value buffer of SNV_CONFIG_VALUE_SIZE bytes, cut to
// what fits.
void put_value(char* value, std::string_view text);

}  // namespace snv::config
