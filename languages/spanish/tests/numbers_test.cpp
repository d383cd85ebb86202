// Spanish number reading: the word, prefix and currency tables, the routines
// behind the number-reading record, and the record as the engine gets it
// from procedure 9 of the bound module, read through the runtime's kit.
#include "snv/numbers.h"
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "number_reading.h"
#include "snv/engine_text.h"
#include "spanish_fixture.h"

namespace {

using spanishtest::BoundModule;
using spanishtest::Descriptor;

// A reading buffer of the size LES hands over, on the heap so that a write
// past it shows under AddressSanitizer; it starts with a text that the
// routines that empty their output must lose.
class Reading {
public:
    // The start text must fit the buffer with its terminator. Routines that append are given a
    // text they have to keep, such as "veinte"; routines that begin afresh are given "stale",
    // which must be gone afterwards.
    explicit Reading(const char* start = "") { std::strcpy(buffer_.data(), start); }
    char* out() { return buffer_.data(); }
    std::string text() const { return buffer_.data(); }

private:
    // This initialiser runs before the constructor's body, so the copy there finds the full size
    // already allocated. The round brackets ask for that many zero bytes.
    std::vector<char> buffer_ = std::vector<char>(SNV_NUMBER_READING_SIZE);
};

// Because the buffer starts as "stale", a number that reads as nothing must actively empty it:
// cardinal("5") has to return "" and not the old text.
std::string cardinal(const char* digits) {
    Reading r("stale");
    ReadCardinal(r.out(), digits);
    return r.text();
}

// ---- tables -----------------------------------------------------------------------

TEST(NumberWords, EveryCodeHasOneRowAndMissingCodesReadEmpty) {
    std::set<uint32_t> codes;
    for (const spanish::NumberWordRow& row : spanish::NumberWordTable) {
        // The insertion reports false for a code already in the set, which is how a second row
        // with the same code is caught.
        EXPECT_TRUE(codes.insert(row.code).second) << "code " << row.code << " twice";
        EXPECT_STREQ(GetNumberWord(static_cast<int32_t>(row.code)), row.word);
    }
    struct Case {
        int32_t code;
        const char* word;
    };
    // Codes are not number values: code 40 is "dieciseis", while NumberStemWord(40) is "cuarent".
    // Words carry their own blanks, as in "menos " and " segundo", because readings are built by
    // joining them. An empty result does not reveal whether the row is missing (9) or holds an
    // empty word (24).
    const Case cases[] = {
        {0, " # "},
        {1, " "},
        {2, " de "},
        {11, " guión"_et},
        {7, "menos "},
        {8, "más "_et},
        {24, ""},
        {30, "sete"},
        {40, "dieciseis"},
        {50, "a y "},
        {74, "un millón"_et},
        {78, "mil millónes"_et},
        {92, "diciembre"},
        {93, "segundos "},
        {96, " segundo"},
        {98, ""},
        // no row
        {9, ""},
        {70, ""},
        {99, ""},
        {-1, ""},
        {1000, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(GetNumberWord(c.code), c.word) << "code " << c.code;
}

TEST(NumberWords, StemsAndDigitWords) {
    struct Stem {
        int32_t value;
        const char* word;
    };
    // Looked up by value, for 0 to 19 and then the tens. Tens come without their ending, so that
    // "cuarent", "a y " and "cinco" join to "cuarenta y cinco". Values without a stem of their
    // own, such as 25, 100 or a negative one, give an empty word.
    const Stem stems[] = {{0, ""},           {1, "un"},          {2, "dos"},    {9, "nueve"},    {10, "diez"},
                          {16, "dieciseis"}, {19, "diecinueve"}, {20, "veint"}, {40, "cuarent"}, {90, "novent"},
                          {25, ""},          {100, ""},          {-3, ""}};
    for (const Stem& s : stems) EXPECT_STREQ(NumberStemWord(s.value), s.word) << s.value;

    // The digit word for one is the full "uno", where the stem is "un". The character ':' comes
    // directly after '9' and so tests the upper edge of the range.
    const std::pair<char, const char*> digits[] = {{'0', "cero"},   {'1', "uno"},   {'2', "dos"},
                                                   {'4', "cuatro"}, {'7', "siete"}, {'9', "nueve"},
                                                   {':', ""},       {'a', ""},      {'\0', ""}};
    for (const auto& [digit, word] : digits) EXPECT_STREQ(GetDigitWord(digit), word) << int(digit);
}

TEST(PhonePrefixes, SortedWithoutAnEntryThatBeginsAnother) {
    // Indexed by entry length. The two length assertions in the loop keep the index between 2 and
    // 4.
    int byLength[5] = {};
    for (uint32_t i = 0; i < spanish::kPhonePrefixes; ++i) {
        const std::string entry = spanish::PhonePrefixTable[i];
        SCOPED_TRACE(entry);
        ASSERT_GE(entry.size(), 2u);
        ASSERT_LE(entry.size(), 4u);
        ++byLength[entry.size()];
        EXPECT_TRUE(entry[0] == '0' || entry == "144" || entry == "167" || entry == "800");
        if (i + 1 < spanish::kPhonePrefixes) {
            const std::string next = spanish::PhonePrefixTable[i + 1];
            EXPECT_LT(entry, next);
            // The search is tied to position 0, so a result of 0 means that the next entry begins
            // with this one. Comparing neighbours is enough: in a sorted list, an entry that
            // begins a later one also begins the entry right after it.
            EXPECT_NE(next.rfind(entry, 0), 0u) << "begins " << next;
        }
    }
    // The three totals add up to 247 entries. The two-digit ones are "02" and "06", as the look-up
    // cases below show.
    EXPECT_EQ(byLength[2], 2);
    EXPECT_EQ(byLength[3], 31);
    EXPECT_EQ(byLength[4], 214);
}

TEST(PhonePrefixes, LengthOfThePrefixFound) {
    // Since no entry begins another, at most one can match and the order of trying lengths does
    // not matter. "1441" finds "144" and ignores what follows. Digits too few to complete an
    // entry, as in "0" or "07", give 0, as does null.
    const std::pair<const char*, uint32_t> cases[] = {
        {"0212345", 2}, {"0612345678", 2}, {"0911234567", 3}, {"0121234", 4}, {"0331234", 4},
        {"800123", 3},  {"1441", 3},       {"123456", 0},     {"0", 0},       {"07", 0},
        {"0999", 3},    {"", 0},           {nullptr, 0},
    };
    for (const auto& [digits, length] : cases) {
        EXPECT_EQ(PhonePrefixLength(digits), length) << (digits ? digits : "(null)");
    }
}

// ---- cardinals --------------------------------------------------------------------

TEST(Cardinal, ReadsEveryGroupShape) {
    // Strings are compared to the last blank: "200" ends in one, "100" does not. The four-digit
    // cases run on without a separator ("dosmil cuatro"), while " # " stands between the groups of
    // longer numbers: "201001" splits into 201 and 001 and reads "doscientos unmil # uno". A group
    // of zeros adds neither words nor a separator.
    const std::pair<const char*, const char*> cases[] = {
        // one digit reads nothing: callers use the digit word
        {"5", ""},
        {"0", ""},
        {"", ""},
        // tens, with their fused joiners
        {"10", "diez"},
        {"11", "once"},
        {"16", "dieciséis"_et},
        {"20", "veinte"},
        {"21", "veintiuno"},
        {"22", "veintidós"_et},
        {"28", "veintiocho"},
        {"30", "treinta"},
        {"31", "treinta y uno"},
        {"45", "cuarenta y cinco"},
        {"99", "noventa y nueve"},
        // hundreds: "ciento" joins, except before two, three and ten
        {"100", "cien"},
        {"101", "cientouno"},
        {"102", "ciento dos"},
        {"103", "ciento tres"},
        {"110", "ciento diez"},
        {"111", "cientoonce"},
        {"120", "cientoveinte"},
        {"200", "doscientos "},
        {"201", "doscientos uno"},
        {"300", "trescientos "},
        {"400", "cuatrocientos "},
        {"500", "quinientos "},
        {"700", "setecientos "},
        {"900", "novecientos "},
        {"999", "novecientos noventa y nueve"},
        // 1000 to 1999
        {"1000", "mil"},
        {"1001", "miluno"},
        {"1010", "mildiez"},
        {"1011", "mil once"},
        {"1100", "milcién"_et},
        {"1101", "mil cientouno"},
        {"1200", "mil doscientos "},
        {"1234", "mil doscientos treinta y cuatro"},
        // thousands
        {"2000", "dosmil "},
        {"2004", "dosmil cuatro"},
        {"9999", "nuevemil novecientos noventa y nueve"},
        {"21000", "veintiunmil "},
        {"100000", "cienmil"},
        {"101000", "cientounmil"},
        {"200000", "doscientos mil"},
        {"201001", "doscientos unmil # uno"},
        {"999999", "novecientos noventa y nuevemil # novecientos noventa y nueve"},
        // millions, with silent zero groups
        {"1000000", "un millón"_et},
        {"1000001", "un millón # uno"_et},
        {"1001000", "un millón # mil "_et},
        {"2500000", "dos millones # quinientos mil"},
        {"21000000", "veintiún millones"_et},
        {"101000000", "cientoun millones"},
        {"123456789", "cientoveintitrés millones # cuatrocientos cincuenta y seismil # setecientos ochenta y nueve"_et},
        // thousand-millions; before more millions they count in thousands
        {"1000000000", "mil millónes"_et},
        {"2000000000", "dos mil millónes"_et},
        {"21000000000", "veintiún mil millónes"_et},
        {"100000000000", "cien mil millónes"_et},
        {"2000000001", "dos mil millónes # uno"_et},
        {"3000500000", "tres mil millónes # quinientos mil"_et},
        {"3500000000", "tres mil quinientos millones"},
        {"1500000000", "mil quinientos millones"},
        {"1001000000", "mil un millones"},
        {"21500000001", "veintiún mil quinientos millones # uno"_et},
        {"999999000000", "novecientos noventa y nueve mil novecientos noventa y nueve millones"},
        // leading zeros are silent groups
        {"012", "doce"},
        {"0012", "doce"},
        {"0000000123", "cientoveintitrés"_et},
        {"000000000000", ""},
        // more than twenty-four characters: leading zeros give way first,
        // then the first twenty-four are read
        {"0000000000123", "cientoveintitrés"_et},
        {"0000000000000000000000000000007", "siete"},
        {"00000000001234", "mil doscientos treinta y cuatro"},
        {"0100000000000", "cien mil millónes"_et},
        {"0000000000000000000000000100000000000", "cien mil millónes"_et},
    };
    for (const auto& [digits, words] : cases) EXPECT_EQ(cardinal(digits), words) << '"' << digits << '"';
}

// A billón is a million millions, a trillón a million billones; each counts
// its number in the masculine.
TEST(Cardinal, BillonesAndTrillones) {
    // The twenty-four places form four blocks of six: trillones, billones, millones and units.
    // "12345678901234" splits into 12, 345678 and 901234, so it reads twelve billones, then 345678
    // millones, then the units. A block may itself reach the thousands, which is why a one
    // followed by fifteen zeros is "mil billones".
    const std::pair<const char*, const char*> cases[] = {
        {"1000000000000", "un billón"_et},
        {"2000000000000", "dos billones"},
        {"1000000000005", "un billón # cinco"_et},
        {"3500000000000", "tres billones # quinientos mil millónes"_et},
        {"21000000000000", "veintiún billones"_et},
        {"201000000000000", "doscientos un billones"},
        {"1000000000000000", "mil billones"},
        {"12345678901234",
         "doce billones # trescientos cuarenta y cinco mil seiscientos setenta y ocho millones # novecientos "
         "unmil # doscientos treinta y cuatro"},
        {"1000000000000000000", "un trillón"_et},
        {"2500000000000000000", "dos trillones # quinientos mil billones"},
        {"1000001000000000000", "un trillón # un billón"_et},
        {"999999999999999999999999",
         "novecientos noventa y nuevemil # novecientos noventa y nueve trillones # novecientos noventa y nuevemil # "
         "novecientos noventa y nueve billones # novecientos noventa y nueve mil novecientos noventa y nueve "
         "millones # novecientos noventa y nuevemil # novecientos noventa y nueve"},
    };
    for (const auto& [digits, words] : cases) EXPECT_EQ(cardinal(digits), words) << '"' << digits << '"';
}

// Before a noun a final one is "un" or "una" and the hundreds of the units
// and thousands take the noun's gender; a gender mark ('m', 'f') behind the
// digits says which. The millions and above count "millones" and stay.
TEST(Cardinal, GenderMarkedNumbersAgreeWithTheirNoun) {
    // In "531000f" the hundreds become "quinientas" but the one before "mil" stays "un". In
    // "200000000f" the hundreds count millions and stay "doscientos". Numbers with neither a final
    // one nor hundreds from 200 up ignore the mark, as "11f" and "100f" do, and a mark without
    // digits reads as nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"21m", "veintiún"_et},
        {"21f", "veintiuna"},
        {"21", "veintiuno"},
        {"31m", "treinta y un"},
        {"41f", "cuarenta y una"},
        {"11f", "once"},
        {"81m", "ochenta y un"},
        {"101m", "cientoun"},
        {"101f", "cientouna"},
        {"200f", "doscientas "},
        {"200m", "doscientos "},
        {"300f", "trescientas "},
        {"400f", "cuatrocientas "},
        {"500f", "quinientas "},
        {"700f", "setecientas "},
        {"900f", "novecientas "},
        {"100f", "cien"},
        {"221f", "doscientas veintiuna"},
        {"1001f", "miluna"},
        {"1001m", "milun"},
        {"2500f", "dosmil quinientas "},
        {"21000f", "veintiunmil "},
        {"200000f", "doscientas mil"},
        {"531000f", "quinientas treinta y unmil"},
        {"1000001f", "un millón # una"_et},
        {"200000000f", "doscientos millones"},
        {"300000300f", "trescientos millones # trescientas "},
        {"f", ""},
    };
    for (const auto& [digits, words] : cases) EXPECT_EQ(cardinal(digits), words) << '"' << digits << '"';
}

TEST(Cardinal, MoreThanTwentyFourDigitsWithoutLeadingZeroReadAsTheirFirstTwentyFour) {
    // The last digit, the 5, is dropped, so the words are those of a smaller number. Callers that
    // need the whole text must spell it, which SpellDigitsTest asks for from 25 digits on.
    EXPECT_EQ(cardinal("1234567890123456789012345"), cardinal("123456789012345678901234"));
    // Dropping the four zeros still leaves 25 digits, so both steps apply here: first the zeros
    // go, then the end is cut.
    EXPECT_EQ(cardinal("00001234567890123456789012345"), cardinal("123456789012345678901234"));
    EXPECT_EQ(cardinal(nullptr), "");
    ReadCardinal(nullptr, "12");  // nowhere to write: nothing happens
}

TEST(Cardinal, PartsOfAGroup) {
    // These are the raw parts, before a complete number gets its final form: "21" gives
    // "veintiun", where ReadCardinal gives "veintiuno", or "veintiún" with the mark 'm'. A single
    // digit is accepted here, although ReadCardinal reads nothing for one. A character that is not
    // a digit yields no words.
    const std::pair<const char*, const char*> pairs[] = {
        {"00", ""},
        {"05", "cinco"},
        {"10", "diez"},
        {"1", "un"},
        {"7", "siete"},
        {"20", "veinte"},
        {"21", "veintiun"},
        {"31", "treinta y un"},
        {"38", "treinta y ocho"},
        {"x1", ""},
        {"", ""},
    };
    for (const auto& [digits, words] : pairs) {
        char text[64] = "<";
        // Compares addresses: the routine returns the buffer it was given. The "<" placed in it
        // beforehand must survive, since the words are appended.
        EXPECT_EQ(TwoDigitWords(text, digits), text);
        EXPECT_EQ(std::string(text), std::string("<") + words) << '"' << digits << '"';
    }

    struct Hundreds {
        const char* digits;
        bool wrote;
        const char* words;
    };
    // The first digit picks the word. For a one, the digits behind it decide the form: "100" is
    // "cien", "102" and "110" get "ciento " with a blank, and "111" gets "ciento" so that the next
    // word joins on. The result tells whether anything was written, which is false for a zero or a
    // character that is not a digit.
    const Hundreds hundreds[] = {
        {"000", false, ""},
        {"099", false, ""},
        {"100", true, "cien"},
        {"102", true, "ciento "},
        {"110", true, "ciento "},
        {"111", true, "ciento"},
        {"600", true, "seiscientos "},
        {"700", true, "setecientos "},
        {"9", true, "novecientos "},
        {"a00", false, ""},
    };
    for (const Hundreds& h : hundreds) {
        char text[64] = "";
        EXPECT_EQ(HundredsWord(text, h.digits), h.wrote) << h.digits;
        EXPECT_STREQ(text, h.words) << h.digits;
    }
}

TEST(SpellDigits, OneByOneWhenForcedLongLeadingZeroOrSingle) {
    struct Case {
        uint8_t force;
        uint32_t count;
        uint8_t hasLeadingZero;
        uint8_t spell;
    };
    // The cases sit on the limits. With a leading zero, 3 digits are read as a number and 4 are
    // spelled; without one, 24 are still a number and 25 are spelled. The 24 matches the most that
    // ReadCardinal reads. A single digit is spelled because the cardinal has no words for it, and
    // a count of zero is not spelled.
    const Case cases[] = {
        {0, 5, 0, 0},  {0, 4, 1, 1}, {0, 3, 1, 0}, {0, 25, 0, 1}, {0, 24, 0, 0},
        {0, 13, 0, 0}, {0, 1, 0, 1}, {1, 3, 0, 1}, {0, 2, 0, 0},  {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpellDigitsTest(c.force, c.count, c.hasLeadingZero), c.spell)
            << int(c.force) << " " << c.count << " " << int(c.hasLeadingZero);
    }
}

TEST(LeadingZeros, ZerosOneByOneThenTheRest) {
    struct Case {
        const char* digits;
        uint8_t force;
        const char* words;
        uint8_t isLong;
    };
    // The return value goes with the form: where it is 1, " # " stands before every word, and
    // where it is 0, plain blanks do. "0123" speaks its zero and reads 123 as one number; force
    // turns that rest into single digits. Every result starts with a blank, and empty input leaves
    // just that blank.
    const Case cases[] = {
        {"007", 0, " cero cero siete", 0},
        {"0123", 0, " cero cientoveintitrés"_et, 0},
        {"0123", 1, " cero uno dos tres", 0},
        {"012", 0, " cero doce", 0},
        {"012", 1, " cero uno dos", 0},
        {"05", 1, " cero cinco", 0},
        {"0000", 0, " # cero # cero # cero # cero", 1},
        {"0001", 0, " # cero # cero # cero # uno", 1},
        {"1234", 0, " # uno # dos # tres # cuatro", 1},
        {"45", 0, " cuarenta y cinco", 0},
        {"45", 1, " cuatro cinco", 0},
        {"5", 0, " cinco", 0},
        {"", 0, " ", 0},
    };
    for (const Case& c : cases) {
        Reading r;
        EXPECT_EQ(ReadLeadingZeros(r.out(), c.digits, c.force), c.isLong) << c.digits;
        EXPECT_EQ(r.text(), c.words) << c.digits << " force " << int(c.force);
    }
    // Decimals follow the point word and its blank: the blank is not doubled.
    Reading r(" punto ");
    ReadLeadingZeros(r.out(), "05", 0);
    EXPECT_EQ(r.text(), " punto cero cinco");
}

// ---- telephone numbers, currencies --------------------------------------------

// The record as procedure 9 fills it, for the routines that read through it.
LesNumberOpsType spanishRecord() {
    // Starting from zero leaves null in whatever slot the routine does not fill, as with the
    // record the engine hands over.
    LesNumberOpsType ops{};
    EXPECT_EQ(IniNumeri(&ops), SNV_OK);
    return ops;
}

TEST(PhoneNumber, PrefixAsOneUnitThenPairs) {
    struct Case {
        const char* digits;
        uint8_t pairsOnly;
        const char* words;
    };
    // Take "0911234567": the prefix 091 is spoken first, then the seven digits left are odd in
    // number, so 123 is spelled and 45 and 67 follow as pairs. In "06112400" the rest 112400 ends
    // in "00" and is read as a number, but pairsOnly turns it into 11, 24 and 00. A pair that
    // starts with zero is spelled, and a prefix with nothing behind it keeps its trailing
    // separator.
    const Case cases[] = {
        // two-, three- and four-digit area prefixes, their zero spoken
        {"0612345678", 0, "cero seis # doce # treinta y cuatro # cincuenta y seis # setenta y ocho"},
        {"0212", 0, "cero dos # doce"},
        {"0911234567", 0, "cero noventa y uno # uno dos tres # cuarenta y cinco # sesenta y siete"},
        {"0121234567", 0, "cero cientoveintiuno # veintitrés # cuarenta y cinco # sesenta y siete"_et},
        // prefixes read digit by digit
        {"0331234567", 0, "cero tres tres uno # veintitrés # cuarenta y cinco # sesenta y siete"_et},
        {"800123456", 0, "ocho cero cero # doce # treinta y cuatro # cincuenta y seis"},
        // no prefix: all in pairs; an odd rest starts with three digits
        {"123456", 0, "doce # treinta y cuatro # cincuenta y seis"},
        {"1234567", 0, "uno dos tres # cuarenta y cinco # sesenta y siete"},
        // a rest ending in "00" is one number unless pairs are asked for
        {"06112400", 0, "cero seis # cientodocemil # cuatrocientos "},
        {"06112400", 1, "cero seis # once # veinticuatro # cero cero"},
        {"0605", 0, "cero seis # cero cinco"},
        {"06", 0, "cero seis # "},
    };
    const LesNumberOpsType ops = spanishRecord();
    for (const Case& c : cases) {
        // This routine begins its output afresh, so the old text must disappear, unlike in the
        // currency test below, where it has to stay.
        Reading r("stale");
        ReadPhoneNumber(&ops, r.out(), c.digits, c.pairsOnly);
        EXPECT_EQ(r.text(), c.words) << c.digits << " pairsOnly " << int(c.pairsOnly);
    }
}

TEST(Currency, NamesByAmountAndCents) {
    struct Case {
        const char* amount;
        const char* symbol;
        uint8_t cents;
        const char* words;
    };
    // The singular depends on the amount's text, not its value: exactly "1" gives " dólar ", while
    // "01", "1.0" and a null amount take the plural. The cents flag switches to the smaller unit's
    // name. The symbol must match a row as a whole, so "$$" finds nothing although "$" has a row.
    const Case cases[] = {
        {"1", "$", 0, " dólar "_et},
        {"2", "$", 0, " dólares "_et},
        {"01", "$", 0, " dólares "_et},
        {"1.0", "€"_et, 0, " euros "},
        {"1", "€"_et, 1, " céntimo "_et},
        {"2", "€"_et, 1, " céntimos "_et},
        {"1", "£."_et, 0, " libra esterlina "},
        {"5", "£"_et, 1, " centavos "},
        {"3", "¥"_et, 1, " sen "},
        {"1", "|", 0, " peseta "},
        {"7", "_", 0, " pesos "},
        {"7", "~", 0, " reales "},
        {nullptr, "$", 0, " dólares "_et},
        // no row: nothing
        {"1", "X", 0, ""},
        {"1", "$$", 0, ""},
        {"1", "", 0, ""},
        {"1", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        // The amount's words are already in the buffer when the name is added. A symbol without a
        // row, or a null one, must leave them exactly as they are.
        Reading r("veinte");
        ReadCurrency(r.out(), c.amount, c.symbol, c.cents);
        EXPECT_EQ(r.text(), std::string("veinte") + c.words) << (c.symbol ? c.symbol : "(null)");
    }
}

// ---- the record as the engine gets it ---------------------------------------------

class NumberRecord : public testing::Test {
protected:
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor.
    // EXPECT goes on after a failure, so the explicit test is needed before the pointer is called.
    NumberRecord() {
        auto iniNumeri = module.procedure<SNVIniNumeriProcedure>(SNV_LANG_INI_NUMERI);
        EXPECT_NE(iniNumeri, nullptr);
        if (iniNumeri) {
            EXPECT_EQ(iniNumeri(&ops), SNV_OK);
        }
    }

    // Has to outlive the use of ops, whose slots point at routines inside the bound module. As a
    // fixture member it stays bound for the whole test, and each test gets a fresh pair.
    BoundModule module{Descriptor::WithSubLanguage("castilian")};
    LesNumberOpsType ops{};  // zeroed, as the engine hands it over
};

TEST_F(NumberRecord, ProcedureNineFillsEverySlotButEight) {
    EXPECT_NE(ops.numberWord, nullptr);
    EXPECT_NE(ops.telephone, nullptr);
    EXPECT_NE(ops.cardinal, nullptr);
    EXPECT_NE(ops.digitWord, nullptr);
    EXPECT_NE(ops.spellDigits, nullptr);
    EXPECT_NE(ops.currencyName, nullptr);
    EXPECT_NE(ops.leadingZeros, nullptr);
    EXPECT_NE(ops.dateCheck, nullptr);
    // Null here could mean untouched or overwritten with null. The marker in the second half of
    // the test tells the two apart.
    EXPECT_EQ(ops.reserved, nullptr);
    EXPECT_NE(ops.numberChunk, nullptr);

    // Again, over what a previous call or the engine left: the same slots,
    // slot 8 untouched.
    LesNumberOpsType again = ops;
    // Serves merely as a recognisable value that is not null; it is compared and not called.
    auto marker = reinterpret_cast<void (*)(void)>(&IniNumeri);
    again.reserved = marker;
    auto iniNumeri = module.procedure<SNVIniNumeriProcedure>(SNV_LANG_INI_NUMERI);
    ASSERT_NE(iniNumeri, nullptr);
    EXPECT_EQ(iniNumeri(&again), SNV_OK);
    EXPECT_EQ(again.cardinal, ops.cardinal);
    EXPECT_EQ(again.dateCheck, ops.dateCheck);
    EXPECT_EQ(again.numberChunk, ops.numberChunk);
    EXPECT_EQ(again.reserved, marker);
    // Without a record there is nothing to fill, and the caller gets an error code instead of a
    // crash.
    EXPECT_EQ(iniNumeri(nullptr), SNV_ERR_NO_ANSWER);

    // Every dialect reads numbers the same way.
    for (const char* subLanguage : spanishtest::kSubLanguages) {
        // For the other dialects this confirms that the procedure is offered; their records are
        // not filled or compared here.
        BoundModule other(Descriptor::WithSubLanguage(subLanguage));
        EXPECT_NE(other.procedure<SNVIniNumeriProcedure>(SNV_LANG_INI_NUMERI), nullptr) << subLanguage;
    }
}

TEST_F(NumberRecord, TheKitReadsDigitStringsInSpanish) {
    struct Case {
        const char* digits;
        uint8_t force;
        const char* words;
    };
    // The kit chooses between the record's routines. A single digit gets its digit word, leading
    // zeros go to their own routine, 25 digits are spelled, and 13 digits without a leading zero
    // are still a cardinal. The blank that ReadLeadingZeros puts in front is gone here: it writes
    // " cero cero siete", the kit gives "cero cero siete".
    const Case cases[] = {
        {"0", 0, "cero"},
        {"5", 0, "cinco"},
        {"007", 0, "cero cero siete"},
        {"0123", 0, "cero cientoveintitrés"_et},
        {"123", 1, "uno dos tres"},
        {"2500000", 0, "dos millones # quinientos mil"},
        {"2000000000000", 0, "dos billones"},
        {"1234567890123456789012345", 0,
         "uno # dos # tres # cuatro # cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # "
         "cinco # seis # siete # ocho # nueve # cero # uno # dos # tres # cuatro # cinco"},
        // a gender mark is not read; the cardinal reads it, a single digit
        // has its digit word
        {"21f", 0, "veintiuna"},
        {"1m", 0, "uno"},
        // the kit hands the cardinal the zeros as well: the number is not
        // pushed out of the twelve places
        {"0000000000123", 0,
         "cero # cero # cero # cero # cero # cero # cero # cero # cero # cero # cientoveintitrés"_et},
    };
    for (const Case& c : cases) {
        Reading r;
        SNVReadNumber(r.out(), c.digits, c.force, &ops);
        EXPECT_EQ(r.text(), c.words) << c.digits;
    }
}

TEST_F(NumberRecord, TheKitReadsTokensAmountsAndTelephoneNumbers) {
    NumberTokenType token{};
    SNVNumReaderInit(&token, "-12");
    Reading r;
    SNVReadSignedNumber(r.out(), token, &ops);
    EXPECT_EQ(r.text(), "menos doce");

    // The same token is filled again, so nothing of the earlier "-12" may remain: a leftover sign
    // would show as "menos ". The expected words are those of the telephone test for this number
    // without pairsOnly.
    SNVNumReaderInit(&token, "0612345678");
    Reading phone;
    SNVReadSignedNumber(phone.out(), token, &ops);
    EXPECT_EQ(phone.text(), "cero seis # doce # treinta y cuatro # cincuenta y seis # setenta y ocho");

    Reading amount;
    // The two sides of the decimal mark are read separately, and each picks its own form of the
    // name: "1" gives the singular euro, "50" the plural céntimos. The comma here and the point in
    // the dollar amount below both work as the decimal mark.
    SNVReadNumberToken(&ops, amount.out(), "1,50", "€"_et);
    EXPECT_EQ(amount.text(), "uno euro y cincuenta céntimos "_et);
    Reading dollars;
    SNVReadNumberToken(&ops, dollars.out(), "2.75", "$");
    EXPECT_EQ(dollars.text(), "dos dólares y setenta y cinco centavos "_et);
}

TEST_F(NumberRecord, DateCheckParsesCompletesAndChecksTheDay) {
    struct Case {
        const char* order;
        const char* text;
        uint8_t valid;
        uint32_t day, month, year;
    };
    // Parsing and checking the day are separate steps: "31/04/2004" delivers its three values and
    // still returns 0. Two-digit years are completed, 04 to 2004 and 85 to 1985. The two
    // separators must be the same, and an order text that is not known fails. A day of 0 in the
    // table marks the cases that fail before there are values to compare.
    const Case cases[] = {
        {"dmy", "25/12/2004", 1, 25, 12, 2004}, {"dmy", "25-12-04", 1, 25, 12, 2004},
        {"dmy", "1.2.85", 1, 1, 2, 1985},       {"mdy", "12/25/2004", 1, 25, 12, 2004},
        {"dmy", "29/02/2003", 1, 29, 2, 2003},  {"dmy", "31/04/2004", 0, 31, 4, 2004},  // parses, but April has 30 days
        {"dmy", "30/02/2004", 0, 30, 2, 2004},  {"dmy", "25/12", 0, 0, 0, 0},
        {"dmy", "25/12.2004", 0, 0, 0, 0},      {"dmy", "32/12/2004", 0, 0, 0, 0},
        {"xyz", "25/12/2004", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + c.text);
        uint32_t day = 0, month = 0, year = 0;
        EXPECT_EQ(ops.dateCheck(c.order, c.text, &day, &month, &year), c.valid);
        // When parsing fails, the contents of the three outputs are not part of what is tested.
        if (c.day != 0) {
            EXPECT_EQ(day, c.day);
            EXPECT_EQ(month, c.month);
            EXPECT_EQ(year, c.year);
        }
    }
}

// The longest tokens (63 characters) read well within the buffer LES hands
// over, and longer texts no further.
TEST_F(NumberRecord, LongestTokensFitTheReadingBuffer) {
    // Built as "5454...", alternating by the parity of the length so far, up to 63 characters.
    // Read as a telephone number it needs many words: three digits spelled, then thirty pairs of
    // 45, each "cuarenta y cinco" with a separator.
    std::string pairs;
    while (pairs.size() < SNV_NUMBER_TEXT_SIZE - 1) pairs += pairs.size() % 2 ? '4' : '5';
    // "cuatro" is the longest digit word. Spelled with separators, 63 of them take 63 times 9, or
    // 567 characters, which is below the limit of 700.
    const std::string fours(SNV_NUMBER_TEXT_SIZE - 1, '4');
    // Thirty-one zeros and thirty-two sevens again make 63 characters, so the zeros and the rest
    // are both long in one token.
    const std::string zerosThenSevens = std::string(31, '0') + std::string(32, '7');
    // Spelled in full this would need at least 30000 characters for the words alone. Staying under
    // the same limits shows that the routines stop reading and do not rely on the caller to
    // shorten the text.
    const std::string longer(5000, '4');
    for (const std::string& digits : {pairs, fours, zerosThenSevens, longer}) {
        SCOPED_TRACE(digits.substr(0, 40));
        Reading spelled;
        SNVReadNumber(spelled.out(), digits.c_str(), 1, &ops);
        EXPECT_LT(spelled.text().size(), 700u);
        Reading zeros;
        ops.leadingZeros(zeros.out(), digits.c_str(), 1);
        EXPECT_LT(zeros.text().size(), 700u);
        Reading phone;
        ops.telephone(&ops, phone.out(), digits.c_str(), 1);
        EXPECT_LT(phone.text().size(), 700u);
        Reading number;
        ops.cardinal(number.out(), digits.c_str());
        // The bound is tighter than for the others because a cardinal reads no more than
        // twenty-four digits, however long the text is.
        EXPECT_LT(number.text().size(), 400u);
    }
}

}  // namespace
