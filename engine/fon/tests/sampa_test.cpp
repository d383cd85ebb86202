// Pronunciations in the SAMPA-style notations: the symbol tables, the tag's
// prefixes and language names, the segmentation with its backtracking and
// reports, the records that stress, syllable and word marks adjust, and their
// mapping onto a small table and onto the Spanish castilian one.
#include "fon/sampa.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/stage/language_module.h"
#include "fon/channel.h"
#include "snv/library.h"
#include "snv/textconv.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"

namespace {

FonSampaTable sampaTable() { return {FonSampaSymbols.begin(), FonSampaSymbols.end()}; }
FonSampaTable teleatlasTable() { return {FonTeleatlasSymbols.begin(), FonTeleatlasSymbols.end()}; }

std::vector<std::string> textsOf(std::span<const FonSampaSymbol> table) {
    std::vector<std::string> texts;
    for (const FonSampaSymbol& row : table) texts.push_back(row.text);
    return texts;
}

// A missing text gives table.size(), which the TELEATLAS test uses to check that a row is absent.
size_t indexOf(std::span<const FonSampaSymbol> table, const std::string& text) {
    for (size_t i = 0; i < table.size(); ++i)
        if (text == table[i].text) return i;
    return table.size();
}

// Zero could not stand for a missing row, because the stress mark's own word is 0.
uint32_t wordOf(std::span<const FonSampaSymbol> table, const std::string& text) {
    const size_t i = indexOf(table, text);
    return i < table.size() ? table[i].word : 0xFFFFFFFF;
}

// ---- the tables ---------------------------------------------------------------------------

TEST(SampaSymbols, TheSampaTableIsStressedVowelsThenSymbolsThenTheMark) {
    const std::vector<std::string> texts = textsOf(FonSampaSymbols);
    // Fatal, because the fixed indexes below need the full length: 48 stressed rows, 113 others
    // and the mark at 161.
    ASSERT_EQ(texts.size(), 162u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"\"2", "\"2:", "\"3", "\"6"}));
    EXPECT_EQ(texts[47], "\"{");
    EXPECT_EQ(
        std::vector<std::string>(texts.begin() + 48, texts.begin() + 62),
        (std::vector<std::string>{"2", "2:", "3", "6", "6^", "6~", "9", "9:", "9y", "9~", "=l", "=n", "=m", "?"}));
    EXPECT_EQ(texts[160], "{");
    EXPECT_EQ(texts[161], "\"");
    // Word 0 also ends a record list, so the mark cannot appear as a record of its own.
    EXPECT_EQ(FonSampaSymbols[161].word, 0u);
    // Every stressed row is its unstressed row with 0x20 in place of 0x10.
    for (size_t i = 0; i < 48; ++i) {
        SCOPED_TRACE(texts[i]);
        // Dropping the leading quote gives the unstressed text, so "\"a" is compared with "a".
        const uint32_t plain = wordOf(FonSampaSymbols, texts[i].substr(1));
        // Also catches a missing row, whose 0xFFFFFFFF would give 0x30 here.
        EXPECT_EQ(plain & 0x30, 0x10u);
        // For "a", 0x80811 loses 0x10 and gains 0x20, which makes 0x80821.
        EXPECT_EQ(FonSampaSymbols[i].word, (plain & ~0x10u) | 0x20u);
    }
    const struct {
        const char* text;
        uint32_t word;
    } words[] = {{"?", 0x1800014},  {"H", 0x81082404},    {"w", 0x81102404}, {"j~", 0x81080504}, {"=l", 0x9010804},
                 {"jj", 0x1080104}, {"ddZ", 0x7021004},   {"L", 0x1080804},  {"OY", 0x2321093},  {"6^", 0x40851},
                 {"\"a", 0x80821},  {"\"9y", 0x813204A3}, {"{", 0x40411}};
    for (const auto& w : words) EXPECT_EQ(wordOf(FonSampaSymbols, w.text), w.word) << w.text;
}

