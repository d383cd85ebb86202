/*
 * Runs the number readers of snv/numbers.h against a toy language record and compares the text
 * they build. A reader asks the record how to read its digits and takes words from it or lets it
 * write into a buffer, so the expected strings show the route taken as well as the result. Two
 * globals connect the tests with the record: one selects the spell rule and the other keeps the
 * arguments of the last spell query. The fixture supplies the output buffer and resets the rule
 * around each of its tests.
 */
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/numbers.h"

namespace {

// A number-reading record whose words show which mechanism wrote them: digit
// words "oh", "one" ... "nine" (slot 0's zero word is "zero"), the boundary
// " # ", cardinals echoing their digits as "[digits]", telephone numbers as
// "tel(digits)", currency names as " <amount symbol>" and leading-zero
// readings as "lz(digits)". The spell rule can be switched by a test.
enum class SpellRule { kModule, kAlways, kNever };
// toySpell has no parameter through which a test could hand it a choice, so the choice travels in
// this global.
SpellRule gSpellRule = SpellRule::kModule;

struct SpellArguments {
    uint8_t force;
    uint32_t count;
    uint8_t hasLeadingZero;
    // The defaulted comparison covers all three fields, so one EXPECT_EQ checks a whole query.
    bool operator==(const SpellArguments&) const = default;
};
SpellArguments gLastSpell{};

const char* toyWord(int32_t code) {
    switch (code) {
        case SNV_NUMBER_WORD_BOUNDARY: return " # ";
        case SNV_NUMBER_WORD_BLANK: return " ";
        // The blank in front belongs to this word, which is why the decimal amounts expect two
        // blanks before "point".
        case SNV_NUMBER_WORD_POINT: return " point";
        case SNV_NUMBER_WORD_MINUS: return "minus ";
        case SNV_NUMBER_WORD_PLUS: return "plus ";
        case SNV_NUMBER_WORD_AND: return "and";
        case SNV_NUMBER_WORD_ZERO: return "zero";
        // An unknown code gives an empty string and not null, so appending it adds nothing.
        default: return "";
    }
}

const char* toyDigit(char digit) {
    static const char* const kDigits[] = {"oh", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    // A "?" in a reading shows that something other than a digit, such as a gender mark, reached
    // the digit route.
    return digit >= '0' && digit <= '9' ? kDigits[digit - '0'] : "?";
}

// This function and toyCardinal write from the start of out, while the currency and leading-zero
// functions append. Text already in the reading must therefore be kept by the reader, as "old
// tel(123456)" checks.
void toyTelephone(const LesNumberOpsType*, char* out, const char* digits, uint8_t pairsOnly) {
    std::sprintf(out, "tel(%s%s)", digits, pairsOnly ? " pairs" : "");
}

void toyCardinal(char* out, const char* digits) { std::sprintf(out, "[%s]", digits); }

uint8_t toySpell(uint8_t force, uint32_t count, uint8_t hasLeadingZero) {
    gLastSpell = {force, count, hasLeadingZero};
    switch (gSpellRule) {
        case SpellRule::kAlways: return 1;
        case SpellRule::kNever: return 0;
        case SpellRule::kModule: break;
    }
    // The count excludes leading zeros. "0123" counts 3 and stays a cardinal, "5" counts 1 and
    // becomes a digit word, and fourteen digits exceed 12 and are spelled.
    return force || count > 12 || (count > 3 && hasLeadingZero) || count == 1;
}

void toyCurrency(char* out, const char* amount, const char* symbol, uint8_t cents) {
    // Appending puts the currency after the amount already written: "[12]" becomes "[12] <12 $>".
    std::sprintf(out + std::strlen(out), " <%s %s%s>", amount, symbol, cents ? " cents" : "");
}

uint8_t toyLeadingZeros(char* out, const char* digits, uint8_t) {
    std::sprintf(out + std::strlen(out), "lz(%s)", digits);
    return 0;
}

// The entries are matched by position, so their order must follow the declaration of
// LesNumberOpsType.
const LesNumberOpsType kToy = {toyWord,     toyTelephone,    toyCardinal, toyDigit, toySpell,
                               toyCurrency, toyLeadingZeros, nullptr,     nullptr,  nullptr};

// Every reading is written into a heap buffer of exactly the reading size,
// so that AddressSanitizer sees any write past it.
class NumberReading : public ::testing::Test {
protected:
    // Resetting at both ends keeps a rule set by one test from reaching the next, even if an
    // assertion ends the test early.
    void SetUp() override { gSpellRule = SpellRule::kModule; }
    void TearDown() override { gSpellRule = SpellRule::kModule; }

    // Each call wipes the previous reading, so text() has to be read first. The start text must be
    // shorter than the buffer, because the zero after it is its terminator.
    char* buffer(const std::string& start) {
        out_.assign(SNV_NUMBER_READING_SIZE, '\0');
        std::memcpy(out_.data(), start.data(), start.size());
        return out_.data();
    }
    std::string text() const { return out_.data(); }

    std::vector<char> out_;
};

NumberTokenType token(const char* text, int32_t readingKind) {
    NumberTokenType t{};
    SNVNumReaderInit(&t, text);
    t.readingKind = readingKind;
    return t;
}

// The comparison is of the last characters, not of whole words: "ab" already ends with "b" and
// stays as it is.
TEST(AppendWord, NeverDoublesWhatTheTextEndsWith) {
    struct Case {
        const char* text;
        const char* word;
        const char* expected;
    } cases[] = {
        {"uno # ", " # ", "uno # "}, {"uno", " # ", "uno # "}, {"", " ", " "},
        {"#", " # ", "# # "},  // shorter than the word: never ends with it
        {"ab", "b", "ab"},           {"ab", "", "ab"},
    };
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        SNVAppendWord(text, c.word);
        EXPECT_STREQ(text, c.expected) << c.text << " + " << c.word;
    }
}

// Leading zeros are spoken one by one, then the spell rule decides about the rest. In "0001" three
// zeros leave one digit, which is spelled; in "00012" two digits are left and go to the cardinal.
// Rows that return 1 have a boundary between the spoken pieces, the others a blank.
TEST_F(NumberReading, DigitStrings) {
    struct Case {
        const char* digits;
        uint8_t force;
        const char* expected;
        uint8_t isLong;
    } cases[] = {
        {"0", 0, "> oh", 0},
        {"00", 0, "> oh oh", 0},
        {"007", 0, "> oh oh seven", 0},
        {"0123", 0, "> oh [0123]", 0},  // the cardinal gets the zeros too
        {"0001", 0, "> oh # oh # oh # one", 1},
        {"00012", 0, "> oh # oh # oh # [00012]", 1},
        {"5", 0, "> five", 0},
        {"123", 0, "> [123]", 0},
        {"123", 1, "> one two three", 0},
        {"12345", 0, "> [12345]", 1},
        {"12345678901234", 0,
         "> one # two # three # four # five # six # seven # eight # nine # oh # one # two # three # four", 1},
        {"21m", 0, "> [21m]", 0},  // the gender mark goes to the cardinal
        {"1f", 0, "> one", 0},     // but is not read as a digit
        {"01m", 0, "> oh one", 0},
        {"", 0, "> ", 0},
    };
    for (const Case& c : cases) {
        // The start text must still be there afterwards, since this reader appends.
        char* out = buffer("> ");
        EXPECT_EQ(SNVReadNumber(out, c.digits, c.force, &kToy), c.isLong) << c.digits;
        EXPECT_EQ(text(), c.expected) << c.digits;
    }
}

TEST_F(NumberReading, SpellRuleSeesTheDigitsAfterZerosAndMark) {
    struct Case {
        const char* digits;
        uint8_t force;
        SpellArguments expected;
    } cases[] = {
        {"0123", 0, {0, 3, 1}},
        {"12m", 1, {1, 2, 0}},
        {"007", 0, {0, 1, 1}},
        {"4567", 0, {0, 4, 0}},
    };
    for (const Case& c : cases) {
        // Cleared so that a row whose query never comes cannot pass on the arguments of the row
        // before.
        gLastSpell = {};
        SNVReadNumber(buffer(""), c.digits, c.force, &kToy);
        EXPECT_EQ(gLastSpell, c.expected) << c.digits;
    }

    // The toy rule alone would spell these fourteen digits, so the cardinal proves that the
    // record's answer decides. The second half does the reverse with "0123", whose three remaining
    // digits would otherwise be a cardinal.
    gSpellRule = SpellRule::kNever;
    SNVReadNumber(buffer(""), "12345678901234", 0, &kToy);
    EXPECT_EQ(text(), "[12345678901234]");
    gSpellRule = SpellRule::kAlways;
    SNVReadNumber(buffer(""), "0123", 0, &kToy);
    EXPECT_EQ(text(), "oh one two three");
}

// The count goes in as the length of the prefix and comes back as the number of digits left after
// it: ten digits with a prefix of 2 leave 8. Twelve digits with a prefix of 9 have only 7 read,
// which leaves 5.
TEST_F(NumberReading, TelephonePrefix) {
    struct Case {
        const char* digits;
        uint32_t count;
        const char* expected;
        uint32_t countAfter;
    } cases[] = {
        {"0612345678", 2, "oh six # ", 8},              // trunk zero and area number
        {"0161234567", 4, "oh [0161] # ", 6},           // four digits, '1' second
        {"0331123456", 4, "oh three three one # ", 6},  // four digits: a code
        {"800123", 3, "eight oh oh # ", 3},
        {"12345", 0, "", 5},                                                         // no prefix: only the length
        {"123456789012", 9, "one # two # three # four # five # six # seven # ", 5},  // at most 7
        {"06", 5, "oh six # ", 0},                                                   // a count past the end
        {"", 3, "", 0},
    };
    for (const Case& c : cases) {
        // Unlike the plain reader, the prefix call starts a new text, so this word must disappear.
        char* out = buffer("emptied");
        uint32_t count = c.count;
        SNVReadNumberEx(&kToy, out, c.digits, 0, &count, SNV_PHONE_PREFIX);
        EXPECT_EQ(text(), c.expected) << c.digits;
        EXPECT_EQ(count, c.countAfter) << c.digits;
    }
}

// An odd count takes three digits first, so that pairs remain: "1234567" splits into 123, 45 and
// 67. A pair that begins with zero is read digit by digit. Four digits ending in "00" stay one
// number unless pairsOnly is set.
TEST_F(NumberReading, TelephonePairs) {
    struct Case {
        const char* digits;
        uint32_t count;
        uint8_t pairsOnly;
        const char* expected;
    } cases[] = {
        {"123456", 6, 0, "P [12] # [34] # [56]"},
        {"1234567", 7, 0, "P one two three # [45] # [67]"},  // odd: three digits first
        {"2400", 4, 0, "P [2400]"},                          // "00" ending: one number
        {"2400", 4, 1, "P [24] # oh oh"},
        {"0512", 4, 0, "P oh five # [12]"},
        {"7", 1, 1, "P seven"},
        {"123456", 4, 0, "P [12] # [34]"},  // only count characters
        {"1234", 9, 0, "P [12] # [34]"},    // never past the end
        {"123", 0, 0, "P "},
    };
    for (const Case& c : cases) {
        uint32_t count = c.count;
        SNVReadNumberEx(&kToy, buffer("P "), c.digits, c.pairsOnly, &count, SNV_PHONE_REST);
        EXPECT_EQ(text(), c.expected) << c.digits << " pairsOnly " << int(c.pairsOnly);
        // For the rest of a number the count is input only, even when it is larger than the text.
        EXPECT_EQ(count, c.count);
    }
    // With 2 as the last argument the call writes nothing and does not clear the buffer.
    uint32_t count = 2;
    SNVReadNumberEx(&kToy, buffer("kept"), "12", 0, &count, 2);
    EXPECT_EQ(text(), "kept");
}

// The separators are dropped before reading, so "0,5" is read as "05" and gives "oh five".
TEST_F(NumberReading, GroupedNumbers) {
    struct Case {
        const char* text;
        const char* expected;
        uint8_t isLong;
    } cases[] = {
        {"1.234.567", "[1234567]", 1},
        {"1.234", "[1234]", 1},
        {"0,5", "oh five", 0},
        {"999", "[999]", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVReadGroupedNumber(buffer(""), c.text, &kToy), c.isLong) << c.text;
        EXPECT_EQ(text(), c.expected) << c.text;
    }
}

// Runs of separators count as one. Five digits at the start are still a number when another part
// follows, but five digits in a later part are read as a telephone number. The telephone kind asks
// for pairs in each part, and the code kind spells digits that would otherwise form a cardinal,
// such as 123.
TEST_F(NumberReading, SignsAndSeparators) {
    struct Case {
        const char* text;
        int32_t readingKind;
        const char* expected;
    } cases[] = {
        {"-12", NUMBER_READ_NONE, "minus [12]"},  // a sign empties the output
        {"+7", NUMBER_READ_NONE, "plus seven"},
        {"-", NUMBER_READ_NONE, "minus "},
        {"12", NUMBER_READ_NONE, "old [12]"},
        {"1.2.3", NUMBER_READ_NONE, "old one # two # three"},
        {"1,,2//3", NUMBER_READ_NONE, "old one # two # three"},
        {"12:30", NUMBER_READ_NONE, "old [12] # [30]"},  // separators are not spoken
        {"1234", NUMBER_READ_NONE, "old [1234]"},
        {"123456", NUMBER_READ_NONE, "old tel(123456)"},
        {"12345.67", NUMBER_READ_NONE, "old [12345] # [67]"},  // the first part is a number
        {"12.34567", NUMBER_READ_NONE, "old [12] # tel(34567)"},
        {"1.23456.7", NUMBER_READ_NONE, "old one # tel(23456) # seven"},
        {"12-34", NUMBER_READ_TELEPHONE, "old tel(12 pairs) # tel(34 pairs)"},
        {"-123", NUMBER_READ_CODE, "minus one two three"},
    };
    for (const Case& c : cases) {
        SNVReadSignedNumber(buffer("old "), token(c.text, c.readingKind), &kToy);
        EXPECT_EQ(text(), c.expected) << c.text;
    }
}

// Two decimals are cents: "12,05" gives five cents, "12.00" says nothing of them, and a whole part
// of zero is left out when there are cents. Any other number of decimals is read after "point",
// and the currency name then receives the decimals as its amount.
TEST_F(NumberReading, Amounts) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"12", "[12] <12 $>"},
        {"5", "five <5 $>"},
        {"1234", "[1234] <1234 $>"},  // four digits are no group: the cardinal
        {"12.50", "[12] <12 $> and [50] <50 $ cents>"},
        {"12,05", "[12] <12 $> and five <5 $ cents>"},
        {"12.00", "[12] <12 $>"},
        {"0.50", "[50] <50 $ cents>"},
        {"0,05", "five <5 $ cents>"},
        {".50", "[50] <50 $ cents>"},
        {"3.5", "three  point lz(5) <5 $>"},
        {"0.125", "zero  point lz(125) <125 $>"},
    };
    for (const Case& c : cases) {
        char* out = buffer("");
        // The reader returns the buffer it was given.
        EXPECT_EQ(SNVReadNumberToken(&kToy, out, c.text, "$"), out);
        EXPECT_EQ(text(), c.expected) << c.text;
    }
}

