// How Spanish numbers are read: the module's number-reading record and the
// routines behind its slots, which the runtime's number kit and the module's
// own number readers call for every Spanish word and rule.
//
// Every text is 8-bit engine text. A routine that writes is handed the place
// to write (a text there, possibly empty) and no length: ReadCardinal and
// ReadPhoneNumber first empty the text at out and write from there, every
// other routine appends to it. For any token of at most SNV_NUMBER_TEXT_SIZE
// - 1 characters each routine writes fewer than 700 characters (the longest,
// a telephone number of 63 digits in pairs, about 650), well within the
// SNV_NUMBER_READING_SIZE buffer LES hands slot 9. Longer inputs are read
// only as far as that bound (see each routine).
//
// The routines keep no state and read only constant tables: any number of
// LES channels may call them at once. None reports an error: what cannot be
// read gives no words.
#pragma once

#include <cstddef>
#include <cstdint>
#include "language_module.h"
#include "snv/numbers.h"

// ---- the record ----------------------------------------------------------------

// Procedure 9: stores the Spanish routines in slots 0 to 7 and the
// number-chunk reader ReadNumericToken in slot 9 of a record the engine
// zeroed; slot 8 (unused) is left as it is. Calling it again is harmless.
// SNV_ERR_NO_ANSWER for a null record, else 0.
SNVResult IniNumeri(LesNumberOpsType* numbers);

// ---- the slots -------------------------------------------------------------------

// Slot 0: the word of a word code (NumberWordTable), "" for a code without a
// row. Several words carry blanks of their own (" # ", " de ", "menos ").
const char* GetNumberWord(int32_t code);

// Slot 3: the word of one digit character: "cero", "uno", "dos" ... "nueve";
// "" for a character that is no digit.
const char* GetDigitWord(char digit);

// Slot 4: 1 when the kit is to read count digits one by one rather than as a
// cardinal: forced, more than kCardinalPlaces digits, more than 3 after a
// leading zero, or a single digit.
uint8_t SpellDigitsTest(uint8_t force, uint32_t count, uint8_t hasLeadingZero);

// Slot 2: empties the text at out and writes the cardinal words of digits
// (digits only; a digit string as the kit hands it, leading zeros included,
// and a gender mark behind the digits when the number counts a noun: 'm'
// masculine, 'f' feminine). Groups of zeros are silent, so is a single digit
// (callers read single digits with GetDigitWord). Up to kCardinalPlaces
// digits are read, into billones and trillones; a longer string loses
// leading zeros until it has kCardinalPlaces, and what is still longer is
// read as its first kCardinalPlaces characters. Words of one group are fused
// or blank-separated as Spanish stress wants them ("cientouno", "dosmil
// cuatro"); groups are parted by the boundary word; the text may end with a
// blank. With a gender mark a final one is "un" or "una" ("veintiún",
// "treinta y una") and the hundreds below the millions take the feminine
// ("doscientas"). Fewer than 400 characters.
void ReadCardinal(char* out, const char* digits);

// Slot 6: appends the leading zeros of digits as "cero" words, then the rest:
// digit by digit when it has more than 3 characters or force is set, else as
// one digit word or a cardinal. Words are parted by the boundary word when
// the digits are long (SNVLeadingZeros), else by a blank; the text at out
// gets that separator first. Reads the first SNV_NUMBER_TEXT_SIZE - 1
// characters. Returns the long flag.
uint8_t ReadLeadingZeros(char* out, const char* digits, uint8_t force);

// Slot 1: empties the text at out and writes a telephone number: a known
// prefix (PhonePrefixTable) as one unit and a boundary, then the rest in
// pairs (the kit's SNVReadNumberEx, which asks numbers of ops). pairsOnly:
// a rest ending in "00" is read in pairs too rather than as one number.
void ReadPhoneNumber(const LesNumberOpsType* ops, char* out, const char* digits, uint8_t pairsOnly);

// Slot 5: appends " name " for the currency of symbol (CurrencyTable, exact
// match): the singular when amount is exactly "1", else the plural; with
// cents set the names of the cents. A symbol without a row writes nothing.
void ReadCurrency(char* out, const char* amount, const char* symbol, uint8_t cents);

// Slot 7: 1 when text is a valid date in the field order ("dmy", ...; see
// SNVDateCheck): parsed and checked, its two-digit year completed and its day
// checked against the month. The fields are written back even when it fails.
uint8_t CheckDate(const char* order, const char* text, uint32_t* day, uint32_t* month, uint32_t* year);

// ---- the parts the readers are made of ----------------------------------------

