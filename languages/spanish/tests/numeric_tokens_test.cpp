// Number chunks: what the classifiers take, and the readings that slot 9 of
// the bound module's number-reading record gives, called as LES calls it
// with a sentence and a chunk window. Readings are compared as their
// blank-separated words, "#" included.
#include "numeric_token_site.h"
#include "snv/engine_text.h"

namespace {

using spanish::Classifier;
using spanishtest::ChunkWindow;
using spanishtest::InternalRecord;
using spanishtest::kEuro;
using spanishtest::LesSentence;
using spanishtest::NumericTokens;
using spanishtest::TokenSite;
using spanishtest::words;

// One accepted token: the classifier, its input, and the state it must leave. The reading kind is
// what the text asked for, while kind and sub-kind are what the classifier found.
struct Taken {
    Classifier classify;
    const char* number;
    int32_t readingKind;
    std::vector<const char*> after;
    int32_t kind;
    int32_t subKind;
    const char* text;  // the token text the classifier leaves
};

// Each classifier is called directly, so a row shows what it accepts by itself, whatever another
// one would have taken first. The sub-kind parts forms of the same kind: among the decimals, plain
// digits and "3,5" leave 10, point-grouped numbers such as "1.234,56" leave 3, and a decimal point
// as in "12.5" leaves 16. The wanted reading kind widens or narrows the forms: ClassifyTelephone
// takes "061" when a telephone number is asked for.
TEST_F(InternalRecord, EachClassifierTakesItsFormsForItsReadingKinds) {
    const Taken cases[] = {
        {ClassifyDate, "25/12/2004", NUMBER_READ_NONE, {}, 8, 0, "25/12/2004"},
        {ClassifyDate, "25-12-04", NUMBER_READ_DATE, {}, 8, 0, "25-12-04"},
        {ClassifyDate, "-25/12/2004", NUMBER_READ_NONE, {}, 8, 0, "25/12/2004"},
        {ClassifyTime, "10:30", NUMBER_READ_NONE, {}, 7, 7, "10:30"},
        {ClassifyTime, "9:05:20", NUMBER_READ_HOUR, {}, 7, 7, "9:05:20"},
        {ClassifyTime, "10:30", NUMBER_READ_DATE, {}, 7, 7, "10:30"},
        {ClassifyTime, "10.30", NUMBER_READ_NONE, {}, 7, 7, "10.30"},
        {ClassifyTime, "10.30.15", NUMBER_READ_HOUR, {}, 7, 7, "10.30.15"},
        {ClassifyTime, "10,30", NUMBER_READ_DATE, {}, 7, 7, "10,30"},
        {ClassifyTime, "10:30,5", NUMBER_READ_NONE, {}, 7, 7, "10:30"},
        {ClassifyOrdinal, "1", NUMBER_READ_NONE, {"º"_et}, 4, 5, "1"},
        {ClassifyOrdinal, "-2", NUMBER_READ_NONE, {"°"_et, "de"}, 4, 5, "2"},
        {ClassifyOrdinal, "3", NUMBER_READ_NONE, {"°"_et}, 4, 5, "3"},
        {ClassifyOrdinal, "4", NUMBER_READ_NONE, {"'", "piso"}, 4, 5, "4"},
        {ClassifyCurrency, "100", NUMBER_READ_NONE, {"euro"}, 12, 15, "100"},
        {ClassifyCurrency, "-5", NUMBER_READ_CODE, {"$"}, 12, 15, "5"},
        {ClassifyGrouped, "1234", NUMBER_READ_GROUPED, {}, 9, 9, "1234"},
        {ClassifyGrouped, "12,5", NUMBER_READ_GROUPED, {}, 9, 9, "12,5"},
        {ClassifyGrouped, "1.234.567", NUMBER_READ_GROUPED, {}, 9, 9, "1.234.567"},
        {ClassifyGrouped, "1.234,5", NUMBER_READ_GROUPED, {}, 9, 3, "1.234,5"},
        {ClassifyFraction, "1/2", NUMBER_READ_NONE, {}, 11, 0, "1/2"},
        {ClassifyFraction, "-3/4", NUMBER_READ_DATE, {}, 11, 0, "3/4"},
        {ClassifyFraction, "1/1000", NUMBER_READ_FRACTION, {}, 11, 0, "1/1000"},
        {ClassifyFraction, "7/8", NUMBER_READ_NONE, {}, 11, 0, "7/8"},
        {ClassifyTelephone, "0612345678", NUMBER_READ_NONE, {}, 1, 1, "0612345678"},
        {ClassifyTelephone, "0612345", NUMBER_READ_DATE, {}, 1, 1, "0612345"},
        {ClassifyTelephone, "061", NUMBER_READ_TELEPHONE, {}, 1, 1, "061"},
        {ClassifyTelephone, "06-12", NUMBER_READ_TELEPHONE, {}, 1, 1, "06-12"},
        {ClassifyTelephone, "0612345,12", NUMBER_READ_TELEPHONE, {}, 1, 1, "0612345"},
        {ClassifyDecimal, "12345", NUMBER_READ_NONE, {}, 10, 10, "12345"},
        {ClassifyDecimal, "123456789", NUMBER_READ_CARDINAL, {}, 10, 10, "123456789"},
        {ClassifyDecimal, "12:30", NUMBER_READ_AMOUNT, {}, 10, 10, "12:30"},
        {ClassifyDecimal, "3,5", NUMBER_READ_NONE, {}, 10, 10, "3,5"},
        {ClassifyDecimal, "12,75", NUMBER_READ_HOUR, {}, 10, 10, "12,75"},
        {ClassifyDecimal, "1.234.567", NUMBER_READ_NONE, {}, 10, 3, "1.234.567"},
        {ClassifyDecimal, "1.234,56", NUMBER_READ_NONE, {}, 10, 3, "1.234,56"},
        {ClassifyDecimal, "1.234,567", NUMBER_READ_AMOUNT, {}, 10, 3, "1.234,567"},
        {ClassifyDecimal, "+50", NUMBER_READ_CARDINAL, {}, 10, 10, "50"},
        {ClassifyDecimal, "12.5", NUMBER_READ_NONE, {}, 10, 16, "12.5"},
        {ClassifyDecimal, "97.6", NUMBER_READ_CARDINAL, {}, 10, 16, "97.6"},
        {ClassifyCode, "1234", NUMBER_READ_CODE, {}, 2, 2, "1234"},
        {ClassifyCode, "12/34", NUMBER_READ_CODE, {}, 2, 2, "12/34"},
        {ClassifyCode, "123,45", NUMBER_READ_CODE, {}, 2, 2, "123"},
    };
    for (const Taken& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " reading kind " + std::to_string(c.readingKind));
        // A site for each row, because a classifier may consume chunks of the window and raise the
        // sentence's skip count, which would leak into the next row.
        TokenSite site(&ops, nullptr, c.number, c.after);
        bool taken = false;
        const NumberTokenType token = site.classify(c.classify, c.readingKind, &taken);
        EXPECT_TRUE(taken);
        EXPECT_EQ(token.kind, c.kind);
        EXPECT_EQ(token.subKind, c.subKind);
        // The sign is gone from the text of a taken token, and so is a tail that is kept apart:
        // "10:30,5" leaves "10:30" and the code "123,45" leaves "123". A decimal keeps both
        // halves, "3,5".
        EXPECT_STREQ(token.text, c.text);
        // The classifier may set kind and sub-kind but has to leave the wanted reading kind as it
        // was.
        EXPECT_EQ(token.readingKind, c.readingKind);
    }
}