TEST_F(NumberReading, OverLongInputIsCut) {
    const std::string zeros(200, '0');
    SNVReadNumber(buffer(""), zeros.c_str(), 0, &kToy);
    std::string expected = "oh";
    // 63 of the 200 zeros are read: the first stands above, and this adds the other 62.
    for (int i = 1; i < 63; ++i) expected += " # oh";
    EXPECT_EQ(text(), expected);

    const std::string digits(200, '7');
    uint32_t count = 200;
    SNVReadNumberEx(&kToy, buffer(""), digits.c_str(), 1, &count, SNV_PHONE_REST);
    // "seven seven seven", a boundary, then 30 pairs with 29 boundaries.
    EXPECT_EQ(text().size(), 17u + 3 + 30 * 4 + 29 * 3);

    // A token whose text fills its field without a terminator.
    NumberTokenType t = token("", NUMBER_READ_CODE);
    // Overwrites the terminator as well, so the reader has to stop by the size of the field.
    std::memset(t.text, '1', sizeof t.text);
    SNVReadSignedNumber(buffer(""), t, &kToy);
    EXPECT_EQ(text(), "tel(" + std::string(63, '1') + ")");

    // The cut comes before the decimal point, so ".5" is lost and the amount is read as a whole
    // number.
    SNVReadNumberToken(&kToy, buffer(""), (std::string(100, '1') + ".5").c_str(), "$");
    EXPECT_EQ(text(), "[" + std::string(63, '1') + "] <" + std::string(63, '1') + " $>");
}

