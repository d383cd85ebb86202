// Name tables of the label vocabularies and their lookups.
#include "core/text/labels.h"
#include <cstring>
#include <span>

namespace {

// Index = label code.
constexpr char kLabelLetters[] = "PSUCWFYXMNVZABE";

// One row of a name table. Both lookups scan from the top, so rows need no order, and where a code
// or name is repeated the first row wins.
struct NamedCode {
    const char* name;
    uint8_t code;
};

constexpr NamedCode kPosNames[] = {
    {"AUX1", 0},      {"AUX2", 1},      {"AUX3", 2},     {"AUX4", 3},    {"AUX5", 4},     {"INDEF", 9},
    {"MA/SI", 11},    {"MA/PL", 12},    {"FE/SI", 13},   {"FE/PL", 14},  {"XSIN", 15},    {"XPLU", 16},
    {"SOST", 21},     {"ARTPRON", 22},  {"NONTRO", 23},  {"ART", 24},    {"PREPS", 25},   {"PREPA", 30},
    {"CONG", 31},     {"PRON", 32},     {"PRONCLI", 33}, {"PRONR", 34},  {"PRONP", 35},   {"PRONPS", 36},
    {"PRONPC", 40},   {"AGG", 41},      {"VERBO", 42},   {"VERBOA", 43}, {"VERBOE", 44},  {"OMOGRAFO", 45},
    {"NEG", 46},      {"NONVERBO", 47}, {"PAUSA", 50},   {"AVV", 51},    {"CLITICO", 54}, {"TRATTINO", 55},
    {"PREFISSO", 56}, {"SUFFISSO", 57},
};

// SNV_CLASS_WEAK_ENDING (143) has no row, so its name reads "?".
constexpr NamedCode kWordClassNames[] = {
    {"INTERR", 120},   {"NUMU", 121},     {"NUMM", 122},     {"NUMP", 123},       {"FORTE", 124},
    {"DEBOLE", 125},   {"PAUFIS", 127},   {"ECONG", 130},    {"SIGLAM", 131},     {"SIGLAU", 132},
    {"IMPER", 135},    {"PARTPASS", 136}, {"PP_IMPER", 137}, {"INDPRES1PL", 138}, {"GERUNDIO", 139},
    {"INFTRONC", 140}, {"INFINITO", 141}, {"PARTPRES", 142}, {"RADNONVAL", 199},  {"X", 200},
};

// Codes 12 (unset) and 20 (no text) have no row and read as "".
constexpr NamedCode kAccentNames[] = {
    {"ACC", 0},  {"ACV", 1}, {"ACD", 2}, {"DEA", 3}, {"FDE", 8}, {"FNP", 9},  {"PRE", 10},
    {"SUF", 11}, {"ENF", 4}, {"PWH", 5}, {"FOC", 6}, {"FAL", 7}, {"SKP", 13}, {"FIN", 14},
};

// Code 21, the unset class, is left out and reads as "".
constexpr NamedCode kBoundaryNames[] = {
    {"CL0", 0},  {"CLI", 1},  {"LIA", 2},  {"GCL", 3},  {"CMP", 4},  {"SEP", 5},  {"PA0", 6},  {"PAB", 7},
    {"PAU", 8},  {"SWH", 9},  {"SOS", 10}, {"CNT", 11}, {"NE0", 12}, {"NEB", 13}, {"NEU", 14}, {"DIC", 15},
    {"DDE", 16}, {"IYN", 17}, {"IWH", 18}, {"ESC", 19}, {"ABO", 20}, {"SKP", 22}, {"FIN", 23},
};

// Returns either a literal from the table or the caller's own fallback, so nothing has to be
// freed.
const char* nameOf(std::span<const NamedCode> table, uint8_t code, const char* unknown) {
    for (const NamedCode& entry : table) {
        if (entry.code == code) return entry.name;
    }
    return unknown;
}

uint8_t codeOf(std::span<const NamedCode> table, const char* name, uint8_t unknown) {
    // strcmp can't take null, so a missing name counts as an unknown one.
    if (!name) return unknown;
    for (const NamedCode& entry : table) {
        if (std::strcmp(entry.name, name) == 0) return entry.code;
    }
    return unknown;
}

}  // namespace

// The position in kLabelLetters is the code: 'C' stands at index 3, which is FON_LABEL_C. The
// string and the enum must therefore keep the same order and length.
int SNVLabelCode(int letter) {
    // strchr would also find the terminator for letter 0.
    const char* found = letter ? std::strchr(kLabelLetters, letter) : nullptr;
    return found ? static_cast<int>(found - kLabelLetters) : FON_LABEL_NONE;
}

// The upper bound excludes FON_LABEL_NONE (15), whose index would hit the string's terminator.
int SNVLabelLetter(int code) { return code >= 0 && code < FON_LABEL_NONE ? kLabelLetters[code] : '?'; }

// Passes the number through unchanged, for a text form that carries labels as codes instead of
// letters.
int SNVLabelIdentity(int value) { return value; }

const char* SNVPosName(uint8_t code) { return nameOf(kPosNames, code, "?"); }
// The fallback 255 has no row, so it survives a round trip: 255 gives "?", and "?" gives 255
// again.
uint8_t SNVPosCode(const char* name) { return codeOf(kPosNames, name, SNV_POS_UNKNOWN); }
const char* SNVWordClassName(uint8_t code) { return nameOf(kWordClassNames, code, "?"); }
const char* SNVAccentName(uint8_t code) { return nameOf(kAccentNames, code, ""); }
// A misspelt or null name comes back as 14, the same as "FIN", so the result alone can't reveal an
// unknown name.
uint8_t SNVAccentCode(const char* name) { return codeOf(kAccentNames, name, SNV_ACCENT_UNKNOWN); }
const char* SNVBoundaryName(uint8_t code) { return nameOf(kBoundaryNames, code, ""); }
// Unlike the accent fallback, 24 belongs to no row and can be told apart from every listed class.
uint8_t SNVBoundaryCode(const char* name) { return codeOf(kBoundaryNames, name, SNV_BOUNDARY_UNKNOWN); }