// A refused token needs no expected values: whatever the row, it must look as it did before the
// classifier ran.
struct Refused {
    Classifier classify;
    const char* number;
    int32_t readingKind;
    std::vector<const char*> after;
};

// A refusal must leave no trace, so that another classifier can start from the same token. Many
// rows are near misses: 31 April is no day, 75 no minute, "9/8" is more than one, "1.23" lacks a
// full group of three, a sign rules out a time, and a degree sign followed by C or c makes a
// temperature of what would be an ordinal.
TEST_F(InternalRecord, EachClassifierRefusesOtherFormsAndReadingKindsAndLeavesThePlainToken) {
    const Refused cases[] = {
        {ClassifyDate, "25/12", NUMBER_READ_NONE, {}},
        {ClassifyDate, "1/2", NUMBER_READ_NONE, {}},
        {ClassifyDate, "31/04/2004", NUMBER_READ_NONE, {}},
        {ClassifyDate, "25/12/2004", NUMBER_READ_HOUR, {}},
        {ClassifyDate, "20041225", NUMBER_READ_DATE, {}},  // the compact form needs the order "b"
        {ClassifyTime, "24:00", NUMBER_READ_NONE, {}},
        {ClassifyTime, "-10:30", NUMBER_READ_NONE, {}},
        {ClassifyTime, "3,5", NUMBER_READ_NONE, {}},
        {ClassifyTime, "12,75", NUMBER_READ_NONE, {}},
        {ClassifyTime, "10:30", NUMBER_READ_CARDINAL, {}},
        {ClassifyTime, "10.30", NUMBER_READ_DATE, {}},
        {ClassifyTime, "10,30", NUMBER_READ_CARDINAL, {}},
        {ClassifyTime, "1.2.3.4", NUMBER_READ_HOUR, {}},
        {ClassifyTime, "10,30,5", NUMBER_READ_HOUR, {}},
        {ClassifyOrdinal, "20", NUMBER_READ_NONE, {"°"_et, "C"}},
        {ClassifyOrdinal, "20", NUMBER_READ_NONE, {"º"_et, "c"}},
        {ClassifyOrdinal, "1.5", NUMBER_READ_NONE, {"º"_et}},
        {ClassifyOrdinal, "4", NUMBER_READ_NONE, {"'", "30"}},
        {ClassifyOrdinal, "1", NUMBER_READ_NONE, {"o"}},
        {ClassifyOrdinal, "1", NUMBER_READ_NONE, {}},
        {ClassifyCurrency, "100", NUMBER_READ_NONE, {"euros"}},
        {ClassifyCurrency, "5", NUMBER_READ_NONE, {"libras"}},
        {ClassifyCurrency, "5", NUMBER_READ_NONE, {"libra", "de"}},
        {ClassifyCurrency, "5", NUMBER_READ_CURRENCY, {"Euro"}},
        {ClassifyGrouped, "1234", NUMBER_READ_NONE, {}},
        {ClassifyGrouped, "12,", NUMBER_READ_GROUPED, {}},
        {ClassifyGrouped, "1.23", NUMBER_READ_GROUPED, {}},
        {ClassifyGrouped, "1,234.5", NUMBER_READ_GROUPED, {}},
        {ClassifyGrouped, "1,2,3", NUMBER_READ_GROUPED, {}},
        {ClassifyFraction, "9/8", NUMBER_READ_NONE, {}},
        {ClassifyFraction, "7/12", NUMBER_READ_NONE, {}},
        {ClassifyFraction, "1/2", NUMBER_READ_CARDINAL, {}},
        {ClassifyTelephone, "123456789", NUMBER_READ_NONE, {}},
        {ClassifyTelephone, "061234", NUMBER_READ_NONE, {}},
        {ClassifyTelephone, "061234-56", NUMBER_READ_NONE, {}},
        {ClassifyTelephone, "0612345678", NUMBER_READ_CODE, {}},
        {ClassifyTelephone, "0612.345", NUMBER_READ_TELEPHONE, {}},
        {ClassifyTelephone, "0612345,12", NUMBER_READ_NONE, {}},
        {ClassifyTelephone, "12345,12", NUMBER_READ_TELEPHONE, {}},
        {ClassifyTelephone, "06,1,2", NUMBER_READ_TELEPHONE, {}},
        {ClassifyDecimal, "123456", NUMBER_READ_NONE, {}},
        {ClassifyDecimal, "12:30", NUMBER_READ_NONE, {}},
        {ClassifyDecimal, "12345", NUMBER_READ_TELEPHONE, {}},
        {ClassifyDecimal, "3,5", NUMBER_READ_AMOUNT, {}},
        {ClassifyDecimal, "1,5:3", NUMBER_READ_NONE, {}},
        {ClassifyDecimal, "12.5", NUMBER_READ_HOUR, {}},
        {ClassifyDecimal, "1.2.3", NUMBER_READ_NONE, {}},
        {ClassifyDecimal, "1.5-2", NUMBER_READ_NONE, {}},
        {ClassifyDecimal, "1.234", NUMBER_READ_DATE, {}},
        {ClassifyDecimal, "1.234,567", NUMBER_READ_NONE, {}},
        {ClassifyDecimal, "1,234.56", NUMBER_READ_AMOUNT, {}},
        {ClassifyDecimal, "1.234,5", NUMBER_READ_CARDINAL, {}},
        {ClassifyDecimal, "1,2,3", NUMBER_READ_CARDINAL, {}},
        {ClassifyCode, "1234", NUMBER_READ_NONE, {}},
        {ClassifyCode, "12.5", NUMBER_READ_CODE, {}},
        {ClassifyCode, "1,2,3", NUMBER_READ_CODE, {}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " reading kind " + std::to_string(c.readingKind));
        TokenSite site(&ops, nullptr, c.number, c.after);
        bool taken = true;
        const NumberTokenType token = site.classify(c.classify, c.readingKind, &taken);
        EXPECT_FALSE(taken);
        EXPECT_EQ(token.kind, 0);
        EXPECT_EQ(token.subKind, 0);
        // The text is compared with the whole input, sign included: after ClassifyTime refuses
        // "-10:30" the minus must still be there for whoever reads it next.
        EXPECT_STREQ(token.text, c.number);
        EXPECT_EQ(token.readingKind, c.readingKind);
        // Consumed chunks have their text replaced by "n", so the unchanged text shows that
        // nothing was taken. It matters for "libra" followed by "de", where the first word of a
        // two-word name fits and the second does not. With no chunk after the number, the entry
        // there has an empty text.
        EXPECT_STREQ(site.window()[1].text, c.after.empty() ? "" : c.after[0]);
        EXPECT_EQ(site.sentence()->skip, 0);
    }
}

