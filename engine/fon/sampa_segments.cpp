// Reading a SAMPA-style transcription: its segments into symbols (the longest
// first, shorter ones where the rest would not read), and the symbols into
// records whose words the stress, syllable and word marks adjust.
#include <algorithm>
#include "fon/sampa.h"

namespace {

constexpr char kStressMark = '"';
constexpr char kSyllableEnd = '|';
constexpr char kWordEnd = '#';
// These bits have to agree with the words of the symbol tables: "aI" (0x2280893) has the vowel and
// the diphthong bit, "t" (0x2008014) the consonant bit.
constexpr uint32_t kVowel = 0x1, kDiphthong = 0x2, kConsonant = 0x4;
constexpr uint32_t kUnstressed = 0x10, kStressed = 0x20;
// The only difference between "t" (0x2008014) and "tt" (0x6008014), which is why a geminate's word
// can be made from the plain one.
constexpr uint32_t kGeminate = 0x4000000;
// Vowel heights, from the highest, and the last bit the comparison reads.
constexpr uint32_t kHighest = 0x2000, kLastHeightBit = 0x40000000;

bool isMark(char c) { return c == kSyllableEnd || c == kWordEnd; }

// For vowel words only: consonants such as "t" (0x2008014) have bit 0x10 set too, and swapping it
// there would give a word that no row has.
uint32_t stressedForm(uint32_t word) { return (word & ~kUnstressed) | kStressed; }
uint32_t unstressedForm(uint32_t word) { return (word & ~kStressed) | kUnstressed; }

bool isPlainVowel(uint32_t word) { return (word & kVowel) && !(word & kDiphthong); }
bool isPlainConsonant(uint32_t word) { return (word & kConsonant) && !(word & kGeminate); }

// The longest symbol shorter than bound that the text at position begins
// with (the first of equally long ones); null for none.
const FonSampaSymbol* longestSymbol(const FonSampaTable& table, std::string_view rest, size_t bound) {
    const FonSampaSymbol* best = nullptr;
    size_t bestLength = 0;
    for (const FonSampaSymbol& row : table) {
        const std::string_view symbol(row.text);
        if (symbol.empty() || symbol.size() >= bound || symbol.size() <= bestLength) continue;
        if (rest.starts_with(symbol)) best = &row, bestLength = symbol.size();
    }
    return best;
}

// Appends a segment's symbols, cut after the last whole symbol that fits.
void appendWhole(std::string& segmented, const std::string& output) {
    constexpr size_t kLongest = fon::kSampaSegmentedSize - 1;  // the ending 0 aside
    // The min keeps the subtraction from wrapping below zero should segmented already be past the
    // limit.
    const size_t room = kLongest - std::min(segmented.size(), kLongest);
    if (output.size() <= room) {
        segmented += output;
        return;
    }
    if (room == 0) return;
    // A blank follows each symbol, so the last blank within the room marks the end of the last
    // whole one. With room for 4 characters, "t a: " is cut to "t ". The test for no room comes
    // first because room - 1 would wrap.
    const size_t blank = output.rfind(' ', room - 1);
    if (blank != std::string::npos) segmented.append(output, 0, blank + 1);
}

}  // namespace

size_t FonSampaFindSymbol(const FonSampaTable& table, std::string_view text) {
    for (size_t i = 0; i < table.size(); ++i)
        if (text == table[i].text) return i;
    return table.size();
}

size_t FonSampaFindSymbol(const FonSampaTable& table, uint32_t word) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].word == word) return i;
    return table.size();
}

// Works by recursion: one call picks the symbol at position and leaves the rest to the next call.
// Started with position and consumed both 0, consumed equals position at each entry, so furthest
// can be used as an index into segment. On false, output and consumed are as the caller left them;
// only furthest and failed keep what was learnt.
bool FonSampaLongestMatch(const FonSampaTable& table, std::string_view segment, size_t position, std::string& output,
                          size_t& consumed, long& furthest, std::vector<bool>& failed) {
    if (position >= segment.size()) return true;
    if (isMark(segment[position])) {
        output += segment[position];
        output += ' ';
        ++consumed;
        return true;
    }
    // A position that failed in this attempt fails again the same way: it
    // reports no new furthest failure and writes nothing.
    if (failed.size() < segment.size()) failed.resize(segment.size(), false);
    if (failed[position]) return false;
    const size_t outputStart = output.size();
    for (size_t bound = SIZE_MAX;;) {
        const FonSampaSymbol* symbol = longestSymbol(table, segment.substr(position), bound);
        if (!symbol) {
            // Only the first search, without a bound, shows that no symbol at all begins here.
            // Running out of shorter symbols later is no such place and must not move furthest.
            if (bound == SIZE_MAX && (furthest < 0 || furthest < static_cast<long>(consumed)))
                furthest = static_cast<long>(consumed);
            break;
        }
        const size_t length = std::string_view(symbol->text).size();
        output.append(symbol->text).push_back(' ');
        consumed += length;
        // With "Au:" the longest symbol "Au" leaves ":", where no symbol begins. The attempt is
        // undone, the bound becomes 2, and "A" followed by "u:" reads to the end, giving "A u: ".
        if (FonSampaLongestMatch(table, segment, position + length, output, consumed, furthest, failed)) return true;
        consumed -= length;
        output.resize(outputStart);
        if (length == 1) break;
        bound = length;
    }
    failed[position] = true;
    return false;
}

