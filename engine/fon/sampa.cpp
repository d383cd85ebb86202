// A "SAMPA=" tag value into phoneme codes of the transcribing language: the
// notation chosen by its prefix, the language rule, the segmentation into
// symbols, and the symbols' records mapped onto the phoneme table by their
// feature words.
#include "fon/sampa.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "fon/channel.h"

namespace {

// A prefix contains its closing ";", so its length is also the offset at which the rest of the
// value starts.
struct Notation {
    const char* prefix;
    int number;
};
// Compared case-sensitively, each over its whole length.
constexpr Notation kNotations[] = {
    {"NAVTEQ;", fon::kNotationNavteq}, {"UCL;", fon::kNotationUcl}, {"TELEATLAS;", fon::kNotationTeleatlas}};

constexpr char kLanguageEnd = ';';
// TELEATLAS writes a syllable end as "$".
constexpr char kTeleatlasSyllableEnd = '$';
constexpr char kSyllableEnd = '|', kWordEnd = '#';
// With the language name "dutch", "G" is a voiceless velar fricative (the word of "x").
constexpr char kDutch[] = "dutch";
constexpr uint32_t kDutchG = 0x100104;
constexpr uint32_t kGeminate = FON_CONS_GEMINATE;

bool isConsonant(uint32_t word) { return fon::featureClass(word) == fon::kClassConsonant; }
bool isSpecial(uint32_t word) { return (word & FON_FEAT_SPECIAL) != 0; }

// Returns a copy, so the language rule can change the row "G" (0x1100404 in both constant tables)
// for one conversion only. NAVTEQ and UCL share one set of symbols, and a number other than
// TELEATLAS's gets that set too. The name has to be exactly "dutch": "Dutch" changes nothing.
FonSampaTable tableOf(int notation, const char* language) {
    FonSampaTable table = notation == fon::kNotationTeleatlas
                              ? FonSampaTable(FonTeleatlasSymbols.begin(), FonTeleatlasSymbols.end())
                              : FonSampaTable(FonSampaSymbols.begin(), FonSampaSymbols.end());
    if (std::strcmp(language, kDutch) == 0)
        for (FonSampaSymbol& row : table)
            if (std::strcmp(row.text, "G") == 0) row.word = kDutchG;
    return table;
}

// The segments of the transcription ("#" and "|" end theirs), read one by one.
std::string segmentAll(const FonSampaTable& table, const std::string& transcription, SNVLogContext* log) {
    std::string segmented, segment;
    for (const char c : transcription) {
        segment += c;
        // The mark stays at the end of its segment, because the matching stops at it. "t|ta" gives
        // the segments "t|" and "ta".
        if (c != kSyllableEnd && c != kWordEnd) continue;
        FonSampaSegment(table, transcription.c_str(), segment, segmented, log);
        segment.clear();
    }
    // This is what follows the last mark. When nothing does, the empty segment reads at once and
    // adds nothing.
    FonSampaSegment(table, transcription.c_str(), segment, segmented, log);
    return segmented;
}

// The chosen phonemes' codes, 0-ended: the first fon::kMaxWordCodes of
// them, with one report when there were more.
void writeCodes(const FonCandidateList& set, const std::vector<uint32_t>& chosen, uint8_t* codes,
                const char* transcription, SNVLogContext* log) {
    size_t n = 0;
    for (; n < chosen.size() && chosen[n]; ++n) {
        // Tested before the write, so codes needs room for fon::kMaxWordCodes codes and the ending
        // one. Exactly that many phonemes give no report, as the ending 0 of chosen stops the loop
        // first.
        if (n == fon::kMaxWordCodes) {
            SNVReport(SNV_LOG_RESERVED, log, "Sampa string \"%s\" gives more than %u phonemes; the rest is dropped\n",
                      transcription, fon::kMaxWordCodes);
            break;
        }
        codes[n] = set[chosen[n]].code;
    }
    codes[n] = FON_CODE_END;
}

SNVResult noRoom(SNVLogContext* log) {
    SNVReport(SNV_LOG_ERROR, log, "Out of memory for a Sampa string\n");
    return SNV_ERR_NO_MEMORY;
}

}  // namespace