// The word of a value: 1 "un", 2 to 19 their words, the tens 20 to 90 their
// stems ("veint", "treint"); "" for any other value.
const char* NumberStemWord(int32_t value);

// Appends the words of the two-character pair at digits (its value read up
// to the first non-digit; 0 writes nothing): "diez", "veinte", "veintiun",
// "treinta y cinco". Returns text.
char* TwoDigitWords(char* text, const char* digits);

// Appends the hundreds word of the three characters at digits ("cien",
// "ciento", "doscientos", "setecientos"; feminine: "doscientas",
// "quinientas") and the blank that follows it, except that "ciento" joins
// the next words ("cientouno") unless they are "dos", "tres" or "diez". A
// '0' writes nothing. Returns whether it wrote.
bool HundredsWord(char* out, const char* digits, bool feminine = false);

// The length of the telephone prefix that digits begin with (its first
// SNV_NUMBER_TEXT_SIZE - 1 characters are looked at), 0 when none.
uint32_t PhonePrefixLength(const char* digits);

// ---- the tables --------------------------------------------------------------------

namespace spanish {

// The most digits read as a cardinal: up to hundreds of thousands of
// trillones. A longer number is read digit by digit.
constexpr size_t kCardinalPlaces = 24;

// The gender of the noun a number counts, and the mark the module puts
// behind the digits for it (the kit cuts the mark before it counts them).
enum class NumberGender : uint8_t { kNone, kMasculine, kFeminine };
constexpr char kGenderMarkMasculine = 'm';
constexpr char kGenderMarkFeminine = 'f';

// Word codes the Spanish readers ask for by name; the kit's own (boundary,
// blank, ...) are the SNV_NUMBER_WORD_ codes.
enum NumberWordCode : int32_t {
    kWordOf = 2,     // " de ", in dates and amounts of cents
    kWordPoint = 3,  // " punto", before decimals written after a point
    kWordComma = 4,  // " coma", before decimals
    kWordZero = 15,
    kWordOne = 16,            // "uno", the digit; "un" is NumberStemWord(1)
    kWordOneMasculine = 17,   // "un", before a masculine noun
    kWordOneFeminine = 18,    // "una"
    kWordSevenHundreds = 30,  // "sete", the stem of "setecientos"
    kWordNineHundreds = 33,   // "nove"
    // What follows a tens stem: twenty alone, before a unit, before "un" and
    // "ocho"; the same after the other tens.
    kWordTwentyAlone = 46,
    kWordTwentyAnd = 47,
    kWordTwentyAndOne = 48,
    kWordTensAlone = 49,
    kWordTensAnd = 50,
    kWordTensAndOne = 51,
    kWordHundred = 58,           // "cien", exactly one hundred
    kWordHundredAnd = 59,        // "ciento", one hundred and more
    kWordHundreds = 60,          // "cientos", after a stem
    kWordHundredsFeminine = 61,  // "cientas"
    kWordTwoHundred = 62,
    kWordThreeHundred = 63,
    kWordFiveHundred = 65,
    kWordThousand = 71,   // on its own
    kWordThousands = 72,  // after a number
    kWordMillion = 74,
    kWordMillions = 75,
    kWordThousandMillion = 77,
    kWordThousandMillions = 78,
    kWordMonths = 80,  // month m (1 to 12) is kWordMonths + m
    // Time units after a number: plural, then singular (" minuto"); the
    // hour units are empty in Spanish.
    kWordSeconds = 93,
    kWordMinutes = 94,
    kWordHours = 95,
    kWordSecond = 96,
    kWordMinute = 97,
    kWordHour = 98,
};

struct NumberWordRow {
    uint32_t code;
    const char* word;
};
constexpr uint32_t kNumberWordRows = 87;
// Searched front to back; codes appear once.
extern const NumberWordRow NumberWordTable[kNumberWordRows];

// The scales above the thousand millions, which the kit never asks for: the
// single form and the plural.
struct LargeScaleWords {
    const char* one;
    const char* many;
};
enum LargeScale : uint32_t { kBillions, kTrillions, kLargeScales };
extern const LargeScaleWords LargeScaleTable[kLargeScales];

// Sorted in ascending byte order; no entry begins another.
constexpr uint32_t kPhonePrefixes = 247;
extern const char* const PhonePrefixTable[kPhonePrefixes];

struct CurrencyRow {
    const char* symbol;
    const char* singular;
    const char* plural;
    const char* centSingular;
    const char* centPlural;
};
constexpr uint32_t kCurrencyRows = 11;
extern const CurrencyRow CurrencyTable[kCurrencyRows];

}  // namespace spanish
