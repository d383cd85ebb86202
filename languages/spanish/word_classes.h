// The byte values of the LES word fields that the module's sentence
// procedures read and write: part-of-speech codes, word classes, gender and
// number, boundary and accent classes. Their names are those of the engine's
// text forms.
#pragma once

#include <cstdint>

namespace spanish {

// First class (part of speech).
constexpr uint8_t kPosSost = 21;      // "SOST"
constexpr uint8_t kPosArtPron = 22;   // "ARTPRON"
constexpr uint8_t kPosNonTro = 23;    // "NONTRO": not found by LES
constexpr uint8_t kPosArt = 24;       // "ART"
constexpr uint8_t kPosPrepS = 25;     // "PREPS"
constexpr uint8_t kPosPrepA = 30;     // "PREPA"
constexpr uint8_t kPosCong = 31;      // "CONG"
constexpr uint8_t kPosPron = 32;      // "PRON"
constexpr uint8_t kPosPronCli = 33;   // "PRONCLI"
constexpr uint8_t kPosPronR = 34;     // "PRONR"
constexpr uint8_t kPosNeg = 46;       // "NEG"
constexpr uint8_t kPosPausa = 50;     // "PAUSA"
constexpr uint8_t kPosTrattino = 55;  // "TRATTINO"

// Second class (word class).
constexpr uint8_t kClassInterr = 120;      // "INTERR"
constexpr uint8_t kClassNumM = 122;        // "NUMM"
constexpr uint8_t kClassECong = 130;       // "ECONG"
constexpr uint8_t kClassUnstressed = 143;  // unstressed wherever it stands, like a word ending in an apostrophe
constexpr uint8_t kClassX = 200;           // "X"

// Third class (gender and number).
constexpr uint8_t kGenderIndef = 9;  // "INDEF"
constexpr uint8_t kGenderMaSi = 11;  // "MA/SI"
constexpr uint8_t kGenderMaPl = 12;  // "MA/PL"
constexpr uint8_t kGenderFeSi = 13;  // "FE/SI"
constexpr uint8_t kGenderFePl = 14;  // "FE/PL"
constexpr uint8_t kGenderXSin = 15;  // "XSIN"
constexpr uint8_t kGenderXPlu = 16;  // "XPLU"

// Boundary classes.
constexpr uint8_t kBoundaryCl0 = 0;   // "CL0"
constexpr uint8_t kBoundaryCli = 1;   // "CLI"
constexpr uint8_t kBoundaryLia = 2;   // "LIA"
constexpr uint8_t kBoundaryGcl = 3;   // "GCL"
constexpr uint8_t kBoundaryPa0 = 6;   // "PA0"
constexpr uint8_t kBoundaryPab = 7;   // "PAB"
constexpr uint8_t kBoundaryPau = 8;   // "PAU"
constexpr uint8_t kBoundarySos = 10;  // "SOS"
constexpr uint8_t kBoundaryCnt = 11;  // "CNT"
constexpr uint8_t kBoundaryNe0 = 12;  // "NE0"
constexpr uint8_t kBoundaryNeb = 13;  // "NEB"
constexpr uint8_t kBoundaryNeu = 14;  // "NEU"
constexpr uint8_t kBoundaryDic = 15;  // "DIC"
constexpr uint8_t kBoundaryDde = 16;  // "DDE"
constexpr uint8_t kBoundaryIyn = 17;  // "IYN"
constexpr uint8_t kBoundaryIwh = 18;  // "IWH"
constexpr uint8_t kBoundaryEsc = 19;  // "ESC"
constexpr uint8_t kBoundaryAbo = 20;  // "ABO"
constexpr uint8_t kBoundaryUnset = 21;
constexpr uint8_t kBoundarySkp = 22;  // "SKP"
constexpr uint8_t kBoundaryFin = 23;  // "FIN": the sentence's end record

// Accent classes.
constexpr uint8_t kAccentAcc = 0;  // "ACC": stressed
constexpr uint8_t kAccentDea = 3;  // "DEA": unstressed
constexpr uint8_t kAccentUnset = 12;
constexpr uint8_t kAccentSkp = 13;  // "SKP": not spoken
constexpr uint8_t kAccentFin = 14;  // "FIN": the sentence's end record

}  // namespace spanish