// What a classifier has parsed goes into the part of the payload that belongs to its kind, from
// which the token can be read without parsing the text again. Signs and tails that were cut from
// the token text are found here.
TEST_F(InternalRecord, PayloadsOfTakenTokens) {
    bool taken = false;
    {
        // A year of two digits is completed, 04 to 2004, and the order string is passed on with
        // the parts. The minus in front does not disturb the day.
        TokenSite site(&ops, nullptr, "-25/12/04", {}, "dmy");
        const NumberTokenType t = site.classify(ClassifyDate, NUMBER_READ_NONE, &taken);
        EXPECT_EQ(t.payload.date.form, 8u);
        EXPECT_STREQ(t.payload.date.order, "dmy");
        EXPECT_EQ(t.payload.date.day, 25u);
        EXPECT_EQ(t.payload.date.month, 12u);
        EXPECT_EQ(t.payload.date.year, 2004u);
    }
    {
        // The compact form has no separators and is cut by position: 2004, 12, 25. The capital "B"
        // works like the small one and is kept as given in the payload.
        TokenSite site(&ops, nullptr, "20041225", {}, "B");
        const NumberTokenType t = site.classify(ClassifyDate, NUMBER_READ_DATE, &taken);
        EXPECT_TRUE(taken);
        EXPECT_STREQ(t.payload.date.order, "B");
        EXPECT_EQ(t.payload.date.day, 25u);
        EXPECT_EQ(t.payload.date.month, 12u);
        EXPECT_EQ(t.payload.date.year, 2004u);
    }
    {
        // The digits after the comma are no longer in the token text, so the payload is the only
        // place from which "coma cinco" can still be read.
        TokenSite site(&ops, nullptr, "10:30,5", {});
        const NumberTokenType t = site.classify(ClassifyTime, NUMBER_READ_NONE, &taken);
        EXPECT_EQ(t.payload.time.hasFraction, 1);
        EXPECT_STREQ(t.payload.time.fraction, "5");
    }
    {
        // The part after the comma is an extension, kept apart from the digits so that the
        // grouping of the main number into pairs does not run on into it.
        TokenSite site(&ops, nullptr, "0612345,12", {});
        const NumberTokenType t = site.classify(ClassifyTelephone, NUMBER_READ_TELEPHONE, &taken);
        EXPECT_EQ(t.payload.telephone.hasExtension, 1);
        EXPECT_STREQ(t.payload.telephone.extension, "12");
    }
    {
        // The code's second half and its sign are both cut from the token text. The minus flag is
        // what remains of the sign, and a code such as "-12" is read with "menos" in front.
        TokenSite site(&ops, nullptr, "-123,45", {});
        const NumberTokenType t = site.classify(ClassifyCode, NUMBER_READ_CODE, &taken);
        EXPECT_EQ(t.payload.code.hasSecond, 1);
        EXPECT_STREQ(t.payload.code.second, "45");
        EXPECT_EQ(t.payload.code.minus, 1);
        EXPECT_EQ(t.payload.code.plus, 0);
    }
    struct Number {
        Classifier classify;
        const char* text;
        int32_t readingKind;
        // The integer part keeps its grouping points: "-1.234,56" gives "1.234" and "56", with the
        // minus only in its flag. Whoever turns it into a cardinal has to allow for the points.
        const char* integer;
        // Empty when the number has no decimals; it is compared as a string, so it must not be
        // null.
        const char* decimals;
        uint8_t minus, plus;
    };
    const Number numbers[] = {
        {ClassifyDecimal, "+3,5", NUMBER_READ_NONE, "3", "5", 0, 1},
        {ClassifyDecimal, "-1.234,56", NUMBER_READ_NONE, "1.234", "56", 1, 0},
        {ClassifyDecimal, "1.234.567", NUMBER_READ_NONE, "1.234.567", "", 0, 0},
        {ClassifyDecimal, "12345", NUMBER_READ_NONE, "12345", "", 0, 0},
        {ClassifyGrouped, "-12,5", NUMBER_READ_GROUPED, "12", "5", 1, 0},
        {ClassifyGrouped, "1.234,5", NUMBER_READ_GROUPED, "1.234", "5", 0, 0},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.text);
        TokenSite site(&ops, nullptr, n.text, {});
        const NumberTokenType t = site.classify(n.classify, n.readingKind, &taken);
        EXPECT_STREQ(t.payload.number.integer, n.integer);
        EXPECT_STREQ(t.payload.number.decimals, n.decimals);
        EXPECT_EQ(t.payload.number.minus, n.minus);
        EXPECT_EQ(t.payload.number.plus, n.plus);
    }
}

