// The small vocabularies that travel as bytes inside the engine and as names
// or letters in every text form: prosodic labels, part-of-speech and
// word-class names, accent and boundary classes.
#pragma once

#include <cstdint>

// A phoneme's prosodic label; each has a letter in the text forms.
enum FonProsodicLabel : uint8_t {
    FON_LABEL_P,
    FON_LABEL_S,
    FON_LABEL_U,
    FON_LABEL_C,
    FON_LABEL_W,
    FON_LABEL_F,
    FON_LABEL_Y,
    FON_LABEL_X,
    FON_LABEL_M,
    FON_LABEL_N,
    FON_LABEL_V,
    FON_LABEL_Z,
    FON_LABEL_A,
    FON_LABEL_B,
    FON_LABEL_E,
    FON_LABEL_NONE,
};

// The three have one shape, so that a text form can take any of them as its
// label converter.
int SNVLabelCode(int letter);  // FON_LABEL_NONE for any other letter
int SNVLabelLetter(int code);  // '?' for any other code
int SNVLabelIdentity(int value);

// The codes the stages write and test themselves; the name tables hold them all.
enum SNVPosCode : uint8_t {
    SNV_POS_INDEF = 9,
    SNV_POS_XSIN = 15,
    SNV_POS_XPLU = 16,
    SNV_POS_SOST = 21,
    SNV_POS_ARTPRON = 22,
    SNV_POS_NONTRO = 23,
    SNV_POS_ART = 24,
    SNV_POS_PREPS = 25,
    SNV_POS_PREPA = 30,
    SNV_POS_CONG = 31,
    SNV_POS_PRON = 32,
    SNV_POS_PRONCLI = 33,
    SNV_POS_PRONR = 34,
    SNV_POS_AGG = 41,
    SNV_POS_NEG = 46,
    SNV_POS_PAUSA = 50,
    SNV_POS_TRATTINO = 55,
};
enum SNVWordClassCode : uint8_t {
    SNV_CLASS_INTERR = 120,
    SNV_CLASS_NUMU = 121,
    SNV_CLASS_NUMM = 122,
    SNV_CLASS_NUMP = 123,
    SNV_CLASS_FORTE = 124,
    SNV_CLASS_DEBOLE = 125,
    SNV_CLASS_SIGLAM = 131,
    SNV_CLASS_SIGLAU = 132,
    SNV_CLASS_WEAK_ENDING = 143,  // makes the accent weak next to a weak boundary
    SNV_CLASS_X = 200,
};
enum SNVAccentClass : uint8_t {
    SNV_ACCENT_ACC = 0,
    SNV_ACCENT_ACV = 1,
    SNV_ACCENT_ACD = 2,
    SNV_ACCENT_DEA = 3,
    SNV_ACCENT_SKP = 13,
    SNV_ACCENT_FIN = 14,
    SNV_ACCENT_UNSET = 12,
    SNV_ACCENT_NO_TEXT = 20,
};
enum SNVBoundaryClass : uint8_t {
    SNV_BOUNDARY_CL0 = 0,
    SNV_BOUNDARY_CLI = 1,
    SNV_BOUNDARY_LIA = 2,
    SNV_BOUNDARY_GCL = 3,
    SNV_BOUNDARY_CMP = 4,
    SNV_BOUNDARY_SEP = 5,
    SNV_BOUNDARY_PA0 = 6,
    SNV_BOUNDARY_PAB = 7,
    SNV_BOUNDARY_PAU = 8,
    SNV_BOUNDARY_SOS = 10,
    SNV_BOUNDARY_CNT = 11,
    SNV_BOUNDARY_NE0 = 12,
    SNV_BOUNDARY_NEB = 13,
    SNV_BOUNDARY_NEU = 14,
    SNV_BOUNDARY_DIC = 15,
    SNV_BOUNDARY_DDE = 16,
    SNV_BOUNDARY_IYN = 17,
    SNV_BOUNDARY_IWH = 18,
    SNV_BOUNDARY_ESC = 19,
    SNV_BOUNDARY_ABO = 20,
    SNV_BOUNDARY_UNSET = 21,
    SNV_BOUNDARY_SKP = 22,
    SNV_BOUNDARY_FIN = 23,
};

// Names compare exactly (case-sensitive).
constexpr uint8_t SNV_POS_UNKNOWN = 255;
constexpr uint8_t SNV_ACCENT_UNKNOWN = 14;  // the code of FIN
constexpr uint8_t SNV_BOUNDARY_UNKNOWN = 24;

// Part of speech: the first word-class byte.
const char* SNVPosName(uint8_t code);  // "?" for an unknown code
uint8_t SNVPosCode(const char* name);  // SNV_POS_UNKNOWN for an unknown name
// Word classes from 120 up.
const char* SNVWordClassName(uint8_t code);  // "?" for an unknown code

const char* SNVAccentName(uint8_t code);    // "" for an unknown code
uint8_t SNVAccentCode(const char* name);    // SNV_ACCENT_UNKNOWN for an unknown name
const char* SNVBoundaryName(uint8_t code);  // "" for an unknown code
uint8_t SNVBoundaryCode(const char* name);  // SNV_BOUNDARY_UNKNOWN for an unknown name
