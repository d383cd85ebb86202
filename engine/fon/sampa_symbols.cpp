// The symbols of the SAMPA-style notations and their feature words. Each
// table is its unstressed vowels and consonants, preceded by the stressed
// vowels (the stress mark '"' and an unstressed symbol, whose word gets the
// stressed bit in place of the unstressed one) and followed by the stress
// mark alone (word 0), so that a mark no stressed row covers still reads.
#include <algorithm>
#include <string_view>
#include "fon/sampa.h"

namespace {

// Must be the same two bits that sampa_segments.cpp swaps: FonSampaStressVowel looks the stressed
// word up in these tables, and with other bits it would find no row and leave the vowels
// unstressed.
constexpr uint32_t kUnstressed = 0x10, kStressed = 0x20;

// A text has at most three characters, as text[4] also holds the ending 0. Words may repeat: "6"
// and "6^" share 0x40851, "OI" and "OY" share 0x2321093. That does no harm to the search by word,
// whose callers only ask whether a row exists. "jj" (0x1080104) has no geminate bit, unlike "tt",
// so "j|j" stays two records.
constexpr FonSampaSymbol kSampaPlain[] = {
    {"2", 0x108411},    {"2:", 0x108491},   {"3", 0x20811},     {"6", 0x40851},     {"6^", 0x40851},
    {"6~", 0x40951},    {"9", 0x120411},    {"9:", 0x120491},   {"9y", 0x81320493}, {"9~", 0x120511},
    {"=l", 0x9010804},  {"=n", 0x9010024},  {"=m", 0x9002024},  {"?", 0x1800014},   {"@", 0x10851},
    {"@U", 0x82810893}, {"A", 0x81011},     {"Au", 0x81921093}, {"B", 0x1002404},   {"C", 0x80104},
    {"D", 0x1008104},   {"E", 0x20411},     {"E:", 0x20491},    {"Ei", 0x1220493},  {"E~", 0x20591},
    {"G", 0x1100404},   {"H", 0x81082404},  {"I", 0x4411},      {"I@", 0x8404493},  {"J", 0x1080024},
    {"JJ", 0x5080024},  {"L", 0x1080804},   {"LL", 0x5080804},  {"N", 0x1100024},   {"O", 0x121011},
    {"O:", 0x121091},   {"OI", 0x2321093},  {"OY", 0x2321093},  {"O~", 0x109191},   {"Q", 0x181011},
    {"R", 0x1200044},   {"S", 0x20104},     {"SS", 0x4020104},  {"T", 0x2008104},   {"U", 0x105011},
    {"U@", 0x8505093},  {"V", 0x21011},     {"Y", 0x104411},    {"Z", 0x1020104},   {"a", 0x80811},
    {"a:", 0x80891},    {"aI", 0x2280893},  {"aU", 0x82880893}, {"a~", 0x81111},    {"b", 0x3002014},
    {"bb", 0x7002014},  {"d", 0x3008014},   {"dZ", 0x3021004},  {"dd", 0x7008014},  {"ddZ", 0x7021004},
    {"ddz", 0x7011004}, {"dz", 0x3011004},  {"e", 0x8411},      {"e:", 0x8491},     {"e@", 0x8420493},
    {"eI", 0x2220493},  {"e~", 0x8511},     {"f", 0x2004104},   {"ff", 0x6004104},  {"g", 0x3100014},
    {"gg", 0x7100014},  {"h", 0x800104},    {"i", 0x2411},      {"i:", 0x2491},     {"i~", 0x2511},
    {"j", 0x81080404},  {"jj", 0x1080104},  {"j~", 0x81080504}, {"k", 0x2100014},   {"kk", 0x6100014},
    {"l", 0x1010804},   {"ll", 0x5010804},  {"m", 0x1002024},   {"mm", 0x5002024},  {"n", 0x1010024},
    {"nn", 0x5010024},  {"o", 0x109011},    {"o:", 0x109091},   {"o~", 0x109111},   {"p", 0x2002014},
    {"pf", 0x2005004},  {"pp", 0x6002014},  {"r", 0x1010044},   {"rr", 0x5010044},  {"s", 0x10104},
    {"ss", 0x4010104},  {"t", 0x2008014},   {"tS", 0x2021004},  {"ts", 0x2011004},  {"tt", 0x6008014},
    {"ttS", 0x6021004}, {"tts", 0x6011004}, {"u", 0x103011},    {"u:", 0x103091},   {"u~", 0x103111},
    {"v", 0x3004104},   {"vv", 0x7004104},  {"w", 0x81102404},  {"x", 0x100104},    {"y", 0x102411},
    {"y:", 0x102491},   {"z", 0x1010104},   {"{", 0x40411},
};

// Symbols of at most two characters, since the stress mark takes the first place in the row. The
// vowels "@", "E~" and "O~" are not listed, so their words have no stressed form and they stay
// unstressed after a mark. "6^" is not listed either, but it shares its word with "6" and so takes
// that stressed word.
constexpr std::string_view kSampaStressed[] = {
    "2",  "2:", "3",  "6",  "6~", "9",  "9:", "9y", "9~", "@U", "A", "Au", "E",  "E:", "Ei", "I",
    "I@", "O",  "O:", "OI", "OY", "Q",  "U",  "U@", "V",  "Y",  "a", "a:", "aI", "aU", "a~", "e",
    "e:", "e@", "eI", "e~", "i",  "i:", "i~", "o",  "o:", "o~", "u", "u:", "u~", "y",  "y:", "{",
};

// The same symbols with TELEATLAS's changes: "3:", "4", "A:" and "Tl" added,
// the nasalised symbols it lacks left out, "=m" before "=n", and "L" and
// "jj" of other words.
constexpr FonSampaSymbol kTeleatlasPlain[] = {
    {"2", 0x108411},    {"2:", 0x108491},  {"3:", 0x20891},    {"4", 0x3010014},   {"6", 0x40851},
    {"6^", 0x40851},    {"9", 0x120411},   {"9:", 0x120491},   {"9y", 0x81320493}, {"9~", 0x120511},
    {"=l", 0x9010804},  {"=m", 0x9002024}, {"=n", 0x9010024},  {"?", 0x1800014},   {"@", 0x10851},
    {"@U", 0x82810893}, {"A", 0x81011},    {"A:", 0x81091},    {"Au", 0x81921093}, {"B", 0x1002404},
    {"C", 0x80104},     {"D", 0x1008104},  {"E", 0x20411},     {"E:", 0x20491},    {"Ei", 0x1220493},
    {"G", 0x1100404},   {"H", 0x81082404}, {"I", 0x4411},      {"I@", 0x8404493},  {"J", 0x1080024},
    {"JJ", 0x5080024},  {"L", 0x1080104},  {"LL", 0x5080804},  {"N", 0x1100024},   {"O", 0x121011},
    {"O:", 0x121091},   {"OI", 0x2321093}, {"OY", 0x2321093},  {"Q", 0x181011},    {"R", 0x1200044},
    {"S", 0x20104},     {"SS", 0x4020104}, {"T", 0x2008104},   {"Tl", 0x1010804},  {"U", 0x105011},
    {"U@", 0x8505093},  {"V", 0x21011},    {"Y", 0x104411},    {"Z", 0x1020104},   {"a", 0x80811},
    {"a:", 0x80891},    {"aI", 0x2280893}, {"aU", 0x82880893}, {"a~", 0x81111},    {"b", 0x3002014},
    {"bb", 0x7002014},  {"d", 0x3008014},  {"dZ", 0x3021004},  {"dd", 0x7008014},  {"ddZ", 0x7021004},
    {"ddz", 0x7011004}, {"dz", 0x3011004}, {"e", 0x8411},      {"e:", 0x8491},     {"e@", 0x8420493},
    {"eI", 0x2220493},  {"e~", 0x8511},    {"f", 0x2004104},   {"ff", 0x6004104},  {"g", 0x3100014},
    {"gg", 0x7100014},  {"h", 0x800104},   {"i", 0x2411},      {"i:", 0x2491},     {"j", 0x81080404},
    {"jj", 0x1080014},  {"k", 0x2100014},  {"kk", 0x6100014},  {"l", 0x1010804},   {"ll", 0x5010804},
    {"m", 0x1002024},   {"mm", 0x5002024}, {"n", 0x1010024},   {"nn", 0x5010024},  {"o", 0x109011},
    {"o:", 0x109091},   {"o~", 0x109111},  {"p", 0x2002014},   {"pf", 0x2005004},  {"pp", 0x6002014},
    {"r", 0x1010044},   {"rr", 0x5010044}, {"s", 0x10104},     {"ss", 0x4010104},  {"t", 0x2008014},
    {"tS", 0x2021004},  {"ts", 0x2011004}, {"tt", 0x6008014},  {"ttS", 0x6021004}, {"tts", 0x6011004},
    {"u", 0x103011},    {"u:", 0x103091},  {"v", 0x3004104},   {"vv", 0x7004104},  {"w", 0x81102404},
    {"x", 0x100104},    {"y", 0x102411},   {"y:", 0x102491},   {"z", 0x1010104},   {"{", 0x40411},
};

// "6" is not listed here, so in this notation neither "6" nor "6^" can take the stress: 0x40851
// would become 0x40861, which no row has. The added vowels "3:" and "A:" are listed; "4"
// (0x3010014) is a consonant and needs no stressed row.
constexpr std::string_view kTeleatlasStressed[] = {
    "2",  "2:", "3:", "9",  "9:", "9y", "9~", "@U", "A",  "A:", "Au", "E",  "E:", "Ei", "I",
    "I@", "O",  "O:", "OI", "OY", "Q",  "U",  "U@", "V",  "Y",  "a",  "a:", "aI", "aU", "a~",
    "e",  "e:", "e@", "eI", "e~", "i",  "i:", "o",  "o:", "o~", "u",  "u:", "y",  "y:", "{",
};

// The stressed rows take their words from here rather than repeating them, so changing the word of
// an unstressed row changes its stressed row too.
constexpr uint32_t plainWord(std::span<const FonSampaSymbol> plain, std::string_view symbol) {
    for (const FonSampaSymbol& row : plain)
        if (std::string_view(row.text) == symbol) return row.word;
    throw "no unstressed row for a stressed symbol";  // fails the build, never runs
}

template <size_t N>
constexpr std::array<FonSampaSymbol, N> buildTable(std::span<const std::string_view> stressed,
                                                   std::span<const FonSampaSymbol> plain) {
    // The braces set all of it to zero, and the ending 0 of each stressed text comes from that:
    // the copy below writes only the characters of the symbol.
    std::array<FonSampaSymbol, N> table{};
    size_t n = 0;
    for (std::string_view symbol : stressed) {
        FonSampaSymbol& row = table[n++];
        row.text[0] = '"';
        std::copy(symbol.begin(), symbol.end(), row.text + 1);
        // For "a" (0x80811) clearing 0x10 gives 0x80801 and setting 0x20 gives 0x80821, stored
        // under the text "\"a".
        row.word = (plainWord(plain, symbol) & ~kUnstressed) | kStressed;
    }
    for (const FonSampaSymbol& row : plain) table[n++] = row;
    // Lets the mark be read before a consonant: "\"ta" has no row "\"t", so it reads as the mark,
    // "t" and "a", and FonSampaParseSymbols carries the stress on to the vowel.
    table[n++] = {"\"", 0};
    // N comes from the row counts in sampa.h, which must change together with the lists. They are
    // 48 stressed, 113 plain and the mark for 162 rows, and for TELEATLAS 45, 110 and the mark for
    // 156. With too few rows this throw stops the build; with too many the index runs past the
    // table during constant evaluation, which stops it as well.
    if (n != N) throw "row count";
    return table;
}

}  // namespace

// A constexpr variable would be private to this source file by itself; the extern declarations in
// sampa.h, seen first, make both tables visible to the code that copies them. They are built
// during compilation, so they are ready before any start-up code runs.
constexpr std::array<FonSampaSymbol, fon::kSampaSymbolRows> FonSampaSymbols =
    buildTable<fon::kSampaSymbolRows>(kSampaStressed, kSampaPlain);
constexpr std::array<FonSampaSymbol, fon::kTeleatlasSymbolRows> FonTeleatlasSymbols =
    buildTable<fon::kTeleatlasSymbolRows>(kTeleatlasStressed, kTeleatlasPlain);