TEST(SampaSymbols, TeleatlasDiffersOnlyWhereListed) {
    const std::vector<std::string> sampa = textsOf(FonSampaSymbols), tele = textsOf(FonTeleatlasSymbols);
    // 162 rows less the 12 dropped, plus the 6 added.
    ASSERT_EQ(tele.size(), 156u);
    const std::vector<std::string> dropped = {"\"3", "\"6", "\"6~", "\"i~", "\"u~", "3",
                                              "6~",  "E~",  "O~",   "i~",   "j~",   "u~"};
    const std::vector<std::string> added = {"\"3:", "\"A:", "3:", "4", "A:", "Tl"};
    for (const std::string& d : dropped) EXPECT_EQ(indexOf(FonTeleatlasSymbols, d), tele.size()) << d;
    // Where the added rows stand.
    EXPECT_EQ(indexOf(FonTeleatlasSymbols, "\"3:"), 2u);
    EXPECT_EQ(indexOf(FonTeleatlasSymbols, "\"A:"), indexOf(FonTeleatlasSymbols, "\"A") + 1);
    EXPECT_EQ(indexOf(FonTeleatlasSymbols, "3:"), indexOf(FonTeleatlasSymbols, "2:") + 1);
    EXPECT_EQ(indexOf(FonTeleatlasSymbols, "4"), indexOf(FonTeleatlasSymbols, "3:") + 1);
    EXPECT_EQ(indexOf(FonTeleatlasSymbols, "A:"), indexOf(FonTeleatlasSymbols, "A") + 1);
    EXPECT_EQ(indexOf(FonTeleatlasSymbols, "Tl"), indexOf(FonTeleatlasSymbols, "T") + 1);
    // The SAMPA table has these two the other way round, "=n" before "=m".
    EXPECT_EQ(indexOf(FonTeleatlasSymbols, "=m") + 1, indexOf(FonTeleatlasSymbols, "=n"));
    EXPECT_EQ(wordOf(FonTeleatlasSymbols, "\"A:"), 0x810A1u);
    EXPECT_EQ(wordOf(FonTeleatlasSymbols, "3:"), 0x20891u);
    EXPECT_EQ(wordOf(FonTeleatlasSymbols, "4"), 0x3010014u);
    // "Tl" shares its word with "l", so a search by word cannot tell them apart and finds
    // whichever row is first.
    EXPECT_EQ(wordOf(FonTeleatlasSymbols, "Tl"), wordOf(FonSampaSymbols, "l"));
    // This is the word "jj" has in the SAMPA table, so the same letter maps to a different phoneme
    // under TELEATLAS.
    EXPECT_EQ(wordOf(FonTeleatlasSymbols, "L"), 0x1080104u);
    EXPECT_EQ(wordOf(FonTeleatlasSymbols, "jj"), 0x1080014u);
    EXPECT_EQ(wordOf(FonTeleatlasSymbols, "LL"), 0x5080804u);
    // Apart from these, the same rows in the same order with the same words.
    std::vector<std::string> rest, sampaRest;
    for (const std::string& t : tele)
        if (std::find(added.begin(), added.end(), t) == added.end()) rest.push_back(t);
    for (const std::string& t : sampa)
        if (std::find(dropped.begin(), dropped.end(), t) == dropped.end()) sampaRest.push_back(t);
    // Exchanges the one pair whose order differs, so that the lists can be compared whole. Both
    // texts must be present, as the results of the searches are dereferenced.
    std::swap(*std::find(sampaRest.begin(), sampaRest.end(), "=n"),
              *std::find(sampaRest.begin(), sampaRest.end(), "=m"));
    EXPECT_EQ(rest, sampaRest);
    // "L" and "jj" are left out because their words differ between the tables; their TELEATLAS
    // values are checked above.
    for (const std::string& t : rest)
        if (t != "L" && t != "jj") {
            EXPECT_EQ(wordOf(FonTeleatlasSymbols, t), wordOf(FonSampaSymbols, t)) << t;
        }
}

// ---- segmentation ---------------------------------------------------------------------------

struct SegmentCase {
    const char* segment;
    // A blank follows each symbol, the last one included, and this is the form
    // FonSampaParseSymbols reads.
    const char* segmented;
    std::vector<std::string> unknown;  // the characters reported, in order
};

