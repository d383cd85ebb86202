// The Spanish readers of classified number tokens: ordinals, times, dates,
// amounts and fractions, read through the record IniNumeri fills.
#include "numeric_token_site.h"

namespace {

using spanish::Classifier;
using spanishtest::InternalRecord;
using spanishtest::kEuro;
using spanishtest::NumericTokens;
using spanishtest::TokenSite;
using spanishtest::words;

TEST_F(InternalRecord, OrdinalsByPlaceAndGender) {
    struct Case {
        const char* digits;
        uint8_t masculine;
        const char* words;
    };
    const Case cases[] = {
        {"1", 1, "prim\xE9ro"},
        {"1", 0, "prim\xE9ra"},
        {"2", 1, "segundo"},
        {"3", 0, "terc\xE9ra"},
        {"9", 1, "nov\xE9no"},
        {"10", 1,
         "d\xE9"
         "cimo"},
        {"11", 1,
         "d\xE9"
         "cimoprim\xE9ro"},
        {"21", 1, "vig\xE9simoprim\xE9ro"},
        {"23", 0, "vig\xE9simaterc\xE9ra"},
        {"99", 1, "nonag\xE9simonov\xE9no"},
        {"100", 1, "cent\xE9simo"},
        {"101", 1, "cent\xE9simoprim\xE9ro"},
        {"300", 1, "tricentesimo"},
        {"999", 0, "noningentesimanonag\xE9simanov\xE9na"},
        {"1000", 1, "mil\xE9simo"},
        {"1001", 1, "mil\xE9simoprim\xE9ro"},
        {"2000", 1, "dosmil \xE9simo"},
        {"2000", 0, "dosmil \xE9sima"},
        {"0", 1, ""},
        {"020", 1, "vig\xE9simo"},
        {"1:2", 1, "cent\xE9simoosegundo"},  // a character that is no digit gets the vowel alone
        {"", 1, ""},
        // more than 11 digits: the cardinal
        {"123456789012", 1,
         "cientoveintitr\xE9s mil cuatrocientos cincuenta y seis millones # "
         "setecientos ochenta y nuevemil # doce"},
    };
    for (const Case& c : cases) {
        std::vector<char> out(SNV_NUMBER_READING_SIZE);
        std::strcpy(out.data(), "stale");
        EXPECT_EQ(ReadOrdinal(&ops, out.data(), c.digits, c.masculine), out.data());
        EXPECT_EQ(words(out.data()), c.words) << c.digits << " masculine " << int(c.masculine);
    }
}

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

TEST_F(InternalRecord, AmountsWithAndWithoutCents) {
    struct Case {
        const char* amount;
        const char* symbol;
        const char* words;
    };
    const Case cases[] = {
        {"5", "$", "cinco d\xF3lares"},
        {"1", "$", "un d\xF3lar"},
        {"1", "$.", "un d\xF3lar"},
        {"1", kEuro, "un euro"},
        {"1", "\xA5", "un yen"},
        {"1", "~", "un real"},
        {"1", "_", "un peso"},
        {"1", "\xA3", "una libra esterlina"},
        {"1", "\xA3.", "una libra esterlina"},
        {"1", "|", "una peseta"},
        {"1", "$$", "uno"},  // no name: the number alone
        {"2", "\xA3", "dos libras esterlinas"},
        {"1234", "$", "mil doscientos treinta y cuatro d\xF3lares"},
        {"1.234", kEuro, "mil doscientos treinta y cuatro euros"},
        {"12,50", kEuro, "doce euros y cincuenta c\xE9ntimos"},
        {"1,50", kEuro, "un euro y cincuenta c\xE9ntimos"},
        {"1,01", kEuro, "un euro y un c\xE9ntimo"},
        {"2,05", "$", "dos d\xF3lares y cinco centavos"},
        {"5,00", kEuro, "cinco euros"},
        {"0,05", "$", "cinco centavos de d\xF3lar"},
        {"0,50", kEuro, "cincuenta c\xE9ntimos de euro"},
        {"0,01", "\xA5", "un sen de yen"},
        {"12,5", "$", "doce punto cinco d\xF3lares"},
        // decimals that are no cents: the plural whatever they are
        {"12,1", "$", "doce punto uno d\xF3lares"},
        {"1,5", "$", "uno punto cinco d\xF3lares"},
        {"1,001", kEuro, "uno punto cero cero uno euros"},
        {"3,", kEuro, "tres punto euros"},
        // more digits than the cardinal reads: digit by digit
        {"1234567890123456789012345", kEuro,
         "uno # dos # tres # cuatro # cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # "
         "cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # cinco euros"},
        {"123456789012", kEuro,
         "cientoveintitr\xE9s mil cuatrocientos cincuenta y seis millones # setecientos ochenta y "
         "nuevemil # doce euros"},
    };
    for (const Case& c : cases) {
        std::vector<char> out(SNV_NUMBER_READING_SIZE);
        std::strcpy(out.data(), "menos ");
        EXPECT_EQ(ReadAmount(&ops, out.data(), c.amount, c.symbol), out.data());
        EXPECT_EQ(words(out.data()), std::string("menos ") + c.words) << c.amount << " " << c.symbol;
    }
}

TEST(Fractions, TheCommonFractionsAndNothingElse) {
    const std::pair<const char*, const char*> fractions[] = {
        {"1/2", "medio"},
        {"1/3", "un tercio"},
        {"1/4", "un cuarto"},
        {"1/5", "un quinto"},
        {"1/6", "un sexto"},
        {"1/7", "un s\xE9ptimo"},
        {"1/8", "un octavo"},
        {"1/9", "un noveno"},
        {"1/10",
         "un d\xE9"
         "cimo"},
        {"1/20", "un veinteavo"},
        {"1/100", "un cent\xE9simo"},
        {"1/1000", "un mil\xE9simo"},
        {"2/3", "dos tercios"},
        {"3/4", "tres cuartos"},
    };
    for (const auto& [text, name] : fractions) {
        EXPECT_STREQ(GetFractionWords(text), name);
        EXPECT_EQ(IsCommonFraction(text), 1) << text;
    }
    for (const char* text : {"5/8", "2/4", "1/2/3", "1/", "01/2", "1/02", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(GetFractionWords(text), nullptr) << (text ? text : "(null)");
        EXPECT_EQ(IsCommonFraction(text), 0);
    }
}

}  // namespace
