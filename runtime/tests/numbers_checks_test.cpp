/*
 * Checks the validators and parsers of snv/numbers.h by their return values and output parameters.
 * Many tests walk a table of texts, and the outputs are often preloaded with values such as 9 or
 * 77, so that one the function leaves unwritten fails the comparison. Dates take two calls in a
 * fixed order: parsing fills day, month and year, and completing then works on those same
 * variables. The Roman numeral test needs no table, because a small generator in the file spells
 * out the numerals.
 */
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include "snv/numbers.h"

namespace {

// Length alone does not decide isLong: of the four-character rows "1234", "0001" and "0000" are
// long, but "0123", with its single zero, is not. A lone "0" counts as a leading zero, and an
// empty text clears both flags.
TEST(LeadingZeros, Flags) {
    struct Case {
        const char* digits;
        uint8_t hasLeadingZero;
        uint8_t isLong;
    } cases[] = {
        {"1234", 0, 1}, {"123", 0, 0}, {"0123", 1, 0}, {"000123", 1, 1}, {"0001", 1, 1},
        {"001", 1, 0},  {"0", 1, 0},   {"0000", 1, 1}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        uint8_t hasLeadingZero = 9;
        uint8_t isLong = 9;
        SNVLeadingZeros(c.digits, &hasLeadingZero, &isLong);
        EXPECT_EQ(hasLeadingZero, c.hasLeadingZero) << c.digits;
        EXPECT_EQ(isLong, c.isLong) << c.digits;
    }
}

// The first group may be short or even absent, so "7", ".123" and "" pass, but each dot must be
// followed by exactly three digits: "1.23" has too few and "12.345678" too many. "1234" fails
// because it has four digits before any dot.
TEST(GroupedNumber, DotsEveryThreeDigitsFromTheRight) {
    for (const char* yes : {"", "7", "123", ".123", "1.234", "12.345.678"}) EXPECT_TRUE(SNVIsGroupedNumber(yes)) << yes;
    for (const char* no : {"1234", "1.23", "1,234", "1..234", "a.234", "12.345678"}) {
        EXPECT_FALSE(SNVIsGroupedNumber(no)) << no;
    }
    EXPECT_FALSE(SNVIsGroupedNumber(nullptr));
}

// Hours stop at 23, minutes and seconds at 59, and both of these need exactly two characters. The
// second separator may differ from the first, as in "10:30-45". "ab:cd" is accepted, so a true
// result does not prove that the fields are digits.
TEST(IsTime, FormsAndLimits) {
    for (const char* yes : {"9:30", "09.30", "23,59", "10:30:15", "10:30-45", "0:00", "ab:cd"}) {
        EXPECT_TRUE(SNVIsTime(yes)) << yes;
    }
    for (const char* no :
         {"24:00", "10:3", "10:60", "10:3015", "1030", ":30", "-1:30", "10:-5", "10:30:60", "10:30:159", ""}) {
        EXPECT_FALSE(SNVIsTime(no)) << no;
    }
    EXPECT_FALSE(SNVIsTime(nullptr));
}

// The expected day and month belong to the parsing call alone; after completion just the year is
// compared again.
struct DateCase {
    const char* order;
    const char* text;
    bool parsed;
    uint32_t day, month, year;  // after parsing
    bool completed;
    uint32_t completedYear;
};

// Parsing checks ranges only, so 31/04/2004 is parsed and is refused later, when completion
// compares the day with its month. A field the order does not name comes out as the fill, here 0.
TEST(DateCheck, EveryOrderInBothModes) {
    const DateCase cases[] = {
        {"dmy", "25/12/2004", true, 25, 12, 2004, true, 2004},
        {"dmy", "25-12-04", true, 25, 12, 4, true, 2004},
        {"dmy", "1.1.99", true, 1, 1, 99, true, 1999},
        {"dmy", "1.1.00", true, 1, 1, 0, true, 2000},
        {"dmy", "1/1/100", true, 1, 1, 100, false, 100},  // a three-digit year is no year
        {"dmy", "31/04/2004", true, 31, 4, 2004, false, 2004},
        {"dmy", "30/02/2004", true, 30, 2, 2004, false, 2004},
        {"dmy", "29/02/2003", true, 29, 2, 2003, true, 2003},
        {"dmy", "31/12/2100", true, 31, 12, 2100, true, 2100},
        {"mdy", "12/25/2004", true, 25, 12, 2004, true, 2004},
        {"ymd", "2004-12-25", true, 25, 12, 2004, true, 2004},
        {"ydm", "2004.25.12", true, 25, 12, 2004, true, 2004},
        {"ym", "2004/12", true, 0, 12, 2004, true, 2004},
        {"yd", "2004/25", true, 25, 0, 2004, true, 2004},
        {"my", "12/2004", true, 0, 12, 2004, true, 2004},
        {"md", "12/25", true, 25, 12, 0, true, 0},  // a year-less date keeps year 0
        {"dm", "25/12", true, 25, 12, 0, true, 0},
        {"dm", "31/11", true, 31, 11, 0, false, 0},
        {"y", "2004", true, 0, 0, 2004, true, 2004},
        {"m", "12", true, 0, 12, 0, true, 0},
        {"d", "31", true, 31, 0, 0, true, 0},
        {"DMY", "25/12/2004", true, 25, 12, 2004, true, 2004},
    };
    for (const DateCase& c : cases) {
        uint32_t day = 77, month = 77, year = 77;
        char sep = 'x';
        EXPECT_EQ(SNVDateCheck(c.order, c.text, &day, &month, &year, &sep, 0, SNV_DATE_PARSE), c.parsed)
            << c.order << " " << c.text;
        EXPECT_EQ(day, c.day) << c.text;
        EXPECT_EQ(month, c.month) << c.text;
        EXPECT_EQ(year, c.year) << c.text;
        // The year goes in as well as out: "25-12-04" leaves 4 after parsing, and this call turns
        // it into 2004.
        EXPECT_EQ(SNVDateCheck(c.order, c.text, &day, &month, &year, &sep, 0, SNV_DATE_COMPLETE), c.completed)
            << c.order << " " << c.text;
        // Compared after a refusal too: 31/04/2004 fails to complete but keeps its year.
        EXPECT_EQ(year, c.completedYear) << c.text;
    }
}

// A field the order names must be in range, so "m" with "0" fails, although an unnamed month may
// come out as 0. The last accepted year is 2100; 2101 is refused.
TEST(DateCheck, TextsThatAreNoDates) {
    const struct {
        const char* order;
        const char* text;
    } cases[] = {
        {"dmy", "25/12.2004"},  // mixed separators: the year is not read
        {"dmy", "25/12"},       // no year
        {"dmy", "32/12/2004"},    {"dmy", "25/13/2004"},   {"dmy", "0/12/2004"},
        {"dmy", "25/12/2101"},    {"dmy", "25/12/2004/1"},  // a field left over
        {"dmy", "025/012/02004"},                           // longer than 12 characters
        {"DMY", "45/13/2004"},                              // an order in capitals is checked as well
        {"ym", "2004/12/25"},     {"y", "2004/12"},        {"m", "0"},
        {"xyz", "25/12/2004"},    {nullptr, "25/12/2004"}, {"dmy", nullptr},
    };
    for (const auto& c : cases) {
        uint32_t day, month, year;
        // A null pointer must not be streamed as a C string, so the message prints the word null
        // instead.
        EXPECT_FALSE(SNVDateCheck(c.order, c.text, &day, &month, &year, nullptr, 0, SNV_DATE_PARSE))
            << (c.order ? c.order : "null") << " " << (c.text ? c.text : "null");
    }
}

TEST(DateCheck, SeparatorFillAndArguments) {
    uint32_t day, month, year;
    char sep = 0;
    EXPECT_TRUE(SNVDateCheck("dmy", "25-12-04", &day, &month, &year, &sep, 0, SNV_DATE_PARSE));
    EXPECT_EQ(sep, '-');

    // Fields the text does not give keep the fill.
    EXPECT_TRUE(SNVDateCheck("my", "12/2004", &day, &month, &year, &sep, 1, SNV_DATE_PARSE));
    // The same order and text with fill 0 gives day 0.
    EXPECT_EQ(day, 1u);
    // Years from the fill up to 99 are completed; below it they stay.
    year = 5;
    // The empty text supplies nothing: day 1 and month 12 still stand from the call before, so the
    // result depends on the year alone. 5 is below the fill of 10 and makes the date invalid.
    EXPECT_FALSE(SNVDateCheck("y", "", &day, &month, &year, &sep, 10, SNV_DATE_COMPLETE));
    EXPECT_EQ(year, 5u);
    year = 50;
    EXPECT_TRUE(SNVDateCheck("y", "", &day, &month, &year, &sep, 10, SNV_DATE_COMPLETE));
    EXPECT_EQ(year, 1950u);

    // The date itself is good in these two calls; the null output and the mode 2 are what make
    // them fail.
    EXPECT_FALSE(SNVDateCheck("dmy", "25/12/2004", nullptr, &month, &year, &sep, 0, SNV_DATE_PARSE));
    EXPECT_FALSE(SNVDateCheck("dmy", "25/12/2004", &day, &month, &year, &sep, 0, 2));
}

// The layout is year, month, day. A text of eight digits fills the outputs even when the date is
// refused, so "20040230" still gives 30, 2 and 2004, while a wrong length or a letter sets all
// three to 0.
TEST(CompactDate, EightDigits) {
    const struct {
        const char* text;
        bool valid;
        uint32_t day, month, year;
    } cases[] = {
        {"20041231", true, 31, 12, 2004}, {"20040229", true, 29, 2, 2004}, {"20040230", false, 30, 2, 2004},
        {"20030431", false, 31, 4, 2003}, {"20040000", false, 0, 0, 2004}, {"20041301", false, 1, 13, 2004},
        {"2004123", false, 0, 0, 0},      {"2004123a", false, 0, 0, 0},    {"200412311", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t day = 77, month = 77, year = 77;
        EXPECT_EQ(SNVParseCompactDate(c.text, &day, &month, &year), c.valid) << c.text;
        EXPECT_EQ(day, c.day) << c.text;
        EXPECT_EQ(month, c.month) << c.text;
        EXPECT_EQ(year, c.year) << c.text;
    }
    uint32_t day, month;
    EXPECT_FALSE(SNVParseCompactDate("20041231", &day, &month, nullptr));
}

// The canonical numeral of a value, written the usual way (largest symbol
// first), independent of how the reader checks its input.
std::string canonicalRoman(uint32_t value) {
    // The order matters: each subtractive pair stands before the smaller symbol it replaces. 1994
    // gives M, CM, XC and IV, and 4 is used up by "IV" before "I" could be written four times.
    static const struct {
        uint32_t value;
        const char* letters;
    } kSymbols[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                    {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string numeral;
    for (const auto& s : kSymbols) {
        for (; value >= s.value; value -= s.value) numeral += s.letters;
    }
    return numeral;
}

// 3999 is the upper end because 4000 would need "MMMM", which the reader refuses.
TEST(RomanNumerals, EveryCanonicalNumeralInAnyCase) {
    for (uint32_t value = 1; value <= 3999; ++value) {
        std::string numeral = canonicalRoman(value);
        ASSERT_EQ(SNVRomanToInt(numeral.c_str()), value) << numeral;
        // Lowers every second letter, so "XIV" becomes "xIv" and both cases meet in one numeral.
        for (size_t i = 0; i < numeral.size(); i += 2) numeral[i] = static_cast<char>(std::tolower(numeral[i]));
        ASSERT_EQ(SNVRomanToInt(numeral.c_str()), value) << numeral;
    }
}

// Zero can stand for a refusal because the smallest numeral is worth 1.
TEST(RomanNumerals, NonCanonicalGiveZero) {
    for (const char* no : {"", "IIII", "IC", "VX", "MMMM", "IIX", "VV", "LC", "XM", "DM", "IM", "IVI", "XIIV", "M_",
                           "m_", "ABC", "X1", "I I", "IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIX"}) {
        EXPECT_EQ(SNVRomanToInt(no), 0u) << no;
    }
    EXPECT_EQ(SNVRomanToInt(nullptr), 0u);
}

TEST(Currency, SymbolsAtTheStart) {
    // Only the start of the text counts, so "$." passes and "5$" does not. The last literal is
    // split in two because a hexadecimal escape would otherwise swallow the digit 5 after it.
    for (const char* yes : {"$", "$.", "\xA3", "\x80",
                            "\xA5"
                            "5"})
        EXPECT_TRUE(SNVIsCurrency(yes)) << yes;
    for (const char* no : {"", "5$", "E", "\xA4", "\xA6"}) EXPECT_FALSE(SNVIsCurrency(no)) << no;
    EXPECT_FALSE(SNVIsCurrency(nullptr));
}

TEST(NumReaderInit, ResetsTheHeadAndCutsTheText) {
    NumberTokenType token{};
    token.kind = 8;
    token.subKind = 3;
    token.readingKind = NUMBER_READ_DATE;
    token.payload.date.day = 25;
    EXPECT_EQ(SNVNumReaderInit(&token, "-12"), 0);
    EXPECT_EQ(token.kind, 0);
    EXPECT_EQ(token.subKind, 0);
    EXPECT_STREQ(token.text, "-12");
    // The reading kind and the payload survive the reset, so a reused record keeps its old ones
    // until the caller sets them.
    EXPECT_EQ(token.readingKind, NUMBER_READ_DATE);
    EXPECT_EQ(token.payload.date.day, 25u);

    const std::string longText(100, '9');
    SNVNumReaderInit(&token, longText.c_str());
    // One byte of the field is kept for the terminator.
    EXPECT_EQ(std::string(token.text), longText.substr(0, SNV_NUMBER_TEXT_SIZE - 1));
    SNVNumReaderInit(&token, nullptr);
    EXPECT_STREQ(token.text, "");
}

}  // namespace