// The currency may stand on either side of the number, but only chunks after it are consumed and
// counted in skip. A sign in front wins: with "€." before and "euro" after, "euro" stays in the
// window. Names and codes are reduced to one symbol, so "EUR" and "euro" both give the euro sign.
TEST_F(InternalRecord, CurrencyFromTheChunksAroundConsumingThoseAfter) {
    struct Case {
        const char* before;
        const char* number;
        std::vector<const char*> after;
        const char* symbol;
        // Set when the point is the decimal separator. In "12.50" and "1,234.56" it is; in
        // "1.234", "1.2.3" and "1.234,56" the points are not decimal ones and the flag stays 0.
        uint8_t decimalPoint;
        uint8_t minus;
        int32_t skip;
        std::vector<const char*> afterwards;  // the chunk texts after the number
    };
    // The rows hold only pointers, so this string has to be declared before the table and outlive
    // it. Nine of the twelve signs in the last row fit the symbol field.
    const std::string nineDollars(9, '$');
    const Case cases[] = {
        {nullptr, "100", {"euro", "y"}, kEuro, 0, 0, 1, {"n", "y"}},
        {nullptr, "100", {"EUR"}, kEuro, 0, 0, 1, {"n"}},
        {nullptr, "3", {"dólares"_et}, "$", 0, 0, 1, {"n"}},
        {nullptr, "3", {"JPY"}, "¥"_et, 0, 0, 1, {"n"}},
        {nullptr, "3", {"esp"}, "|", 0, 0, 1, {"n"}},
        {nullptr, "3", {"pesos"}, "_", 0, 0, 1, {"n"}},
        {nullptr, "3", {"reales"}, "~", 0, 0, 1, {"n"}},
        {nullptr, "3", {"GBP"}, "£"_et, 0, 0, 1, {"n"}},
        {nullptr, "5", {"libra", "esterlina", "y"}, "£"_et, 0, 0, 2, {"n", "n", "y"}},
        {nullptr, "5", {"libra", "esterlinas"}, "£"_et, 0, 0, 2, {"n", "n"}},
        {"$", "5", {"y"}, "$", 0, 0, 0, {"y"}},
        {"€."_et, "-5", {"euro"}, "€."_et, 0, 1, 0, {"euro"}},
        {nullptr, "12.50", {"$"}, "$", 1, 0, 1, {"n"}},
        {nullptr, "12.5", {"¥"_et}, "¥"_et, 1, 0, 1, {"n"}},
        {nullptr, "1.234", {"$"}, "$", 0, 0, 1, {"n"}},
        {nullptr, "1.2.3", {"$"}, "$", 0, 0, 1, {"n"}},
        {nullptr, "1,234.56", {"$"}, "$", 1, 0, 1, {"n"}},
        {nullptr, "1.234,56", {kEuro}, kEuro, 0, 0, 1, {"n"}},
        {nullptr, "1.234,5", {kEuro}, kEuro, 0, 0, 1, {"n"}},
        {nullptr, "1,5", {"$"}, "$", 0, 0, 1, {"n"}},
        // a sign chunk too long for the symbol field is cut
        {nullptr, "5", {"$$$$$$$$$$$$"}, nineDollars.c_str(), 0, 0, 1, {"n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "") + " " + c.number + " " + c.after[0]);
        TokenSite site(&ops, c.before, c.number, c.after);
        bool taken = false;
        const NumberTokenType t = site.classify(ClassifyCurrency, NUMBER_READ_NONE, &taken);
        EXPECT_TRUE(taken);
        EXPECT_STREQ(t.payload.currency.symbol, c.symbol);
        EXPECT_EQ(t.payload.currency.decimalPoint, c.decimalPoint);
        EXPECT_EQ(t.payload.currency.minus, c.minus);
        EXPECT_EQ(site.sentence()->skip, c.skip);
        // A chunk in front moves the number from index 0 to 1, and so the first chunk after it
        // from 1 to 2.
        const size_t first = c.before ? 2 : 1;
        for (size_t i = 0; i < c.afterwards.size(); ++i) {
            // For "libra", "esterlina", "y" the texts become "n", "n", "y": both words of the name
            // are taken and the next word is left alone.
            EXPECT_STREQ(site.window()[first + i].text, c.afterwards[i]) << i;
        }
    }
}

// No window, or a FINE record before the chunk, means no neighbour; the
// chunks after a FINE record are not the sentence's.
TEST_F(InternalRecord, NeighboursEndAtTheWindowsEnd) {
    LesSentence sentence{{}};
    sentence.get()->numbers = &ops;
    // A context without a window, as a caller may pass. Classifiers that look at neighbours must
    // treat it as a number standing alone.
    const spanish::TokenContext alone{sentence.get(), 0, "dmy", nullptr, "100"};
    EXPECT_EQ(alone.neighbour(1), nullptr);
    EXPECT_EQ(alone.neighbour(-1), nullptr);
    NumberTokenType token{};
    SNVNumReaderInit(&token, "100");
    EXPECT_EQ(ClassifyCurrency(alone, &token), 0);
    EXPECT_EQ(ClassifyOrdinal(alone, &token), 0);

    // The leading FINE record carries a "$" on purpose: its kind, not its text, must end the
    // window. If the text counted, this would be five score dollars instead of a bare number.
    ChunkWindow window({{"$", LesChunkKind::FINE},
                        {"100", LesChunkKind::NUMERO},
                        {"", LesChunkKind::FINE},
                        {"euro", LesChunkKind::PAROLA}});
    const spanish::TokenContext atEnd{sentence.get(), 1, "dmy", window.get(), "100"};
    EXPECT_EQ(atEnd.neighbour(-1), nullptr);
    EXPECT_EQ(atEnd.neighbour(1), nullptr);
    // The chunk two places on is a real word, "euro", but a FINE record lies between. The look-up
    // therefore has to stop at the record on its way and can't simply index the window.
    EXPECT_EQ(atEnd.neighbour(2), nullptr);
    // The token is used again without a new init, which works because the refusals above left it
    // plain.
    EXPECT_EQ(ClassifyCurrency(atEnd, &token), 0);
    EXPECT_STREQ(window[3].text, "euro");

    std::vector<char> out(SNV_NUMBER_READING_SIZE);
    // The same two situations through the whole reader: "cien" alone shows that neither the "$"
    // nor the "euro" beyond the FINE records was used, and the call without a window must get by
    // without neighbours too.
    EXPECT_EQ(words(ReadNumericToken(sentence.get(), 0, 1, "dmy", window.get(), out.data(), "100")), "cien");
    EXPECT_EQ(words(ReadNumericToken(sentence.get(), 0, 0, "dmy", nullptr, out.data(), "100")), "cien");
    EXPECT_EQ(sentence.get()->skip, 0);
}

// A number such as "10,30" fits more than one classifier, so the order decides how it is read. The
// reading kind brings its own classifier to the front.
TEST(ClassifierOrder, TheReadingKindsClassifierComesFirst) {
    // The starting order, with ClassifyDate first. A kind without a classifier of its own, or an
    // unknown one such as 99 or -1, therefore shows up as dates still being first.
    const Classifier defaults[] = {ClassifyDate,      ClassifyTime,    ClassifyOrdinal,
                                   ClassifyCurrency,  ClassifyGrouped, ClassifyFraction,
                                   ClassifyTelephone, ClassifyDecimal, ClassifyCode};
    struct Case {
        int32_t readingKind;
        Classifier first;
    };
    const Case cases[] = {
        {NUMBER_READ_TELEPHONE, ClassifyTelephone},
        {NUMBER_READ_CODE, ClassifyCode},
        {NUMBER_READ_ORDINAL, ClassifyOrdinal},
        {NUMBER_READ_HOUR, ClassifyTime},
        {NUMBER_READ_GROUPED, ClassifyGrouped},
        {NUMBER_READ_CARDINAL, ClassifyDecimal},
        {NUMBER_READ_FRACTION, ClassifyFraction},
        {NUMBER_READ_CURRENCY, ClassifyCurrency},
        {NUMBER_READ_NONE, ClassifyDate},
        {NUMBER_READ_AMOUNT, ClassifyDate},
        {NUMBER_READ_DATE, ClassifyDate},
        {NUMBER_READ_MASCULINE_ORDINAL, ClassifyDate},
        {99, ClassifyDate},
        {-1, ClassifyDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readingKind);
        Classifier order[spanish::kClassifiers];
        // SetClassifierOrder works in place, so each row needs a new copy. The list above must
        // have exactly kClassifiers entries: with more, the copy would run past the array.
        std::copy(std::begin(defaults), std::end(defaults), order);
        SetClassifierOrder(order, c.readingKind);
        // The first is the kind's; the others keep their order.
        EXPECT_EQ(order[0], c.first);
        // The expected tail is the starting order without the chosen classifier. For a fraction
        // that is dates, times, ordinals, currencies, grouped numbers, telephone numbers,
        // decimals, codes: the chosen one is moved, not swapped with the first.
        std::vector<Classifier> rest;
        for (Classifier d : defaults) {
            if (d != c.first) rest.push_back(d);
        }
        EXPECT_EQ(std::vector<Classifier>(order + 1, order + spanish::kClassifiers), rest);
    }
}

// ---- slot 9 of the bound module ---------------------------------------------------

TEST_F(NumericTokens, PlainDatesTimesDecimalsAndTelephoneNumbers) {
    struct Case {
        const char* number;
        std::vector<const char*> after;
        const char* words;
    };
    const Case cases[] = {
        {"25/12/2004", {}, "veinticinco de diciembre de dosmil cuatro"},
        {"1/2/85", {}, "uno de febrero de mil novecientos ochenta y cinco"},
        {"25/12", {}, "veinticinco # doce"},
        {"1/2", {}, "medio"},
        {"3/4", {}, "tres cuartos"},
        {"-1/2", {}, "menos medio"},
        {"5/8", {}, "cinco octavos"},
        {"7/8", {}, "siete octavos"},
        {"2/10", {}, "dos décimos"_et},
        {"9/8", {}, "nueve # ocho"},
        {"10:30", {}, "diez # treinta"},
        {"10.30", {}, "diez # treinta"},
        {"10,30", {}, "diez # treinta"},
        {"10:30,5", {}, "diez # treinta # coma cinco"},
        {"9:05:20", {}, "nueve # cinco minutos # veinte segundos"},
        {"3,5", {}, "tres coma cinco"},
        // a point before digits that are no group of three is a decimal point
        {"3.5", {}, "tres punto cinco"},
        {"4.9999", {}, "cuatro punto # nueve # nueve # nueve # nueve"},
        {"3.500", {}, "tresmil quinientos"},
        {"12,75", {}, "doce coma setenta y cinco"},
        {"3,05", {}, "tres # cero cinco"},  // a comma may part hours and minutes
        {"24:00", {}, "veinticuatro # cero cero"},
        {"1.234.567", {}, "un millón # doscientos treinta y cuatromil # quinientos sesenta y siete"_et},
        {"1.234,56", {}, "mil doscientos treinta y cuatro # coma cincuenta y seis"},
        {"1.234,567", {}, "uno # doscientos treinta y cuatro # quinientos sesenta y siete"},
        {"12345", {}, "docemil trescientos cuarenta y cinco"},
        {"1234", {}, "mil doscientos treinta y cuatro"},
        {"5", {}, "cinco"},
        {"-12", {}, "menos doce"},
        {"+5", {}, "más cinco"_et},
        {"123456", {}, "doce # treinta y cuatro # cincuenta y seis"},
        {"0612345678", {}, "cero seis # doce # treinta y cuatro # cincuenta y seis # setenta y ocho"},
        {"061234", {}, "cero seis # doce # treinta y cuatro"},
        {"1", {"º"_et}, "priméro"_et},
        {"3", {"°"_et, "piso"}, "tercéro"_et},
        {"2", {".º"_et, "piso"}, "segundo"},
        {"15", {".º"_et}, "décimoquínto"_et},
        {"20", {"°"_et, "C"}, "veinte grados"},
        {"50", {"%"}, "cincuenta"},
        {"3,5", {"%"}, "tres coma cinco"},
        {"97.6", {"%"}, "noventa y siete punto seis"},
        {"10,30", {"%"}, "diez coma treinta"},
    };
    // The helper builds a new sentence and window for each call, so no row sees the chunks another
    // one consumed.
    for (const Case& c : cases) EXPECT_EQ(read(c.number, NUMBER_READ_NONE, c.after), c.words) << c.number;
}

// The reading kind is a preference: where the digits don't fit it, the number is read in parts, as
// "10.5" asked for as an ordinal gives "diez # cinco". In telephone numbers an odd count of digits
// leaves a group of three that is read digit by digit: "12345" is "uno dos tres # cuarenta y
// cinco".
TEST_F(NumericTokens, TheReadingKindTheTextAsksFor) {
    struct Case {
        const char* number;
        int32_t readingKind;
        // The order tells which part of a date comes first, "12/25" being Christmas Day only with
        // the month in front. The order "b" alone is not enough for the compact form: "20041225"
        // also needs the date reading kind and otherwise falls into pairs.
        const char* order;
        const char* words;
    };
    const Case cases[] = {
        {"0612345678", NUMBER_READ_TELEPHONE, "dmy",
         "cero seis # doce # treinta y cuatro # cincuenta y seis # setenta y ocho"},
        {"0612345,12", NUMBER_READ_TELEPHONE, "dmy", "cero seis # uno dos tres # cuarenta y cinco # doce"},
        {"12345", NUMBER_READ_TELEPHONE, "dmy", "uno dos tres # cuarenta y cinco"},
        {"1234", NUMBER_READ_CODE, "dmy", "uno # dos # tres # cuatro"},
        {"123,45", NUMBER_READ_CODE, "dmy", "uno dos tres coma cuatro cinco"},
        {"-12", NUMBER_READ_CODE, "dmy", "menos uno dos"},
        {"12.5", NUMBER_READ_CODE, "dmy", "uno dos # cinco"},
        {"1", NUMBER_READ_MASCULINE_ORDINAL, "dmy", "priméro"_et},
        {"21", NUMBER_READ_FEMININE_ORDINAL, "dmy", "vigésimapriméra"_et},
        {"-2", NUMBER_READ_FEMININE_ORDINAL, "dmy", "segunda"},
        {"2000", NUMBER_READ_MASCULINE_ORDINAL, "dmy", "dosmil ésimo"_et},
        {"10.5", NUMBER_READ_MASCULINE_ORDINAL, "dmy", "diez # cinco"},
        {"10:30", NUMBER_READ_HOUR, "dmy", "diez # treinta"},
        {"10.30", NUMBER_READ_DATE, "dmy", "diez # treinta"},
        {"25/12/2004", NUMBER_READ_DATE, "dmy", "veinticinco de diciembre de dosmil cuatro"},
        {"12/25/2004", NUMBER_READ_DATE, "mdy", "veinticinco de diciembre de dosmil cuatro"},
        {"20041225", NUMBER_READ_DATE, "b", "veinticinco de diciembre de dosmil cuatro"},
        {"20041225", NUMBER_READ_DATE, "dmy", "veinte # cero cuatro # doce # veinticinco"},
        {"20041225", NUMBER_READ_NONE, "b", "veinte # cero cuatro # doce # veinticinco"},
        // orders without a year read none
        {"25/12", NUMBER_READ_DATE, "dm", "veinticinco de diciembre"},
        {"25/12", NUMBER_READ_NONE, "dm", "veinticinco de diciembre"},
        {"12/25", NUMBER_READ_DATE, "md", "veinticinco de diciembre"},
        {"2004", NUMBER_READ_DATE, "y", "de dosmil cuatro"},
        {"123456", NUMBER_READ_CARDINAL, "dmy", "cientoveintitresmil # cuatrocientos cincuenta y seis"},
        {"1.234", NUMBER_READ_AMOUNT, "dmy", "mil doscientos treinta y cuatro"},
        {"1.234,567", NUMBER_READ_AMOUNT, "dmy", "mil doscientos treinta y cuatro # coma quinientos sesenta y siete"},
        {"1.234,5", NUMBER_READ_GROUPED, "dmy", "mil doscientos treinta y cuatro # coma cinco"},
        {"1.234", NUMBER_READ_GROUPED, "dmy", "mil doscientos treinta y cuatro"},
        {"12,5", NUMBER_READ_GROUPED, "dmy", "doce # coma cinco"},
        {"1/2", NUMBER_READ_FRACTION, "dmy", "medio"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.number, c.readingKind, {}, c.order), c.words) << c.number << " kind " << c.readingKind;
    }
}

// The names are matched as whole words in certain spellings: "euro" is taken, "euros" and "libras"
// are not, and then the number is read alone with nothing consumed. After a match the reading
// supplies the right form itself, so "100" with "euro" becomes "cien euros" and "5" with "libra
// esterlina" becomes plural.
TEST_F(NumericTokens, CurrencyAmountsBeforeAndAfterTheirNames) {
    struct Case {
        const char* before;
        const char* number;
        std::vector<const char*> after;
        int32_t readingKind;
        const char* words;
        // How many chunks after the number the reading covers: 2 for "libra esterlina", 0 for a
        // sign in front. The row of twelve "$" has 1: the chunk is consumed as a sign although no
        // name is found for it.
        int32_t skip;
    };
    const Case cases[] = {
        {nullptr, "100", {"euro"}, NUMBER_READ_NONE, "cien euros", 1},
        {nullptr, "100", {"EUR"}, NUMBER_READ_NONE, "cien euros", 1},
        {nullptr, "100", {"euros"}, NUMBER_READ_NONE, "cien", 0},
        {nullptr, "5", {"libras"}, NUMBER_READ_NONE, "cinco", 0},
        {nullptr, "5", {"libra", "esterlina"}, NUMBER_READ_NONE, "cinco libras esterlinas", 2},
        {nullptr, "1", {"libra", "esterlina"}, NUMBER_READ_NONE, "una libra esterlina", 2},
        {nullptr, "1", {"peseta"}, NUMBER_READ_NONE, "una peseta", 1},
        {nullptr, "1", {"usd"}, NUMBER_READ_NONE, "un dólar"_et, 1},
        {"$", "5", {}, NUMBER_READ_NONE, "cinco dólares"_et, 0},
        {"€"_et, "1,50", {}, NUMBER_READ_NONE, "un euro y cincuenta céntimos"_et, 0},
        {nullptr, "12.50", {"$"}, NUMBER_READ_NONE, "doce dólares y cincuenta centavos"_et, 1},
        {nullptr, "1.234", {"$"}, NUMBER_READ_NONE, "mil doscientos treinta y cuatro dólares"_et, 1},
        {nullptr, "-5", {"$"}, NUMBER_READ_NONE, "menos cinco dólares"_et, 1},
        {nullptr, "0,05", {"$"}, NUMBER_READ_NONE, "cinco centavos de dólar"_et, 1},
        {nullptr, "12.5", {"$"}, NUMBER_READ_NONE, "doce punto cinco dólares"_et, 1},
        // a currency decides over the reading kind the text asked for
        {nullptr, "10,30", {kEuro}, NUMBER_READ_NONE, "diez euros y treinta céntimos"_et, 1},
        {nullptr, "10,30", {"ESP"}, NUMBER_READ_NONE, "diez # treinta", 0},
        {nullptr, "25", {"$"}, NUMBER_READ_MASCULINE_ORDINAL, "veinticinco dólares"_et, 1},
        {nullptr,
         "0612345678",
         {kEuro},
         NUMBER_READ_TELEPHONE,
         "seiscientos doce millones # trescientos cuarenta y cincomil # seiscientos setenta y ocho euros",
         1},
        // a sign chunk without a currency name: the number alone
        {nullptr, "1", {"$$$$$$$$$$$$"}, NUMBER_READ_NONE, "uno", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "") + " " + c.number);
        TokenSite site(&ops, c.before, c.number, c.after);
        // The reading has to come first, since it is what sets the skip count checked below.
        EXPECT_EQ(site.read(c.readingKind), c.words);
        EXPECT_EQ(site.sentence()->skip, c.skip);
    }
}

