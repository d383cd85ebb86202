// The small vocabularies that travel as bytes inside the engine and as names
// or letters in every text form: prosodic labels, part-of-speech and
// word-class names, accent and boundary classes.
#pragma once

#include <cstdint>


// A phoneme's prosodic label; each has a letter in the text forms.
enum FonProsodicLabel : uint8_t {
    FON_LABEL_P, FON_LABEL_S, FON_LABEL_U, FON_LABEL_C, FON_LABEL_W,
    FON_LABEL_F, FON_LABEL_Y, FON_LABEL_X, FON_LABEL_M, FON_LABEL_N,
    FON_LABEL_V, FON_LABEL_Z, FON_LABEL_A, FON_LABEL_B, FON_LABEL_E,
    FON_LABEL_NONE,
};

// The three have one shape, so that a text form can take any of them as its
// label converter.
int SNVLabelCode(int letter);   // FON_LABEL_NONE for any other letter
int SNVLabelLetter(int code);   // '?' for any other code
int SNVLabelIdentity(int value);

// Names compare exactly (case-sensitive).
constexpr uint8_t SNV_POS_UNKNOWN = 255;
constexpr uint8_t SNV_ACCENT_UNKNOWN = 14;    // the code of FIN
constexpr uint8_t SNV_BOUNDARY_UNKNOWN = 24;

// Part of speech: the first word-class byte.
const char* SNVPosName(uint8_t code);          // "?" for an unknown code
uint8_t SNVPosCode(const char* name);          // SNV_POS_UNKNOWN for an unknown name
// Word classes from 120 up.
const char* SNVWordClassName(uint8_t code);    // "?" for an unknown code

const char* SNVAccentName(uint8_t code);       // "" for an unknown code
uint8_t SNVAccentCode(const char* name);       // SNV_ACCENT_UNKNOWN for an unknown name
const char* SNVBoundaryName(uint8_t code);     // "" for an unknown code
uint8_t SNVBoundaryCode(const char* name);     // SNV_BOUNDARY_UNKNOWN for an unknown name