TEST(SampaSegments, LongestSymbolsFirstShorterOnesWhereTheRestWouldNotRead) {
    // In "9y:" the longest match "9y" would leave ":", which is no symbol, so the reading goes
    // back to "9" and takes "y:". Characters that no reading can use are reported one by one and
    // left out, and so is a blank in the input, although the output separates its symbols with
    // blanks.
    const SegmentCase cases[] = {
        {"ttsa", "tts a ", {}},
        {"9y:", "9 y: ", {}},  // "9y" leaves ":" alone
        {"ttS|", "ttS | ", {}},
        {"\"a:#", "\"a: # ", {}},
        {"\"@", "\" @ ", {}},  // no stressed "@": the mark stands
                               // alone
        {"", "", {}},
        {"a t", "a t ", {" "}},
        {"a.t%", "a t ", {".", "%"}},
        {"=l%", "=l ", {"%"}},
        {"Au~", "A u~ ", {}},
        {"Q~~a", "Q a ", {"~", "~"}},
    };
    const FonSampaTable table = sampaTable();
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.segment);
        // A new capture for each case, so that messages of earlier cases do not count.
        testsupport::LogCapture log;
        std::string segmented;
        // The reports quote "whole", not the segment: the second argument is just the text named
        // in messages.
        FonSampaSegment(table, "whole", c.segment, segmented, &log.ctx);
        EXPECT_EQ(segmented, c.segmented);
        std::vector<std::string> expected;
        for (const std::string& u : c.unknown)
            expected.push_back("Unknown phoneme ( " + u + " ) in Sampa string \"whole\"\n");
        EXPECT_EQ(log.messages, expected);
    }
}

// A long run that fails only at its end is read at once, with one report.
TEST(SampaSegments, ALongRunFailingAtItsEndIsReadWithOneReport) {
    testsupport::LogCapture log;
    // A run of 500 can be split into "t" and "tt" in a Fibonacci number of ways, so trying them
    // all before giving up on "%" would never finish.
    const std::string run = std::string(500, 't') + "%";
    uint8_t codes[FON_WORD_CODES];
    // The only phoneme with features is the geminate, so each "tt" read becomes code 4.
    constexpr FonPhonemeInfoType rows[] = {
        {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},  {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
        {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}}, {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}},
        {"tt", 4, 0, {}, 0x6008014, 0, {}},
    };
    const TabellaFonemi table = {rows, std::size(rows)};
    ASSERT_EQ(FonParseSampaTag(&table, &log.ctx, run.c_str(), codes), SNV_OK);
    ASSERT_EQ(log.messages.size(), 1u);  // the log cuts it at its longest message
    EXPECT_TRUE(log.messages[0].starts_with("Unknown phoneme ( % ) in Sampa string \"ttttt")) << log.messages[0];
    // 500 letters make 250 geminates, which are not merged any further. That is below the 255 a
    // word can hold, so no second report comes from the length.
    EXPECT_EQ(std::count(codes, codes + 250, 4), 250);
    EXPECT_EQ(codes[250], FON_CODE_END);
}

// The segmented text keeps whole symbols within its 1024 bytes.
TEST(SampaSegments, TheSegmentedTextIsCutAfterItsLastWholeSymbol) {
    const FonSampaTable table = sampaTable();
    // The function appends to what the string already holds, so this filler sets how much room is
    // left.
    std::string segmented(1019, 'x');
    // 1019 and "tt " make 1022 characters; "a " would make 1024 and leave no byte for a
    // terminator. The null log context is accepted.
    FonSampaSegment(table, "", "tta", segmented, nullptr);  // "tt a " leaves "a " out
    EXPECT_EQ(segmented, std::string(1019, 'x') + "tt ");
    // Continues from the 1022 characters left by the call before; "tts " would need 1026.
    FonSampaSegment(table, "", "ttsa", segmented, nullptr);  // not even "tts " fits
    EXPECT_EQ(segmented.size(), 1022u);
}

// ---- records --------------------------------------------------------------------------------

// The records as "symbol/mark", each word named by the first row that has it.
std::string recordsText(const FonSampaTable& table, const std::vector<FonSampaRecord>& records) {
    std::string text;
    for (const FonSampaRecord& r : records) {
        if (!text.empty()) text += ' ';
        // A zero word is the ending record, whose mark is not printed.
        if (r.word == 0) {
            text += "end";
            continue;
        }
        // Records hold feature words, not texts, so the symbol has to be looked up again.
        const size_t row = FonSampaFindSymbol(table, r.word);
        text += (row < table.size() ? std::string(table[row].text) : "?") + "/" + static_cast<char>(r.mark);
    }
    return text;
}