// A plus sign between two numbers is read with the first and taken from
// the chunks; anywhere else it is left where it is.
TEST_F(NumericTokens, PlusBetweenTwoNumbers) {
    struct Case {
        const char* number;
        std::vector<const char*> after;
        const char* words;
        int32_t skip;
    };
    const Case cases[] = {
        {"4", {"+", "1"}, "cuatro más"_et, 1}, {"1,5", {"+", "2,5"}, "uno coma cinco más"_et, 1},
        {"10", {"+", "años"_et}, "diez", 0},   {"10", {"+"}, "diez", 0},
        {"4", {"-", "1"}, "cuatro", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        TokenSite site(&ops, nullptr, c.number, c.after);
        EXPECT_EQ(site.read(NUMBER_READ_NONE), c.words);
        EXPECT_EQ(site.sentence()->skip, c.skip);
    }
}

// Amounts and extensions that are easily misread: the Spanish decimal comma,
// decimals that are no cents, long integers, an extension after the pairs.
TEST_F(NumericTokens, MendedReadings) {
    struct Case {
        const char* number;
        std::vector<const char*> after;
        int32_t readingKind;
        const char* words;
    };
    const Case cases[] = {
        // the usual Spanish form of an amount keeps its comma as the decimal separator
        {"1.234,56", {kEuro}, NUMBER_READ_NONE, "mil doscientos treinta y cuatro euros y cincuenta y seis céntimos"_et},
        {"1,234.56", {"$"}, NUMBER_READ_NONE, "mil doscientos treinta y cuatro dólares y cincuenta y seis centavos"_et},
        {"1,234,567.89",
         {"$"},
         NUMBER_READ_NONE,
         "un millón # doscientos treinta y cuatromil # quinientos sesenta y siete dólares y ochenta y nueve centavos"_et},
        // decimals that are no cents take the plural name
        {"12,1", {"$"}, NUMBER_READ_NONE, "doce punto uno dólares"_et},
        {"1,5", {kEuro}, NUMBER_READ_NONE, "uno punto cinco euros"},
        // more than twenty-four digits are read one by one, not cut
        {"1234567890123456789012345",
         {kEuro},
         NUMBER_READ_NONE,
         "uno # dos # tres # cuatro # cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # "
         "cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # cinco euros"},
        {"1234567890123",
         {kEuro},
         NUMBER_READ_NONE,
         "un billón # doscientos treinta y cuatro mil quinientos sesenta y siete millones # ochocientos noventamil # cientoveintitrés euros"_et},
        // the extension does not fuse with the last pair
        {"06123458,12", {}, NUMBER_READ_TELEPHONE, "cero seis # doce # treinta y cuatro # cincuenta y ocho # doce"},
        {"0612345,-12", {}, NUMBER_READ_TELEPHONE, "cero seis # uno dos tres # cuarenta y cinco # menos doce"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.number, c.readingKind, c.after), c.words) << c.number;
}

TEST_F(NumericTokens, NothingToReadAndTooLongChunks) {
    TokenSite site(&ops, nullptr, "12", {});
    std::vector<char> out(SNV_NUMBER_READING_SIZE);
    std::strcpy(out.data(), "stale");
    // A null chunk text gives the buffer back untouched, so the caller still finds the earlier
    // reading in it.
    EXPECT_EQ(ops.numberChunk(site.sentence(), 0, 0, "dmy", site.window().get(), out.data(), nullptr), out.data());
    EXPECT_STREQ(out.data(), "stale");

    // A chunk is read by its first 63 characters.
    const std::string longDigits = std::string(40, '1') + std::string(30, '2');
    const std::string first = longDigits.substr(0, SNV_NUMBER_TEXT_SIZE - 1);
    EXPECT_EQ(read(longDigits.c_str()), read(first.c_str()));
    // The same limit must hold when the number is read as an amount and, below, as an ordinal,
    // where the extra "5" at the end lies beyond the cut and may change nothing.
    EXPECT_EQ(read(longDigits.c_str(), NUMBER_READ_NONE, {kEuro}), read(first.c_str(), NUMBER_READ_NONE, {kEuro}));
    EXPECT_EQ(read((longDigits + "5").c_str(), NUMBER_READ_MASCULINE_ORDINAL),
              read(first.c_str(), NUMBER_READ_MASCULINE_ORDINAL));

    // Without a number-reading record nothing is read, and nothing breaks.
    TokenSite orphan(nullptr, nullptr, "25/12/2004", {kEuro});
    std::strcpy(out.data(), "stale");
    EXPECT_EQ(ReadNumericToken(orphan.sentence(), 0, 0, "dmy", orphan.window().get(), out.data(), "25/12/2004"),
              out.data());
    // In contrast to the null text above, the buffer is emptied here: the old reading must not
    // pass for that of this number.
    EXPECT_STREQ(out.data(), "");
    // Sentence, order and window may all be null at once; the buffer still comes back. In the next
    // call the buffer itself is null and so is the result.
    EXPECT_EQ(ReadNumericToken(nullptr, 0, 0, nullptr, nullptr, out.data(), "12"), out.data());
    EXPECT_EQ(ReadNumericToken(nullptr, 0, 0, "dmy", nullptr, nullptr, "12"), nullptr);
}

// The longest chunk of each kind reads well within the buffer LES hands
// over (the site checks the length).
TEST_F(NumericTokens, LongestChunksFitTheReadingBuffer) {
    const std::string digits(SNV_NUMBER_TEXT_SIZE - 1, '7');
    // The leading "06" makes it a telephone number, read in pairs; 61 fours fill it up to 63
    // characters.
    const std::string pairs = "06" + std::string(SNV_NUMBER_TEXT_SIZE - 3, '4');
    // Two characters, thirty fours, a comma and thirty sevens: 63 in all, with an extension as
    // long as the main number allows.
    const std::string extension = "06" + std::string(30, '4') + "," + std::string(30, '7');
    const std::string decimals = std::string(31, '3') + "," + std::string(31, '3');
    // Groups are added while the text stays within 60 characters, which leaves room for the ",56"
    // and the end mark. It stops at 57 with fourteen groups and ends up 60 long.
    std::string dotted = "1";
    while (dotted.size() + 4 <= SNV_NUMBER_TEXT_SIZE - 4) dotted += ".234";
    dotted += ",56";
    // Thirty-one times "7/" and a last 7 make 63 characters: no date or fraction, but the largest
    // number of separate parts to be read.
    const std::string parts = [] {
        std::string s;
        while (s.size() + 2 <= SNV_NUMBER_TEXT_SIZE - 1) s += "7/";
        return s + "7";
    }();
    // Every kind is tried with every text, fitting or not, because a kind that refuses the text
    // sends it down another path whose reading may be longer.
    for (int32_t kind : {NUMBER_READ_NONE, NUMBER_READ_TELEPHONE, NUMBER_READ_CODE, NUMBER_READ_AMOUNT,
                         NUMBER_READ_MASCULINE_ORDINAL, NUMBER_READ_HOUR, NUMBER_READ_CARDINAL}) {
        for (const std::string& text : {digits, pairs, extension, decimals, dotted, parts}) {
            SCOPED_TRACE(text + " kind " + std::to_string(kind));
            EXPECT_FALSE(read(text.c_str(), kind).empty());
            // With a currency after it the number may be read as an amount instead, and the name
            // adds to the length; "libra esterlina" below is the two-word case.
            EXPECT_FALSE(read(text.c_str(), kind, {"$"}).empty());
            EXPECT_FALSE(read(text.c_str(), kind, {"libra", "esterlina"}).empty());
        }
    }
}

}  // namespace