TEST_F(NumberReading, OwnWordsStayWithinTheReadingBuffer) {
    // Words far longer than any language's: the reading stops short of the
    // buffer's end instead of running past it.
    LesNumberOpsType wordy = kToy;
    wordy.digitWord = [](char) { return "a-digit-word-of-forty-characters-exactly"; };
    const std::string digits(63, '5');
    SNVReadNumber(buffer(""), digits.c_str(), 1, &wordy);
    EXPECT_LT(text().size(), static_cast<size_t>(SNV_NUMBER_READING_SIZE));
    // A word of 40 characters and its boundary of 3 need 43, so a reading that stops only when the
    // next word no longer fits leaves fewer than 45 characters unused.
    EXPECT_GT(text().size(), static_cast<size_t>(SNV_NUMBER_READING_SIZE) - 45);

    // Ordinary words: the longest token is read whole.
    SNVReadNumber(buffer(""), std::string(63, '7').c_str(), 1, &kToy);
    // 63 words of five letters and 62 boundaries of three make 501 characters, which the reading
    // buffer must be able to hold.
    EXPECT_EQ(text().size(), 63 * 5 + 62 * 3);
}

// Null entries are passed over, and so is a null record. The sign still empties the output
// although it has no word to put there, which is why the second reading ends up empty and the
// others keep their "x".
TEST_F(NumberReading, EmptyRecordGivesNoWords) {
    const LesNumberOpsType empty{};
    SNVReadNumber(buffer("x"), "0123", 0, &empty);
    EXPECT_EQ(text(), "x");
    SNVReadSignedNumber(buffer("x"), token("-12.345678", NUMBER_READ_NONE), &empty);
    EXPECT_EQ(text(), "");
    SNVReadNumberToken(&empty, buffer("x"), "12.50", "$");
    EXPECT_EQ(text(), "x");
    SNVReadNumber(buffer("x"), "12", 0, nullptr);
    EXPECT_EQ(text(), "x");
}

}  // namespace