TEST(SampaRecords, StressSyllablesWordsAndGeminates) {
    // The mark is 's' at a syllable end, 'w' at a word end and 'u' elsewhere. In "a # | " the
    // later syllable end does not replace the word end, and boundaries before the first symbol
    // leave no record. Stress goes to one vowel of the syllable: "a" gets it from "i" in either
    // order, so position does not decide.
    const struct {
        const char* segmented;
        const char* records;
    } cases[] = {
        {"t t ", "tt/u end"},  // twice in a syllable
        {"t | t | ", "tt/s end"},       {"t # t ", "t/w t/u end"},
        {"t | tS ", "ttS/s end"},       {"d | dz ", "ddz/s end"},
        {"t tS ", "t/u tS/u end"},  // joined texts only across a syllable end
        {"tt t ", "tt/u t/u end"},  // a geminate stays as it is
        {"\" i a | ", "i/u \"a/s end"}, {"\" a i | ", "\"a/u i/s end"},
        {"\" @ ", "@/u end"},  // no stressed row
        {"\" a | a ", "\"a/s a/u end"}, {"| # \" 9y ", "\"9y/u end"},
        {"a # | ", "a/w end"},          {"", "end"},
    };
    const FonSampaTable table = sampaTable();
    for (const auto& c : cases)
        EXPECT_EQ(recordsText(table, FonSampaParseSymbols(table, c.segmented)), c.records) << c.segmented;
    const FonSampaTable tele = teleatlasTable();
    // The TELEATLAS table lacks the row "\"6", so the stress is dropped and the symbol stays
    // unstressed, as with "@" above.
    EXPECT_EQ(recordsText(tele, FonSampaParseSymbols(tele, "\" 6^ ")), "6/u end") << "no stressed 6 in TELEATLAS";
}

TEST(SampaRecords, AFullListKeepsItsEndingRecord) {
    // Made by hand, because 3000 characters are more than FonSampaSegment would produce.
    std::string segmented;
    for (int i = 0; i < 1500; ++i) segmented += "a ";
    const std::vector<FonSampaRecord> records = FonSampaParseSymbols(sampaTable(), segmented);
    // The ending record counts towards the limit, so one symbol fewer than kSampaMaxRecords is
    // kept.
    ASSERT_EQ(records.size(), fon::kSampaMaxRecords);
    EXPECT_EQ(records.back().word, 0u);
}

