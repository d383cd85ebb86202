/*
 * Translates Spanish phonemes and English phones into shared class names by looking them up in two
 * constant tables, then counts the edits between two sequences. The sequence functions look up one
 * item after the other and drop those without a class, so their results need not be as long as
 * their input. Those results are what countEdits can compare across the languages. Nothing is kept
 * between calls.
 */
#include "phone_classes.h"
#include <algorithm>
#include <iterator>
#include <string_view>

namespace bench {

namespace {

struct ClassOf {
    std::string_view name;
    std::string_view phoneClass;  // one class, or two separated by a blank
};

// The engine's Spanish phonemes of every dialect by what an English
// listener hears in them: approximants with their stops (English has "DH"
// for the one and "V" beside "B" for the other), the palatals "ll" and "y"
// as English "J" and "Y", every nasal but "m" as "N", every "r" as "R".
constexpr ClassOf kSpanish[] = {
    {"`a", "A"},   {"a", "A"},    {"`e", "E"},  {"e", "E"},  {"HEh", "E"}, {"`i", "I"},  {"i", "I"},   {"i~", "I"},
    {"j", "I"},    {"`o", "O"},   {"o", "O"},   {"`u", "U"}, {"u", "U"},   {"u~", "U"},  {"w", "U"},   {"p", "P"},
    {"b", "B"},    {"HB", "B"},   {"BH", "B"},  {"Bh", "B"}, {"HBH", "B"}, {"t", "T"},   {"tt", "T"},  {"d", "D"},
    {"dd", "D"},   {"Hd", "D"},   {"Hdd", "D"}, {"DH", "D"}, {"Dh", "D"},  {"HDH", "D"}, {"Zh", "D"},  {"k", "K"},
    {"g", "G"},    {"HG", "G"},   {"GH", "G"},  {"Gh", "G"}, {"HGH", "G"}, {"f", "F"},   {"Th", "TH"}, {"Th1", "TH"},
    {"Th2", "TH"}, {"Th3", "TH"}, {"s", "S"},   {"z", "S"},  {"x", "H"},   {"h", "H"},   {"Hh", "H"},  {"Ts", "CH"},
    {"T$", "CH"},  {"$", "CH"},   {"J", "J"},   {"Dz", "J"}, {"Dg", "J"},  {"Zg", "J"},  {"Y", "Y"},   {"Gl", "Y"},
    {"GL", "Y"},   {"Gl1", "Y"},  {"Gl2", "Y"}, {"c", "H"},  {"m", "M"},   {"n", "N"},   {"M", "N"},   {"N", "N"},
    {"Gn", "N"},   {"GN", "N"},   {"l", "L"},   {"r", "R"},  {"r:", "R"},  {"hr", "R"},  {"Hr", "R"},  {"RB", "R"},
};

// The CMU phone set of the English recognizer.
constexpr ClassOf kEnglish[] = {
    {"AA", "A"}, {"AE", "A"},  {"AH", "A"}, {"AO", "O"}, {"OW", "O"},   {"EH", "E"},   {"EY", "E"},   {"IH", "I"},
    {"IY", "I"}, {"UH", "U"},  {"UW", "U"}, {"W", "U"},  {"AY", "A I"}, {"AW", "A U"}, {"OY", "O I"}, {"ER", "E R"},
    {"P", "P"},  {"B", "B"},   {"V", "B"},  {"T", "T"},  {"D", "D"},    {"DH", "D"},   {"K", "K"},    {"G", "G"},
    {"F", "F"},  {"TH", "TH"}, {"S", "S"},  {"Z", "S"},  {"HH", "H"},   {"CH", "CH"},  {"SH", "CH"},  {"JH", "J"},
    {"ZH", "J"}, {"Y", "Y"},   {"M", "M"},  {"N", "N"},  {"NG", "N"},   {"L", "L"},    {"R", "R"},
};

// An exact match where case counts: in the Spanish table "m" gives "M" but "M" gives "N". No entry
// has an empty class, so an empty result can only mean an unknown name.
std::string_view classIn(const auto& table, const std::string& name) {
    const auto found =
        std::find_if(std::begin(table), std::end(table), [&](const ClassOf& c) { return c.name == name; });
    return found == std::end(table) ? std::string_view() : found->phoneClass;
}

}  // namespace

std::string spanishPhoneClass(const std::string& phoneme) { return std::string(classIn(kSpanish, phoneme)); }

std::vector<std::string> englishPhoneClasses(const std::string& phone) {
    std::vector<std::string> classes;
    const std::string_view both = classIn(kEnglish, phone);
    // Cuts at the blanks. "AY" has "A I": the first pass takes "A" and moves to 2, the second
    // finds no blank, takes "I" up to the end at 3 and moves to 4, which ends the loop. An unknown
    // phone makes no pass.
    for (size_t at = 0; at < both.size();) {
        const size_t blank = std::min(both.find(' ', at), both.size());
        classes.emplace_back(both.substr(at, blank - at));
        at = blank + 1;
    }
    return classes;
}

std::vector<std::string> spanishClasses(const std::vector<std::string>& phonemes) {
    std::vector<std::string> classes;
    for (const std::string& p : phonemes)
        if (std::string c = spanishPhoneClass(p); !c.empty()) classes.push_back(std::move(c));
    return classes;
}

std::vector<std::string> englishClasses(const std::vector<std::string>& phones) {
    std::vector<std::string> classes;
    // A diphthong adds two entries, so "HH", "AY" becomes "H", "A", "I".
    for (const std::string& p : phones)
        for (std::string& c : englishPhoneClasses(p)) classes.push_back(std::move(c));
    return classes;
}

// The whole class text is compared, so "A" finds "AA" and cannot match "AY" with its "A I". Where
// several phones share a class the table's order decides: "E" gives "EH", not "EY", and moving
// entries changes the answer.
std::string englishPhoneOf(const std::string& phoneClass) {
    const auto found = std::find_if(std::begin(kEnglish), std::end(kEnglish), [&](const ClassOf& c) {
        return !phoneClass.empty() && c.phoneClass == phoneClass;
    });
    return found == std::end(kEnglish) ? "" : std::string(found->name);
}

Edits& Edits::operator+=(const Edits& e) {
    substitutions += e.substitutions, deletions += e.deletions, insertions += e.insertions;
    return *this;
}

Edits countEdits(const std::vector<std::string>& reference, const std::vector<std::string>& hypothesis) {
    // cost[i][j]: the fewest edits from the reference's first i to the
    // hypothesis's first j; then back from the end along one cheapest way.
    const size_t rows = reference.size() + 1, columns = hypothesis.size() + 1;
    std::vector<size_t> cost(rows * columns);
    auto at = [&](size_t i, size_t j) -> size_t& { return cost[i * columns + j]; };
    // Against an empty sequence the only way is to delete all i items or insert all j, so the
    // borders are known and the loops below can start at 1.
    for (size_t i = 0; i < rows; ++i) at(i, 0) = i;
    for (size_t j = 0; j < columns; ++j) at(0, j) = j;
    // Row by row, so that the three neighbours each cell needs (above left, above, left) are
    // already final.
    for (size_t i = 1; i < rows; ++i)
        for (size_t j = 1; j < columns; ++j)
            at(i, j) = std::min({at(i - 1, j - 1) + (reference[i - 1] == hypothesis[j - 1] ? 0 : 1), at(i - 1, j) + 1,
                                 at(i, j - 1) + 1});
    Edits edits;
    // Of equally cheap ways the diagonal is tried first, then a deletion, which settles how ties
    // are split but not the total. Reference "A", "B" against "B", "A" costs 2 and counts as two
    // substitutions, not as a deletion and an insertion.
    for (size_t i = rows - 1, j = columns - 1; i > 0 || j > 0;) {
        if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + (reference[i - 1] == hypothesis[j - 1] ? 0 : 1)) {
            if (reference[i - 1] != hypothesis[j - 1]) ++edits.substitutions;
            --i, --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            ++edits.deletions, --i;
        } else {
            // Here j is above 0: in column 0 each cost is one more than the cost above it, so the
            // deletion branch has taken that case.
            ++edits.insertions, --j;
        }
    }
    return edits;
}

}  // namespace bench
