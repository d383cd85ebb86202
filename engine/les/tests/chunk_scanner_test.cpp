/*
 * Runs the chunk scanner over short texts and compares the kind and text of the chunks it returns
 * with expected lists. The helper scanAll drives it: one position variable goes from call to call,
 * the scanner moves it forward, and FINE ends the loop. The later tests call the scanner directly
 * where the position, the output buffer or the cut flag matters, and then check the small
 * functions beside it that judge addresses, initials, letters and chunk counts. Letters beyond
 * ASCII come from the toy grapheme table, so the expectations hold for that table.
 */
#include "les/chunk_scanner.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include "toy_language.h"

// Kinds print by name in failure messages.
void PrintTo(LesChunkKind kind, std::ostream* os) { *os << LesChunkKindName(kind); }

namespace {

using K = LesChunkKind;
using Chunks = std::vector<std::pair<LesChunkKind, std::string>>;

// Chooses the two flags given to the scanner. SubToken sets the first and leaves tags recognised;
// Untagged clears the second and leaves addresses and initialisms whole. No mode combines
// sub-token scanning with tags off.
enum class Mode { Plain, SubToken, Untagged };

// Every chunk of a text up to FINE.
Chunks scanAll(const std::string& text, Mode mode, int32_t limit = -1) {
    Chunks chunks;
    char out[LES_CHUNK_TEXT_SIZE];
    int32_t position = 0;
    // A negative limit means the whole text, while 0 is a real limit and scans nothing. A shorter
    // limit hides the tail from the scanner although its bytes are still in memory.
    const int32_t length = limit >= 0 ? limit : static_cast<int32_t>(text.size());
    for (;;) {
        // The scanner rewrites out on each call, so the chunk has to be copied into the list
        // before the next one. The position needs no arithmetic here, because the scanner leaves
        // it where the next call must start.
        const LesChunkKind kind = LesNextChunk(text.c_str(), length, out, &position, mode == Mode::SubToken,
                                               mode != Mode::Untagged, toy::graphemes());
        // FINE is not stored, so a text without chunks gives an empty list.
        if (kind == K::FINE) return chunks;
        chunks.emplace_back(kind, out);
        // A chunk takes at least one character, so a text of 3 characters gives at most 3 chunks;
        // a fourth proves that the position stands still. The longer list then fails the
        // comparison.
        if (chunks.size() > text.size()) return chunks;  // no progress: stop rather than hang
    }
}

// Puts a list on one line for a failure message: "Mr." becomes PAROLA 'Mr' PUNTEGGIATURA '.' with
// a blank after each chunk.
std::string describe(const Chunks& chunks) {
    std::string s;
    for (const auto& [kind, text] : chunks) s += std::string(LesChunkKindName(kind)) + " '" + text + "' ";
    return s;
}

// The text is a C string whose length is taken up to its terminator, so a case cannot contain a
// zero byte.
struct ScanCase {
    const char* what;
    const char* text;
    Mode mode;
    // The chunks as the scanner writes them, which is not always how the text spells them: byte
    // 0x96 is expected as "-". White space between chunks leaves no entry.
    Chunks expected;
};

// Cases are grouped by mode, Plain first. Mind the escapes when adding one: a hex escape swallows
// every hex digit after it, so a letter from a to f right behind "\xE9" needs a split literal, and
// each backslash of the text is written twice.
const ScanCase kScanCases[] = {
    {"a dot after a word ends a sentence",
     "Mr. Smith",
     Mode::Plain,
     {{K::PAROLA, "Mr"}, {K::PUNTEGGIATURA, "."}, {K::PAROLA, "Smith"}}},
    {"dotted initials before a blank", "U.S.A. next", Mode::Plain, {{K::SIGLA, "U.S.A."}, {K::PAROLA, "next"}}},
    {"two letters after an initial start a word", "A.Bc", Mode::Plain, {{K::SIGLA, "A."}, {K::PAROLA, "Bc"}}},
    {"abbreviation with letters between dots", "e.g. x", Mode::Plain, {{K::SIGLA, "e.g."}, {K::PAROLA, "x"}}},
    {"punctuation after initials is its own chunk",
     "U.S., then",
     Mode::Plain,
     {{K::SIGLA, "U.S."}, {K::PUNTEGGIATURA, ","}, {K::PAROLA, "then"}}},
    {"a dot between letters makes a word an initialism", "Co.uk", Mode::Plain, {{K::SIGLA, "Co.uk"}}},
    {"punctuation after an abbreviation's dot stands apart",
     "etc., and",
     Mode::Plain,
     {{K::PAROLA, "etc"}, {K::PUNTEGGIATURA, "."}, {K::PUNTEGGIATURA, ","}, {K::PAROLA, "and"}}},
    {"numbers with their separators and signs",
     "3.14 1,000 10:30 12/05/2004 -5 10-15",
     Mode::Plain,
     {{K::NUMERO, "3.14"},
      {K::NUMERO, "1,000"},
      {K::NUMERO, "10:30"},
      {K::NUMERO, "12/05/2004"},
      {K::NUMERO, "-5"},
      {K::NUMERO, "10-15"}}},
    {"a final dot leaves the number",
     "3. Next",
     Mode::Plain,
     {{K::NUMERO, "3"}, {K::PUNTEGGIATURA, "."}, {K::PAROLA, "Next"}}},
    {"letters then digits", "abc123", Mode::Plain, {{K::PAROLA, "abc"}, {K::NUMERO, "123"}}},
    {"a symbol after a number", "50%", Mode::Plain, {{K::NUMERO, "50"}, {K::SPECIALE, "%"}}},
    {"an apostrophe inside a word", "l'uomo", Mode::Plain, {{K::PAROLA, "l'uomo"}}},
    {"an opening apostrophe", "'uomo", Mode::Plain, {{K::PUNTEGGIATURA, "'"}, {K::PAROLA, "uomo"}}},
    {"a hyphen between letters",
     "anti-war",
     Mode::Plain,
     {{K::PAROLA, "anti"}, {K::SPECIALE, "-"}, {K::PAROLA, "war"}}},
    {"pluses after a letter", "B++", Mode::Plain, {{K::PAROLA, "B"}, {K::PUNTEGGIATURA, "++"}}},
    {"other dashes are written as hyphens",
     "a \x96 b x\x97y",
     Mode::Plain,
     {{K::PAROLA, "a"},
      {K::PUNTEGGIATURA, "-"},
      {K::PAROLA, "b"},
      {K::PAROLA, "x"},
      {K::SPECIALE, "-"},
      {K::PAROLA, "y"}}},
    {"the pause sign is punctuation", "fin\xB6", Mode::Plain, {{K::PAROLA, "fin"}, {K::PUNTEGGIATURA, "\xB6"}}},
    {"quotes around a word",
     "\"hi\"",
     Mode::Plain,
     {{K::PUNTEGGIATURA, "\""}, {K::PAROLA, "hi"}, {K::PUNTEGGIATURA, "\""}}},
    {"the second double quote ends its chunk",
     "\"\"\"",
     Mode::Plain,
     {{K::PUNTEGGIATURA, "\"\""}, {K::PUNTEGGIATURA, "\""}}},
    {"brackets and a question mark",
     "(see) why?",
     Mode::Plain,
     {{K::PUNTEGGIATURA, "("},
      {K::PAROLA, "see"},
      {K::PUNTEGGIATURA, ")"},
      {K::PAROLA, "why"},
      {K::PUNTEGGIATURA, "?"}}},
    {"Latin-1 letters", "\xE0 caf\xE9", Mode::Plain, {{K::PAROLA, "\xE0"}, {K::PAROLA, "caf\xE9"}}},
    {"tags follow one another", "\\{k1\\{p200", Mode::Plain, {{K::TAG, "\\{k1"}, {K::TAG, "\\{p200"}}},
    {"a tag takes what follows up to a blank", "\\fa-b.c x", Mode::Plain, {{K::TAG, "\\fa-b.c"}, {K::PAROLA, "x"}}},
    {"a lone backslash is a tag", "a \\", Mode::Plain, {{K::PAROLA, "a"}, {K::TAG, "\\"}}},
    {"two backslashes are special characters",
     "a\\\\b",
     Mode::Plain,
     {{K::PAROLA, "a"}, {K::SPECIALE, "\\\\"}, {K::PAROLA, "b"}}},
    {"an address without its final dot",
     "www.example.com. Next",
     Mode::Plain,
     {{K::INTERNET, "www.example.com"}, {K::PUNTEGGIATURA, "."}, {K::PAROLA, "Next"}}},
    {"an e-mail address",
     "write to jo@ex.org",
     Mode::Plain,
     {{K::PAROLA, "write"}, {K::PAROLA, "to"}, {K::INTERNET, "jo@ex.org"}}},
    // TaggedText off: a backslash starts a tag only before "{".
    {"a backslash without brace is a symbol",
     "\\k1",
     Mode::Untagged,
     {{K::SPECIALE, "\\"}, {K::PAROLA, "k"}, {K::NUMERO, "1"}}},
    {"a backslash with brace still starts a tag", "\\{k1 x", Mode::Untagged, {{K::TAG, "\\{k1"}, {K::PAROLA, "x"}}},
    // Sub-token mode: the inside of initialisms and addresses.
    {"no addresses inside an address",
     "jo@ex.org",
     Mode::SubToken,
     {{K::PAROLA, "jo"}, {K::SPECIALE, "@"}, {K::PAROLA, "ex"}, {K::SPECIALE, "."}, {K::PAROLA, "org"}}},
    {"a hyphen is a special character",
     "ab-c",
     Mode::SubToken,
     {{K::PAROLA, "ab"}, {K::SPECIALE, "-"}, {K::PAROLA, "c"}}},
    {"a tag keeps what would be special characters",
     "x\\fa-b.c",
     Mode::SubToken,
     {{K::PAROLA, "x"}, {K::TAG, "\\fa-b.c"}}},
};

// The check does not stop at a mismatch, so one run lists all the cases that a change in the
// scanner breaks.
TEST(ChunkScanner, CutsTextsIntoChunksOfOneKind) {
    for (const ScanCase& c : kScanCases) {
        const Chunks got = scanAll(c.text, c.mode);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << describe(got);
    }
}

// 100 digits give 42 + 42 + 16. The pieces stay NUMERO, and nothing in the list itself tells a
// reader that they belong together.
TEST(ChunkScanner, LongDigitRunsComeInPiecesOf42) {
    const Chunks got = scanAll(std::string(100, '7'), Mode::Plain);
    const Chunks expected = {
        {K::NUMERO, std::string(42, '7')}, {K::NUMERO, std::string(42, '7')}, {K::NUMERO, std::string(16, '7')}};
    EXPECT_EQ(got, expected) << describe(got);
}

// A chunk over its limit goes on in the next chunk: every character is
// read, in pieces no longer than the limit, and the scanner says where it
// ended one.
TEST(ChunkScanner, LongChunksGoOnInTheNextChunk) {
    // The kind is checked on the first piece only. The longest piece must equal the limit, so a
    // text added here has to be at least as long as its limit. The word one letter over is the
    // smallest that needs a second piece, which holds a single letter.
    struct Case {
        const char* what;
        std::string text;
        LesChunkKind kind;
        size_t piece;  // the longest piece
    } cases[] = {
        {"a word of 2000 letters", std::string(2000, 'w'), K::PAROLA, les::kMaxWordChunkChars},
        {"a word of 100,000 letters", std::string(100000, 'w'), K::PAROLA, les::kMaxWordChunkChars},
        {"a word one letter over", std::string(les::kMaxWordChunkChars + 1, 'w'), K::PAROLA, les::kMaxWordChunkChars},
        {"a run of 3000 signs", std::string(3000, '#'), K::SPECIALE, les::kMaxChunkChars},
        {"an address of 2000 characters", "http://" + std::string(2000, 'a') + ".es", K::INTERNET, les::kMaxChunkChars},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Chunks got = scanAll(c.text, Mode::Plain);
        // Joining the pieces gives back the text only because these texts have no white space and
        // no dashes that the scanner rewrites.
        std::string joined;
        size_t longest = 0;
        for (const auto& [kind, text] : got) {
            joined += text;
            longest = std::max(longest, text.size());
        }
        EXPECT_EQ(joined, c.text) << "characters were left out";
        // Equality rather than an upper bound: a scanner that cut its chunks too early would still
        // lose no characters, and only this line would show it.
        EXPECT_EQ(longest, c.piece);
        // Calling front() on an empty list is undefined, so the test has to end here if nothing
        // was scanned.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front().first, c.kind);
    }
}

// The optional last argument tells a chunk stopped by its limit from one that ended by itself. A
// caller cannot see this from the text, since both can be exactly as long as the limit.
TEST(ChunkScanner, SaysWhereItEndedALongChunk) {
    char out[LES_CHUNK_TEXT_SIZE];
    const std::string word(200, 'w');
    int32_t position = 0;
    bool cut = false;
    EXPECT_EQ(LesNextChunk(word.c_str(), 200, out, &position, false, true, toy::graphemes(), &cut), K::PAROLA);
    EXPECT_EQ(std::string(out), std::string(les::kMaxWordChunkChars, 'w'));
    EXPECT_EQ(position, les::kMaxWordChunkChars);
    EXPECT_TRUE(cut);

    // A word of exactly the limit fills a chunk with nothing left over, so it is not cut. The flag
    // is still true from the call above, which shows that the scanner also clears it.
    const std::string fits(les::kMaxWordChunkChars, 'w');
    position = 0;
    LesNextChunk(fits.c_str(), les::kMaxWordChunkChars, out, &position, false, true, toy::graphemes(), &cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(std::string(out), fits);
}

// With 62 letters the sign is the 63rd character and still makes an address. With 70 it lies too
// far in, and a word of 63 letters comes out first. The remaining "aaaaaaa@b" would be an address
// if it were judged afresh, yet the 7 letters are expected as a word, so the rest of a cut word
// must not be examined as a new start.
TEST(ChunkScanner, LooksForAnAtSignOnlyInTheFirst63Characters) {
    EXPECT_EQ(scanAll(std::string(62, 'a') + "@b", Mode::Plain), (Chunks{{K::INTERNET, std::string(62, 'a') + "@b"}}));
    // Further in, the '@' only starts a chunk of its own; the word before
    // it, longer than a word chunk, goes on in a second word chunk.
    EXPECT_EQ(scanAll(std::string(70, 'a') + "@b", Mode::Plain),
              (Chunks{{K::PAROLA, std::string(63, 'a')}, {K::PAROLA, std::string(7, 'a')}, {K::INTERNET, "@b"}}));
}

TEST(ChunkScanner, ReadsNothingBeyondItsLimit) {
    // Beyond the limit "A.B" reads as "A." at the text's end: an initial.
    EXPECT_EQ(scanAll("A.B", Mode::Plain, 2), (Chunks{{K::SIGLA, "A."}}));
    // The same text without a limit takes in the B, so the limit alone makes the difference above.
    EXPECT_EQ(scanAll("A.B", Mode::Plain), (Chunks{{K::SIGLA, "A.B"}}));
    EXPECT_EQ(scanAll("hello world", Mode::Plain, 5), (Chunks{{K::PAROLA, "hello"}}));
}

// The buffer starts with old text to show that the scanner empties it even when it finds no chunk.
// A null text ends at once, whatever length comes with it.
TEST(ChunkScanner, EndsWhereOnlyWhiteSpaceIsLeft) {
    char out[LES_CHUNK_TEXT_SIZE] = "stale";
    int32_t position = 0;
    EXPECT_EQ(LesNextChunk(nullptr, 10, out, &position, false, true, toy::graphemes()), K::FINE);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(LesNextChunk(" \t\r\n ", 5, out, &position, false, true, toy::graphemes()), K::FINE);
    // The blanks are consumed although no chunk came of them. The position was not reset after the
    // null text, so this also relies on that call not moving it past the blanks.
    EXPECT_EQ(position, 5);
    EXPECT_TRUE(scanAll("", Mode::Plain).empty());
}

// A value outside the named kinds gives ERRORE instead of null; describe depends on this, because
// it builds a string from the name.
TEST(ChunkScanner, NamesEveryKind) {
    const std::pair<LesChunkKind, const char*> names[] = {{K::SKIP, "SKIP"},
                                                          {K::NUMERO, "NUMERO"},
                                                          {K::SPECIALE, "SPECIALE"},
                                                          {K::PAROLA, "PAROLA"},
                                                          {K::SIGLA, "SIGLA"},
                                                          {K::TAG, "TAG"},
                                                          {K::PUNTEGGIATURA, "PUNTEGGIATURA"},
                                                          {K::FINE, "FINE"},
                                                          {K::INTERNET, "INTERNET"},
                                                          {static_cast<LesChunkKind>(9), "ERRORE"}};
    for (const auto& [kind, name] : names) EXPECT_STREQ(LesChunkKindName(kind), name);
}

TEST(ChunkScanner, TellsAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"www.x.org", true}, {"WWW.x.org", false}, {"ftp.x", true},    {"ftp://x", true}, {"http://x", true},
        {"file://x", true},  {"mailto://x", true}, {"news://x", true}, {"a@b", true},     {"\\a@b", false},
        {"(a@b", false},     {"a b@c", false},     {"abc", false},     {"", false},
    };
    for (const auto& [text, address] : cases)
        EXPECT_EQ(LesIsInternetChunk(text, static_cast<int32_t>(std::string(text).size())), address) << text;
    // With one character left only the "a" is visible, and the sign behind it must not be found.
    EXPECT_FALSE(LesIsInternetChunk("a@b", 1)) << "only the characters left are read";
}

