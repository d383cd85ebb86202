// The Spanish readers of classified number tokens: ordinals, times, dates,
// amounts and fractions, read through the record IniNumeri fills.
#include "numeric_token_site.h"
#include "snv/engine_text.h"

namespace {

using spanish::Classifier;
using spanishtest::InternalRecord;
using spanishtest::kEuro;
using spanishtest::NumericTokens;
using spanishtest::TokenSite;
using spanishtest::words;

// The ordinal is put together place by place, with each part in the asked gender and no blank
// between: "23" feminine is "vigésima" and "tercéra" run together. The place follows from the
// length of the text, so in "1:2" the 1 stands for a hundred and the colon, in the tens, adds only
// "o". Leading zeros add nothing ("020" reads as 20). From two thousand on the thousands are a
// cardinal followed by a separate "ésimo" or "ésima".
TEST_F(InternalRecord, OrdinalsByPlaceAndGender) {
    struct Case {
        const char* digits;
        uint8_t masculine;
        const char* words;
    };
    const Case cases[] = {
        {"1", 1, "priméro"_et},
        {"1", 0, "priméra"_et},
        {"2", 1, "segundo"},
        {"3", 0, "tercéra"_et},
        {"9", 1, "novéno"_et},
        {"10", 1, "décimo"_et},
        {"11", 1, "décimopriméro"_et},
        {"21", 1, "vigésimopriméro"_et},
        {"23", 0, "vigésimatercéra"_et},
        {"99", 1, "nonagésimonovéno"_et},
        {"100", 1, "centésimo"_et},
        {"101", 1, "centésimopriméro"_et},
        {"300", 1, "tricentesimo"},
        {"999", 0, "noningentesimanonagésimanovéna"_et},
        {"1000", 1, "milésimo"_et},
        {"1001", 1, "milésimopriméro"_et},
        {"2000", 1, "dosmil ésimo"_et},
        {"2000", 0, "dosmil ésima"_et},
        {"0", 1, ""},
        {"020", 1, "vigésimo"_et},
        {"1:2", 1, "centésimoosegundo"_et},  // a character that is no digit gets the vowel alone
        {"", 1, ""},
        // more than 11 digits: the cardinal
        {"123456789012", 1,
         "cientoveintitrés mil cuatrocientos cincuenta y seis millones # setecientos ochenta y nuevemil # doce"_et},
    };
    for (const Case& c : cases) {
        std::vector<char> out(SNV_NUMBER_READING_SIZE);
        // ReadOrdinal replaces what the buffer holds. The old text matters most for "0" and "",
        // which have no words: the buffer must come back empty, not unchanged.
        std::strcpy(out.data(), "stale");
        EXPECT_EQ(ReadOrdinal(&ops, out.data(), c.digits, c.masculine), out.data());
        EXPECT_EQ(words(out.data()), c.words) << c.digits << " masculine " << int(c.masculine);
    }
}

// With two parts the minutes are a bare number and keep a leading zero ("cero cinco"). With a
// second colon, minutes and seconds get their unit names, parts that are zero drop out, and "y"
// joins the seconds only where the minutes are zero: 10:00:01 is "diez # y un segundo", 10:05:01
// "diez # cinco minutos # un segundo". A hyphen before the third part keeps the numbers bare.
TEST_F(InternalRecord, Times) {
    const std::pair<const char*, const char*> cases[] = {
        {"10:30", "diez # treinta"},
        {"10:00", "diez"},
        {"10:", "diez"},
        {"10:05", "diez # cero cinco"},
        {"9.15", "nueve # quince"},
        {"01:30", "uno # treinta"},
        {"00:30", "cero cero # treinta"},
        {"10:30-45", "diez # treinta # cuarenta y cinco"},
        {"10:30:15", "diez # treinta minutos # quince segundos"},
        {"10:01:00", "diez # un minuto"},
        {"10:00:01", "diez # y un segundo"},
        {"10:05:01", "diez # cinco minutos # un segundo"},
        {"10:00:00", "diez"},
        {"1030", ""},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<char> out(SNV_NUMBER_READING_SIZE);
        ReadTime(&ops, out.data(), text);
        EXPECT_EQ(words(out.data()), expected) << text;
    }
}

// A zero stands for a part the date lacks. "de" goes before the month only after a day, but before
// a year even when nothing precedes it. A month out of range has no name, yet its "de" is still
// written, so 3 and 13 give "tres de".
TEST_F(InternalRecord, Dates) {
    struct Case {
        uint32_t day, month, year;
        const char* words;
    };
    const Case cases[] = {
        {25, 12, 2004, "veinticinco de diciembre de dosmil cuatro"},
        {1, 1, 1999, "uno de enero de mil novecientos noventa y nueve"},
        {1, 0, 0, "uno"},
        {25, 12, 0, "veinticinco de diciembre"},
        {0, 5, 0, "mayo"},
        {0, 0, 2004, "de dosmil cuatro"},
        {3, 0, 2004, "tres de dosmil cuatro"},
        {3, 13, 0, "tres de"},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<char> out(SNV_NUMBER_READING_SIZE);
        EXPECT_EQ(ReadDate(&ops, out.data(), c.day, c.month, c.year), out.data());
        EXPECT_EQ(words(out.data()), c.words) << c.day << "/" << c.month << "/" << c.year;
    }
}

// Exactly two decimals are cents: "12,50" gives "doce euros y cincuenta céntimos", "5,00" drops
// them, and "0,05" names the cents alone, "de dólar". Another number of decimals is read after
// "punto" with the plural name. One takes the gender of the currency's name, "un euro" but "una
// peseta".
TEST_F(InternalRecord, AmountsWithAndWithoutCents) {
    struct Case {
        const char* amount;
        const char* symbol;
        const char* words;
    };
    const Case cases[] = {
        {"5", "$", "cinco dólares"_et},
        {"1", "$", "un dólar"_et},
        {"1", "$.", "un dólar"_et},
        {"1", kEuro, "un euro"},
        {"1", "¥"_et, "un yen"},
        {"1", "~", "un real"},
        {"1", "_", "un peso"},
        {"1", "£"_et, "una libra esterlina"},
        {"1", "£."_et, "una libra esterlina"},
        {"1", "|", "una peseta"},
        {"1", "$$", "uno"},  // no name: the number alone
        {"2", "£"_et, "dos libras esterlinas"},
        {"1234", "$", "mil doscientos treinta y cuatro dólares"_et},
        {"1.234", kEuro, "mil doscientos treinta y cuatro euros"},
        {"12,50", kEuro, "doce euros y cincuenta céntimos"_et},
        {"1,50", kEuro, "un euro y cincuenta céntimos"_et},
        {"1,01", kEuro, "un euro y un céntimo"_et},
        {"2,05", "$", "dos dólares y cinco centavos"_et},
        {"5,00", kEuro, "cinco euros"},
        {"0,05", "$", "cinco centavos de dólar"_et},
        {"0,50", kEuro, "cincuenta céntimos de euro"_et},
        {"0,01", "¥"_et, "un sen de yen"},
        {"12,5", "$", "doce punto cinco dólares"_et},
        // decimals that are no cents: the plural whatever they are
        {"12,1", "$", "doce punto uno dólares"_et},
        {"1,5", "$", "uno punto cinco dólares"_et},
        {"1,001", kEuro, "uno punto cero cero uno euros"},
        {"3,", kEuro, "tres punto euros"},
        // more digits than the cardinal reads: digit by digit
        {"1234567890123456789012345", kEuro,
         "uno # dos # tres # cuatro # cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # "
         "cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # cinco euros"},
        {"123456789012", kEuro,
         "cientoveintitrés mil cuatrocientos cincuenta y seis millones # setecientos ochenta y nuevemil # doce euros"_et},
    };
    for (const Case& c : cases) {
        std::vector<char> out(SNV_NUMBER_READING_SIZE);
        // ReadAmount appends, unlike ReadOrdinal: the "menos " already in the buffer has to
        // survive in front of the amount.
        std::strcpy(out.data(), "menos ");
        EXPECT_EQ(ReadAmount(&ops, out.data(), c.amount, c.symbol), out.data());
        EXPECT_EQ(words(out.data()), std::string("menos ") + c.words) << c.amount << " " << c.symbol;
    }
}

// The fraction words agree with the readers of the same numbers: a unit
// fraction of a denominator from 4 to 10, 100 or 1000 is "un" and the
// ordinal of the denominator (written without its stress marks), a fraction
// of more than one is its numerator's cardinal and the plural of the unit
// fraction; the halves, thirds and twentieths have words of their own.
TEST_F(InternalRecord, CommonFractionsAgreeWithTheOrdinalsAndCardinals) {
    // The letters are matched char by char, so this works only while a stressed letter is one char
    // in engine text. The place in the first string picks the plain letter in the second: "í" at 2
    // gives "i". With longer letters the index could run past the plain ones.
    const auto unstressed = [](std::string text) {
        const std::string stressed = "áéíóú"_et, plain = "aeiou";
        for (char& c : text) {
            if (const size_t at = stressed.find(c); at != std::string::npos) c = plain[at];
        }
        return text;
    };
    for (const char* denominator : {"4", "5", "6", "7", "8", "9", "10", "100", "1000"}) {
        const std::string fraction = std::string("1/") + denominator;
        std::vector<char> ordinal(SNV_NUMBER_READING_SIZE);
        ReadOrdinal(&ops, ordinal.data(), denominator, 1);
        // The assertion ends the test on a null result, which must not reach the std::string built
        // from it below.
        ASSERT_NE(GetFractionWords(fraction.c_str()), nullptr) << fraction;
        // Both sides lose their marks before comparison, so the ordinal "décimo" of 10 gives "un
        // decimo" whether or not the fraction's own words are written with the mark.
        EXPECT_EQ(unstressed(GetFractionWords(fraction.c_str())), "un " + unstressed(ordinal.data())) << fraction;
    }
    const std::pair<const char*, const char*> ofMore[] = {{"2/3", "1/3"}, {"3/4", "1/4"}};
    for (const auto& [fraction, unit] : ofMore) {
        std::vector<char> cardinal(SNV_NUMBER_READING_SIZE);
        // Only the first character of the fraction is read, its numerator, so the fractions listed
        // here need a numerator of one digit.
        SNVReadNumber(cardinal.data(), std::string(fraction, 1).c_str(), 0, &ops);
        ASSERT_NE(GetFractionWords(fraction), nullptr) << fraction;
        // Dropping the three characters of "un " and adding "s" makes the plural: "un tercio"
        // becomes "tercios", and with the cardinal of 2 in front "dos tercios".
        EXPECT_EQ(std::string(GetFractionWords(fraction)),
                  std::string(cardinal.data()) + " " + std::string(GetFractionWords(unit)).substr(3) + "s")
            << fraction;
    }
    const std::pair<const char*, const char*> ownWords[] = {
        {"1/2", "medio"}, {"1/3", "un tercio"}, {"1/20", "un veinteavo"}};
    for (const auto& [fraction, name] : ownWords) EXPECT_STREQ(GetFractionWords(fraction), name);
}

// Only the common fractions have words: neither another fraction nor a
// common one written otherwise.
TEST(Fractions, OnlyTheCommonFractionsHaveWords) {
    for (const char* text : {"1/2", "1/4", "1/1000", "3/4"}) EXPECT_EQ(IsCommonFraction(text), 1) << text;
    // The match is exact: a leading zero, a trailing blank or a third part is enough to miss.
    // "5/8" has no words here either, though the number reader does say "cinco octavos" for it, so
    // these two functions don't decide alone which fractions can be read.
    for (const char* text :
         {"5/8", "2/4", "1/2/3", "1/", "01/2", "1/02", "1/3 ", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(GetFractionWords(text), nullptr) << (text ? text : "(null)");
        EXPECT_EQ(IsCommonFraction(text), 0);
    }
}

}  // namespace
