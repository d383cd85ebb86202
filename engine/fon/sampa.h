// Pronunciations written in the SAMPA-style notations ("SAMPA=" tag values):
// the symbols of each notation with their feature words, the segmentation of
// a transcription into symbols, the records that stress, syllable and word
// marks adjust, and their mapping onto a phoneme table by features.
//
// A conversion uses only its own copy of the symbols and its own buffers, so
// instances convert in parallel without locks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "fon/phoneme_mapping.h"
#include "snv/log.h"

// One symbol of a notation: one to three characters and its FonFeatureMask word.
struct FonSampaSymbol {
    char text[4];
    uint32_t word;
};
// A conversion's own copy of a notation's symbols (the language rule changes a row).
using FonSampaTable = std::vector<FonSampaSymbol>;

// One symbol read: its word and where it stands in its syllable and word.
struct FonSampaRecord {
    uint32_t word;
    uint8_t mark;  // fon::kSampaInSyllable, kSampaSyllableEnd or kSampaWordEnd
};

namespace fon {
inline constexpr size_t kSampaSymbolRows = 162;
inline constexpr size_t kTeleatlasSymbolRows = 156;

// Notation numbers.
inline constexpr int kNotationNavteq = 0, kNotationUcl = 1, kNotationTeleatlas = 2;

inline constexpr uint8_t kSampaInSyllable = 'u', kSampaSyllableEnd = 's', kSampaWordEnd = 'w';

// Buffers of one conversion: a language name and a segment (ending 0
// included), the segmented text, the records and the chosen phonemes (each
// list's ending entry included).
inline constexpr size_t kSampaNameSize = 512;
inline constexpr size_t kSampaSegmentSize = 512;
inline constexpr size_t kSampaSegmentedSize = 1024;
inline constexpr size_t kSampaMaxRecords = 1024;
inline constexpr size_t kSampaMaxChosen = 1024;
}  // namespace fon

extern const std::array<FonSampaSymbol, fon::kSampaSymbolRows> FonSampaSymbols;
extern const std::array<FonSampaSymbol, fon::kTeleatlasSymbolRows> FonTeleatlasSymbols;

// ---- reading a tag value (sampa.cpp) ---------------------------------------------------

// A tag value: an optional notation prefix ("NAVTEQ;", "UCL;", "TELEATLAS;"),
// an optional language name before the first ";", then the transcription.
// Writes the codes of table (the transcribing language's), 0-ended, into
// codes (FON_WORD_CODES of them). 0, or SNV_ERR_NO_MEMORY with nothing
// written.
SNVResult FonParseSampaTag(const TabellaFonemi* table, SNVLogContext* log, const char* value, uint8_t* codes);
// The conversion of one transcription in notation number notation; language
// is the language name ("" for none).
SNVResult FonSampaToPhonemes(const TabellaFonemi* table, SNVLogContext* log, const char* transcription, uint8_t* codes,
                             int notation, const char* language);

// ---- segmentation (sampa_segments.cpp) ----------------------------------------------

// Reads segment (a "#" or "|" may end it) into symbols separated by blanks,
// appended to segmented; a character that leaves the segment unreadable is
// reported into log, naming transcription, and removed, until the rest reads.
// Output that would pass fon::kSampaSegmentedSize is cut after its last
// whole symbol.
void FonSampaSegment(const FonSampaTable& table, const char* transcription, std::string segment, std::string& segmented,
                     SNVLogContext* log);

// One attempt at reading segment from position on: the longest symbol first,
// shorter ones when the rest does not read. Writes the symbols to output;
// consumed counts the characters read; furthest is the furthest position
// where no symbol begins (-1 for none). Positions that failed once in this
// attempt fail again at once (failed: one flag per position of segment).
bool FonSampaLongestMatch(const FonSampaTable& table, std::string_view segment, size_t position, std::string& output,
                          size_t& consumed, long& furthest, std::vector<bool>& failed);

// ---- records (sampa_segments.cpp) -----------------------------------------------------

// The row whose symbol is exactly text (or whose word is word); table.size()
// for none.
size_t FonSampaFindSymbol(const FonSampaTable& table, std::string_view text);
size_t FonSampaFindSymbol(const FonSampaTable& table, uint32_t word);
// The records of a segmented text, ended by a record with word 0.
std::vector<FonSampaRecord> FonSampaParseSymbols(const FonSampaTable& table, std::string_view segmented);
// Stress on record k, a vowel: it stays on the most open vowel of its syllable.
void FonSampaStressVowel(const FonSampaTable& table, std::vector<FonSampaRecord>& records, size_t k);
// 1 when a is the closer vowel, 2 when b is, 0 when they are as close or neither has a height.
int FonCompareHeights(uint32_t a, uint32_t b);
// Joins the new last record (read from token) with the one before into a
// geminate when the table has one; true when the new record was dropped.
// previous is the token of the record before; it becomes token, or the
// joined text when two tokens were joined.
bool FonSampaJoinGeminates(const FonSampaTable& table, std::vector<FonSampaRecord>& records, std::string& previous,
                           const std::string& token);

// ---- mapping (sampa.cpp) --------------------------------------------------------

// The candidate indexes (into set) that stand for the records, 0-ended.
std::vector<uint32_t> FonSampaMapRecords(const FonCandidateList& set, std::span<const FonSampaRecord> records);
// Two consonant phonemes in a row as one geminate (or geminate affricate) of
// set: true when they merged, last then being the merged candidate.
bool FonMergeGeminatePhonemes(const FonCandidateList& set, uint32_t& last, uint32_t first);