// Single letters must alternate with dots; the last dot may be missing, but one dot is required.
// This is narrower than the scanner's SIGLA: "Co.uk" is scanned as one, while "Ab.c" fails here.
TEST(ChunkScanner, TellsDottedInitials) {
    const std::pair<const char*, bool> cases[] = {
        {"A.", true},   {"U.S.A.", true}, {"U.S.A", true}, {"e.g.", true},  {"A", false},
        {"AB.", false}, {"A..B", false},  {"Ab.c", false}, {"A.1.", false}, {"\xC0.", false},
    };
    for (const auto& [chunk, initials] : cases)
        EXPECT_EQ(LesIsDottedInitials(chunk, toy::graphemes()), initials) << chunk;
}

// Index 1 is the dot in these texts. The search passes over "-" to reach the 7, but a blank, a
// closing bracket or the end of the text stops it. Another kind of chunk, or a missing table,
// gives false whatever follows.
TEST(ChunkScanner, LooksForAlphanumericsAheadOnlyInAddresses) {
    const SNVGraphemeRow* g = toy::graphemes();
    EXPECT_TRUE(LesIsAlnumAhead(K::INTERNET, "x.com", 1, g));
    EXPECT_TRUE(LesIsAlnumAhead(K::INTERNET, "x.-7", 1, g));
    EXPECT_FALSE(LesIsAlnumAhead(K::INTERNET, "x. com", 1, g));
    EXPECT_FALSE(LesIsAlnumAhead(K::INTERNET, "x.)com", 1, g));
    EXPECT_FALSE(LesIsAlnumAhead(K::INTERNET, "x..", 1, g));
    EXPECT_FALSE(LesIsAlnumAhead(K::PAROLA, "x.com", 1, g));
    EXPECT_FALSE(LesIsAlnumAhead(K::INTERNET, "x.com", 1, nullptr));
}

// ASCII letters are known without a table, while 0xE9 is a letter only because the table says so.
// A null table is therefore allowed, but it loses the accented letters.
TEST(ChunkScanner, LettersComeFromTheGraphemeTable) {
    EXPECT_TRUE(LesIsLetter(0xE9, toy::graphemes()));
    EXPECT_FALSE(LesIsLetter(0xE9, nullptr));
    EXPECT_TRUE(LesIsLetter('q', nullptr));
    EXPECT_FALSE(LesIsLetter('7', toy::graphemes()));
}

// Counts what the scanner would return in plain mode: "Dr." is a word and a dot, hence 2, while
// "\xNASA" is a single tag because a tag runs up to the next blank. Null counts as an empty text.
TEST(ChunkScanner, CountsChunksWithTagsRecognised) {
    const std::pair<const char*, int32_t> cases[] = {{"new york city", 3}, {"Dr.", 2}, {"\\xNASA", 1},
                                                     {"\\fa-e x", 2},      {"", 0},    {"  ", 0}};
    for (const auto& [text, count] : cases) EXPECT_EQ(LesCountChunks(text, toy::graphemes()), count) << text;
    EXPECT_EQ(LesCountChunks(nullptr, toy::graphemes()), 0);
}

}  // namespace
