/*
 * Checks the lexicon line parser against a table of lines, each with the expected answer, sides
 * and message. One test runs the whole table with a folding table and a message string; the other
 * leaves the optional arguments out. Usable lines, lines that count as empty and malformed lines
 * are kept apart, since the first two both answer true.
 */
#include "core/text/lexicon_line.h"
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// A grapheme table that folds A-Z and the capital E acute.
std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS> foldingTable() {
    std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS> rows{};
    // Each byte first folds to itself; without this step the zeroed rows would turn the other
    // characters into zero bytes.
    for (int i = 0; i < SNV_GRAPHEME_ROWS; ++i) rows[i].lower = static_cast<uint8_t>(i);
    // In this code the small letter lies 32 above its capital: 'S' is 83 and 's' is 115.
    for (int c = 'A'; c <= 'Z'; ++c) rows[c].lower = static_cast<uint8_t>(c + 32);
    // A byte above 127 shows that folding indexes the table by unsigned value; a signed char would
    // give a negative index.
    rows[0xC9].lower = 0xE9;
    return rows;
}

struct Case {
    const char* what;
    const char* line;
    bool expressionMode;
    // The expected answer, which is also true for lines that count as empty; those are known by
    // their empty sides.
    bool usable;
    const char* left;
    const char* right;
    const char* message;
};

// The message texts are repeated here, leading blank included, so a changed wording in the parser
// fails the test.
const char* const kNoQuote = " The '\"' symbol at the beginning of the line is missing.";
const char* const kNoEquals = "The '=' symbol is missing.";
const char* const kTooManyQuotes = "Unknown Error. There are probably too many '\"' symbols.";
const char* const kNoClosingQuote = "The closing '\"' symbol is missing.";

// Two layers of escapes meet here: "\xC9" is one byte, while "\\x" is a backslash and an x that
// the parser sees. In the SAMPA line \SAMPA="a"b" the quotes before a and b stay, as a printing
// character follows each, and the last one closes the side at the line's end. For an expression
// entry the first \r is dropped as the mark, and later escapes become control characters on the
// left side only.
const Case kCases[] = {
    // usable lines
    {"simple entry folded", "\"St\" = \"saint\"", false, true, "st", "saint", ""},
    {"blanks around and no blanks between", "  \"\xC9pica\"=\"epica\"  \r\n", false, true, "\xE9pica", "epica", ""},
    {"exact entry keeps its case", "\"\\xNASA\" = \"nasa\"", false, true, "\\xNASA", "nasa", ""},
    {"escaped quote stays with its backslash", "\"a\\\"b\" = \"c\"", false, true, "a\\\"b", "c", ""},
    {"SAMPA transcription keeps its quotes", "\"hola\" = \"\\SAMPA=UCL;\"o.la\"", false, true, "hola",
     "\\SAMPA=UCL;\"o.la", ""},
    {"SAMPA ends at a quote before a blank", "\"x\" = \"\\SAMPA=\"a\"b\" \t", false, true, "x", "\\SAMPA=\"a\"b", ""},
    {"only the first line counts", "\"a\" = \"b\"\n\"broken", false, true, "a", "b", ""},
    {"empty left side", "\"\" = \"b\"", false, true, "", "b", ""},
    // lines that count as empty
    {"empty", "", false, true, "", "", ""},
    {"blanks", " \t \r\n", false, true, "", "", ""},
    {"comment", "; \"a\" = \"b\"", false, true, "", "", ""},
    {"comment after blanks", "   ;x", false, true, "", "", ""},
    {"expression entry for the pronunciation reader", "\"\\r[0-9]+\" = \"n\"", false, true, "", "", ""},
    {"plain entry for the expression reader", "\"St\" = \"saint\"", true, true, "", "", ""},
    // expression mode
    {"expression entry", "\"\\rDr\\.\" = \"doctor\"", true, true, "Dr\\.", "doctor", ""},
    {"escapes in the pattern", "\"\\r\\t\\n\\rx\" = \"\\t\"", true, true, "\t\n\rx", "\\t", ""},
    // malformed lines
    {"no opening quote", "hola = \"x\"", false, false, "", "", kNoQuote},
    {"no equals sign", "\"a\" \"b\"", false, false, "", "", kNoEquals},
    {"left side alone", "\"a\"   ", false, false, "", "", kNoEquals},
    {"something else between the sides", "\"a\" x \"b\"", false, false, "", "", ""},
    {"something else after the equals sign", "\"a\" = x", false, false, "", "", ""},
    {"text after the right side", "\"a\" = \"b\" c", false, false, "", "", kTooManyQuotes},
    {"quote after the right side", "\"a\" = \"b\"\"", false, false, "", "", kTooManyQuotes},
    {"left side never closed", "\"abc", false, false, "", "", kNoClosingQuote},
    {"right side never closed", "\"a\" = \"b", false, false, "", "", kNoClosingQuote},
    {"right side never closed before the line feed", "\"a\" = \"b\n\"", false, false, "", "", kNoClosingQuote},
    {"SAMPA side closed at the end of the line", "\"a\" = \"\\SAMPA=\"a\"b\"", false, true, "a", "\\SAMPA=\"a\"b", ""},
    {"SAMPA side never closed", "\"a\" = \"\\SAMPA=\"a\"b", false, false, "", "", kNoClosingQuote},
    {"no right side", "\"a\" = ", false, false, "", "", "The right side is missing."},
};

TEST(ParseLexiconLine, Lines) {
    const auto table = foldingTable();
    for (const Case& c : kCases) {
        // Old contents in all three strings show that the parser clears them, also for empty and
        // malformed lines.
        std::string left = "old", right = "old", message = "old";
        EXPECT_EQ(SNVParseLexiconLine(c.line, &left, &right, &message, c.expressionMode, table.data()), c.usable)
            << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST(ParseLexiconLine, OptionalMessageAndTable) {
    std::string left, right;
    EXPECT_FALSE(SNVParseLexiconLine("hola", &left, &right, nullptr, false, nullptr));
    EXPECT_TRUE(SNVParseLexiconLine("\"St\" = \"saint\"", &left, &right, nullptr, false, nullptr));
    // Without a folding table the capital stays, where the table test expects "st" for the same
    // line.
    EXPECT_EQ(left, "St");
    // A null line counts as empty, and the left side still holding "St" must be cleared. A missing
    // left string, in contrast, is refused below.
    EXPECT_TRUE(SNVParseLexiconLine(nullptr, &left, &right, nullptr, false, nullptr));
    EXPECT_EQ(left, "");
    EXPECT_FALSE(SNVParseLexiconLine("\"a\" = \"b\"", nullptr, &right, nullptr, false, nullptr));
}

}  // namespace