SNVResult FonParseSampaTag(const TabellaFonemi* table, SNVLogContext* log, const char* value, uint8_t* codes) {
    int notation = fon::kNotationNavteq;
    // One leading ";" is skipped, so ";ta" is the transcription "ta" without a language, and
    // ";dutch;ta" still names "dutch".
    const char* rest = value[0] == kLanguageEnd ? value + 1 : value;
    for (const Notation& n : kNotations)
        if (std::strncmp(value, n.prefix, std::strlen(n.prefix)) == 0) {
            notation = n.number;
            rest = value + std::strlen(n.prefix);
            break;
        }
    char language[fon::kSampaNameSize] = "";
    // For "TELEATLAS;dutch;ta" rest is "dutch;ta" here, which gives the language "dutch" and the
    // transcription "ta". For "UCL;ta" no ";" is left, so the language stays empty.
    if (const char* end = std::strchr(rest, kLanguageEnd)) {
        // A name of more than 511 characters is cut, but rest still moves past the whole of it.
        const size_t length = std::min(static_cast<size_t>(end - rest), sizeof language - 1);
        std::memcpy(language, rest, length);
        language[length] = '\0';
        rest = end + 1;
    }
    return FonSampaToPhonemes(table, log, rest, codes, notation, language);
}

SNVResult FonSampaToPhonemes(const TabellaFonemi* table, SNVLogContext* log, const char* transcription, uint8_t* codes,
                             int notation, const char* language) {
    FonCandidateList set;
    if (FonMapCandidates(table, set) != SNV_OK) return noRoom(log);
    try {
        const FonSampaTable symbols = tableOf(notation, language ? language : "");
        std::string text(transcription);
        // Replaced before the segmentation, so that "$" then ends a segment as "|" does. In the
        // other notations no symbol begins with "$", so there it is reported as unknown and
        // removed.
        if (notation == fon::kNotationTeleatlas)
            std::replace(text.begin(), text.end(), kTeleatlasSyllableEnd, kSyllableEnd);
        const std::vector<FonSampaRecord> records = FonSampaParseSymbols(symbols, segmentAll(symbols, text, log));
        // The records and the chosen phonemes are complete before the first code is written, so an
        // allocation that fails while they are built leaves codes untouched.
        writeCodes(set, FonSampaMapRecords(set, records), codes, transcription, log);
    } catch (const std::bad_alloc&) {
        return noRoom(log);
    }
    return SNV_OK;
}

// ---- mapping ------------------------------------------------------------------------------

std::vector<uint32_t> FonSampaMapRecords(const FonCandidateList& set, std::span<const FonSampaRecord> records) {
    std::vector<uint32_t> out;
    out.reserve(fon::kSampaMaxChosen);
    for (size_t r = 0; r < records.size() && records[r].word; ++r) {
        const uint32_t word = records[r].word;
        uint32_t chosen[4];
        const int32_t score = FonFindClosestPhoneme(word, set, chosen);
        // A consonant whose score is not above the floor is left out, while a vowel is taken at
        // whatever score once there is a candidate.
        if (!chosen[0] || ((word & FON_FEAT_CONSONANT) && score <= fon::kConsonantFloor)) continue;
        const uint32_t* c = chosen;
        // Only the first phoneme of a record can merge with the last one in the list. After a
        // merge out.back() already holds the geminate, so c steps over that phoneme. A syllable
        // end between the two does not prevent this, a word end does.
        if (r > 0 && records[r - 1].mark != fon::kSampaWordEnd && !out.empty() &&
            FonMergeGeminatePhonemes(set, out.back(), *c))
            ++c;
        // The list keeps room for its ending 0.
        for (; *c && out.size() + 1 < fon::kSampaMaxChosen; ++c) out.push_back(*c);
    }
    out.push_back(0);
    return out;
}

bool FonMergeGeminatePhonemes(const FonCandidateList& set, uint32_t& last, uint32_t first) {
    if (last >= set.size() || first >= set.size()) return false;
    const uint32_t a = set[last].word, b = set[first].word;
    if (!isConsonant(a) || !isConsonant(b) || ((a | b) & kGeminate)) return false;
    uint32_t merged = 0;
    if (a == b) {
        // Index 0 ends the lists, so the search starts at 1 and a merged of 0 means that nothing
        // was found.
        for (uint32_t i = 1; i < set.size() && !merged; ++i)
            if (set[i].word == (a | kGeminate)) merged = i;
        if (!merged || isSpecial(set[merged].word)) return false;
    } else {
        // A stop followed by its affricate: the geminate affricate.
        const uint32_t wanted = b | kGeminate | FON_FEAT_CONSONANT;
        // All bits of wanted must be present, but the candidate may have others; the first one
        // that is not special wins.
        for (uint32_t i = 1; i < set.size() && !merged; ++i)
            if (!isSpecial(set[i].word) && (set[i].word & wanted) == wanted) merged = i;
        // The pair is accepted only when a scores against this part of b exactly as it does
        // against itself; otherwise the two phonemes stay apart.
        if (!merged || FonScoreAffricatePart(b, a, 1, set) != FonScoreConsonant(a, a, set)) return false;
    }
    // last refers to the list entry in FonSampaMapRecords, so the merge replaces it in place; a
    // false return leaves it as it was.
    last = merged;
    return true;
}