void FonSampaSegment(const FonSampaTable& table, const char* transcription, std::string segment, std::string& segmented,
                     SNVLogContext* log) {
    // At most 511 characters of a segment are read; whatever follows is dropped, a mark at its end
    // included.
    if (segment.size() >= fon::kSampaSegmentSize) segment.resize(fon::kSampaSegmentSize - 1);
    for (;;) {
        std::string output;
        size_t consumed = 0;
        long furthest = -1;
        // Made anew for each attempt, since removing a character shifts the positions behind it
        // and may make failed ones readable.
        std::vector<bool> failed(segment.size(), false);
        if (FonSampaLongestMatch(table, segment, 0, output, consumed, furthest, failed)) {
            appendWhole(segmented, output);
            return;
        }
        const size_t at = furthest < 0 ? 0 : static_cast<size_t>(furthest);
        const char unknown[2] = {segment[at], '\0'};
        SNVReport(SNV_LOG_RESERVED, log, "Unknown phoneme ( %s ) in Sampa string \"%s\"\n", unknown, transcription);
        // Each round shortens the segment by one character and an empty segment reads, so the loop
        // ends. In "b%a" the furthest failure is at 1, "%" is removed and "ba" reads.
        segment.erase(at, 1);
    }
}

// The lowest height bit set in either word decides. For "i" (0x2411) and "a" (0x80811) that is
// 0x2000, set in the first only, so the result is 1; "a" and "A" (0x81011) share 0x80000 and give
// 0.
int FonCompareHeights(uint32_t a, uint32_t b) {
    for (uint32_t bit = kHighest;; bit <<= 1) {
        const bool inA = a & bit, inB = b & bit;
        if (inA || inB) return inA && inB ? 0 : inA ? 1 : 2;
        if (bit == kLastHeightBit) return 0;
    }
}

void FonSampaStressVowel(const FonSampaTable& table, std::vector<FonSampaRecord>& records, size_t k) {
    FonSampaRecord& record = records[k];
    const uint32_t stressed = stressedForm(record.word);
    // A vowel takes the stress only when some row has its stressed word. "@" (0x10851) would
    // become 0x10861, which no row has, so it stays as it is.
    const bool exists = FonSampaFindSymbol(table, stressed) < table.size();
    if (k > 0 && isPlainVowel(records[k - 1].word) && records[k - 1].mark == fon::kSampaInSyllable) {
        FonSampaRecord& before = records[k - 1];
        // In "\"ia" the "i" is stressed first. "a" then finds it closer than itself, so "i" goes
        // back to its unstressed word and "a" becomes 0x80821. In the opposite order the first
        // vowel keeps the stress.
        if (exists && FonCompareHeights(before.word, record.word) == 1) {
            before.word = unstressedForm(before.word);
            record.word = stressed;
        }
        return;
    }
    if (exists) record.word = stressed;
}

bool FonSampaJoinGeminates(const FonSampaTable& table, std::vector<FonSampaRecord>& records, std::string& previous,
                           const std::string& token) {
    // Copied because previous takes the new token at once, whichever way the function returns.
    const std::string earlier = previous;
    previous = token;
    const size_t k = records.size() - 1;
    if (k == 0) return false;
    FonSampaRecord& before = records[k - 1];
    const uint32_t word = records[k].word;
    if (before.mark == fon::kSampaWordEnd || !isPlainConsonant(before.word) || !isPlainConsonant(word)) return false;
    // The same consonant twice, within a syllable or across its end: "t|t" becomes one record with
    // the word of "tt". The record that remains keeps the earlier one's mark.
    if (before.word == word && FonSampaFindSymbol(table, word | kGeminate) < table.size()) {
        before.word |= kGeminate;
        records.pop_back();
        return true;
    }
    // Two different consonants join only across a syllable end, and by their text: "t|ts" finds
    // "tts".
    if (before.mark != fon::kSampaSyllableEnd || earlier.empty() || token.empty()) return false;
    const std::string joined = earlier + token;
    const size_t row = FonSampaFindSymbol(table, std::string_view(joined));
    // A joined text can also be an ordinary symbol. "t|s" finds "ts", which has no geminate bit,
    // so both records stay.
    if (row == table.size() || !(table[row].word & kGeminate)) return false;
    before.word = table[row].word;
    records.pop_back();
    previous = joined;
    return true;
}

std::vector<FonSampaRecord> FonSampaParseSymbols(const FonSampaTable& table, std::string_view segmented) {
    std::vector<FonSampaRecord> records;
    records.reserve(fon::kSampaMaxRecords);
    std::string token, previous;
    bool stress = false;
    const auto endToken = [&] {
        const size_t row = FonSampaFindSymbol(table, std::string_view(token));
        // A token of no row (or of the stress mark's word 0) gives no record;
        // the records stop one short of their limit, for the ending one.
        if (row < table.size() && table[row].word != 0 && records.size() + 1 < fon::kSampaMaxRecords) {
            records.push_back({table[row].word, fon::kSampaInSyllable});
            // Stress lasts beyond the next symbol: consonants pass it by, so in "\"ta" it reaches
            // the "a".
            if (stress && (records.back().word & kVowel)) FonSampaStressVowel(table, records, records.size() - 1);
            FonSampaJoinGeminates(table, records, previous, token);
        }
        token.clear();
    };
    for (const char c : segmented) {
        switch (c) {
            case ' ':
                if (!token.empty()) endToken();
                break;
            case kSyllableEnd:
                stress = false;
                // Only a record still inside its syllable is changed, so a "|" after "#" does not
                // turn a word end into a syllable end.
                if (!records.empty() && records.back().mark == fon::kSampaInSyllable)
                    records.back().mark = fon::kSampaSyllableEnd;
                break;
            case kWordEnd:
                // Set without a test, as a word end overrides the syllable end of "|#".
                if (!records.empty()) records.back().mark = fon::kSampaWordEnd;
                stress = false;
                break;
            case kStressMark: stress = true; break;
            default: token += c; break;
        }
    }
    if (!token.empty()) endToken();
    records.push_back({0, fon::kSampaInSyllable});
    return records;
}