TEST(SampaRecords, HeightsCompareFromTheHighest) {
    // The result names the argument that stands higher, 1 or 2, and is 0 for a tie. 0x2411 is "i"
    // and 0x80811 is "a" in the table below: "i" is higher, so exchanging them turns 1 into 2.
    const struct {
        uint32_t a, b;
        int expected;
    } cases[] = {
        {0x2411, 0x80811, 1}, {0x80811, 0x2411, 2}, {0x8411, 0x8491, 0},
        {0x11, 0x1011, 0},    {0x40000001, 0x1, 1}, {0x109011, 0x20411, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FonCompareHeights(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
}

// ---- mapping ----------------------------------------------------------------------------------

// A table whose phonemes have exactly the words of some symbols.
constexpr FonPhonemeInfoType kToyRows[] = {
    {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},  {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
    {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}}, {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}},
    {"a", 4, 0, {}, 0x80811, 0, {}},       {"`a", 5, 0, {}, 0x80821, 0, {}},
    {"i", 6, 0, {}, 0x2411, 0, {}},        {"`i", 7, 0, {}, 0x2421, 0, {}},
    {"t", 8, 0, {}, 0x2008014, 0, {}},     {"tt", 9, 0, {}, 0x6008014, 0, {}},
    {"tS", 10, 0, {}, 0x2021004, 0, {}},   {"ttS", 11, 0, {}, 0x6021004, 0, {}},
    {"L", 12, 0, {}, 0x1080804, 0, {}},    {"jj", 13, 0, {}, 0x1080104, 0, {}},
    {"G", 14, 0, {}, 0x1100404, 0, {}},    {"x", 15, 0, {}, 0x100104, 0, {}},
    {"s", 16, 0, {}, 0x10104, 0, {}},      {"t_a", 17, 0, {}, 0x2010014, 0, {}},  // alveolar, tS's stop
};
constexpr TabellaFonemi kToy = {kToyRows, std::size(kToyRows)};

std::string namesOf(const TabellaFonemi* table, const uint8_t* codes) {
    std::string names;
    // Code 0 ends the list, so the codes have to be terminated.
    for (const uint8_t* c = codes; *c; ++c)
        names += (names.empty() ? "" : " ") + std::string(SNVPhonemeName(table, *c));
    return names;
}

std::string read(const TabellaFonemi* table, const char* value, testsupport::LogCapture* log = nullptr) {
    uint8_t codes[FON_WORD_CODES];
    // Filling the buffer first means the end code has to come from the parser, even for an empty
    // value.
    std::fill(std::begin(codes), std::end(codes), 0xAA);
    EXPECT_EQ(FonParseSampaTag(table, log ? &log->ctx : nullptr, value, codes), SNV_OK) << value;
    return namesOf(table, codes);
}

TEST(SampaTag, PrefixesAndLanguageNames) {
    // TELEATLAS gives "L" the word 0x1080104, which is the toy table's "jj". Names are compared
    // with case: "dutch" turns "G" into "x", "Dutch" does not. In "\"i$a" the stress reaches "i"
    // when "$" closes the syllable; when "$" is dropped, "i" and "a" share one syllable and "a"
    // takes it.
    const struct {
        const char* value;
        const char* names;
    } cases[] = {
        {"L", "L"},
        {"NAVTEQ;L", "L"},
        {"UCL;L", "L"},
        {"TELEATLAS;L", "jj"},  // a palatal fricative there
        {"teleatlas;L", "L"},   // a language name, not a prefix
        {"dutch;G", "x"},
        {"UCL;dutch;G", "x"},
        {"TELEATLAS;dutch;G", "x"},
        {"Dutch;G", "G"},
        {";dutch;G", "x"},  // the leading ";" is skipped
        {"NAVTEQ;;G", "G"},
        {"name;G;G", "G G"},          // the first ";" ends the name; the second is unknown
        {"TELEATLAS;\"i$a", "`i a"},  // "$" ends the stressed syllable
        {"\"i$a", "i `a"},            // elsewhere "$" is unknown and dropped
        {"TELEATLAS;t$t", "tt"},
        {"t#t", "t t"},
        {"t|tS", "ttS"},
        {"", ""},
        {"|#|", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(read(&kToy, c.value), c.names) << c.value;
}

TEST(SampaMapping, GeminatesMergeWithinAWordOnly) {
    // The candidates stand in table order, so an index into the set is also the phoneme's code.
    FonCandidateList set;
    ASSERT_EQ(FonMapCandidates(&kToy, set), SNV_OK);
    // A geminate's word is the single one with 0x4000000 added: 0x2008014 gives "tt", 0x2021004
    // gives "ttS".
    const uint32_t t = 0x2008014, tAlveolar = 0x2010014, tS = 0x2021004, a = 0x80811;
    // A word end between two equal stops keeps them apart, while a syllable end does not. In the
    // last case the ending record comes first, so the "t" behind it is not read.
    const struct {
        std::vector<FonSampaRecord> records;
        std::vector<std::string> names;
    } cases[] = {
        {{{t, 'u'}, {t, 'u'}, {0, 'u'}}, {"tt"}},
        {{{tAlveolar, 's'}, {tS, 'u'}, {0, 'u'}}, {"ttS"}},  // a stop and its affricate
        {{{t, 's'}, {tS, 'u'}, {0, 'u'}}, {"t", "tS"}},      // a dental stop is not tS's
        {{{t, 'w'}, {t, 'u'}, {0, 'u'}}, {"t", "t"}},
        {{{t, 'u'}, {a, 'u'}, {t, 'u'}, {0, 'u'}}, {"t", "a", "t"}},
        {{{0x1800014, 'u'}, {a, 'u'}, {0, 'u'}}, {"a"}},  // a glottal stop scores too low
        {{{0, 'u'}, {t, 'u'}}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> chosen = FonSampaMapRecords(set, c.records);
        // Fatal, since back() and the loop's last index need at least one element.
        ASSERT_FALSE(chosen.empty());
        EXPECT_EQ(chosen.back(), 0u);
        std::vector<std::string> names;
        // Leaves out the closing 0, which marks the end and is no phoneme.
        for (size_t i = 0; i + 1 < chosen.size(); ++i) names.push_back(set[chosen[i]].name);
        EXPECT_EQ(names, c.names);
    }
    // Not with a special geminate, nor between a vowel and a consonant.
    set[9].word |= FON_FEAT_SPECIAL;
    uint32_t last = 8;
    EXPECT_FALSE(FonMergeGeminatePhonemes(set, last, 8));
    last = 4;
    EXPECT_FALSE(FonMergeGeminatePhonemes(set, last, 8));
    // A refused merge leaves the caller's last phoneme as it was.
    EXPECT_EQ(last, 4u);
}

TEST(SampaMapping, AWordKeepsItsFirst255Phonemes) {
    testsupport::LogCapture log;
    // 300 symbols make 600 segmented characters, well under the 1024 limit, so the limit on
    // phonemes is the one that acts.
    const std::string many(300, 'a');
    // The extra bytes show whether anything is written behind the word's codes.
    uint8_t codes[FON_WORD_CODES + 8];
    std::fill(std::begin(codes), std::end(codes), 0xAA);
    ASSERT_EQ(FonSampaToPhonemes(&kToy, &log.ctx, many.c_str(), codes, fon::kNotationNavteq, ""), SNV_OK);
    EXPECT_EQ(std::count(codes, codes + 255, 4), 255);
    EXPECT_EQ(codes[255], FON_CODE_END);
    // 255 codes and their end take 256 bytes; the next one must still hold the filler.
    EXPECT_EQ(codes[256], 0xAA);
    EXPECT_EQ(log.messages, (std::vector<std::string>{"Sampa string \"" + many +
                                                      "\" gives more than 255 phonemes; the rest is dropped\n"}));
}

// ---- the castilian table ------------------------------------------------------------------------

class SampaCastilian : public testing::Test {
protected:
    // Asks the real Spanish library for its table. A failed ASSERT here skips the test body, so
    // the tests need not check table_ again.
    void SetUp() override {
        SNVLogInit(&log_);
        log_.target[0] = 0;
        std::strcpy(descriptor_.name, "spanish");
        // The pair selects the sublanguage and has to be in place before the library is loaded
        // with this descriptor.
        descriptor_.pairs[descriptor_.count++] = {key_, value_};
        ASSERT_EQ(SNVLoadLibrary(&library_, &log_, "spanish", testsupport::libDir().c_str(), "Spanish", &descriptor_),
                  SNV_OK);
        SNVProcedure get = nullptr;
        ASSERT_EQ(SNVGetProcedure(&library_, SNV_LANG_PHONEME_TABLE, &get), SNV_OK);
        // Procedures are handed out under one general pointer type and must be cast back to their
        // real signature before the call.
        reinterpret_cast<SNVPhonemeTableProcedure>(get)(&table_);
        ASSERT_NE(table_, nullptr);
    }
    // Runs even if SetUp stopped at a failed ASSERT. The table came from the library, so table_ is
    // not to be used after this.
    void TearDown() override { SNVUnloadLibrary(&library_); }

    // Exactly the 11 letters and the terminator; a longer key needs a larger array.
    char key_[12] = "SubLanguage";
    char value_[10] = "castilian";
    SNVDescriptorType descriptor_{};
    SNVLogContext log_{};
    SNVLibrary library_{};
    const TabellaFonemi* table_ = nullptr;
};

TEST_F(SampaCastilian, WordsMapOntoTheSpanishPhonemes) {
    // "|" closes a syllable, so the stress mark reaches the vowel after it: "ka|\"sa" stresses the
    // second "a" only. The "rr" comes out as the single phoneme "r:".
    const struct {
        const char* value;
        const char* names;
    } cases[] = {
        {"\"o|la", "`o l a"},
        {"ka|\"sa", "k a s `a"},
        {"pe|\"rro", "p e r: `o"},
    };
    for (const auto& c : cases) {
        // Captured so that a mismatch prints the parser's own reports beside the value.
        testsupport::LogCapture log;
        EXPECT_EQ(read(table_, c.value, &log), c.names) << c.value << "\n" << log.all();
    }
}

}  // namespace
