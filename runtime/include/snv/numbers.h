/* The records through which a language module's number reading and the
 * runtime's number and date readers meet: the module's number-reading record,
 * whose slots the readers call for every word and rule of the language, and
 * the record of one classified number token. The module fills and owns both;
 * the readers only call and read them. Includable from C. */
#ifndef SNV_NUMBERS_H
#define SNV_NUMBERS_H

#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* The engine's sentence and chunk records, which slot 9 passes through. */
struct LesSentenceType;
struct LesChunkType;

/* How a number is to be read. LES asks for 0 to 3, 5 to 8 and 10; the
 * module's classification derives 4 (from 5 and 6), 10 (a number before '%')
 * and 12 (currency); 9 and 11 name classifiers that nothing asks for. */
typedef enum NumberReadingKind {
    NUMBER_READ_NONE = 0,
    NUMBER_READ_TELEPHONE = 1,
    NUMBER_READ_CODE = 2,
    NUMBER_READ_AMOUNT = 3,
    NUMBER_READ_ORDINAL = 4,
    NUMBER_READ_MASCULINE_ORDINAL = 5,
    NUMBER_READ_FEMININE_ORDINAL = 6,
    NUMBER_READ_HOUR = 7,
    NUMBER_READ_DATE = 8,
    NUMBER_READ_GROUPED = 9,
    NUMBER_READ_CARDINAL = 10,
    NUMBER_READ_FRACTION = 11,
    NUMBER_READ_CURRENCY = 12
} NumberReadingKind;

/* Token texts and the text fields of the payloads: at most 63 characters and
 * the terminator. */
#define SNV_NUMBER_TEXT_SIZE 64

/* One number token as the module's classifiers record it. The head (kind,
 * text, reading kind, sub-kind) is what the runtime's readers read and reset;
 * the payload belongs to the kind (0 plain number, 1 telephone, 2 code,
 * 4 ordinal, 7 time, 8 date, 9 grouped, 10 decimal, 11 fraction, 12 currency;
 * plain numbers and ordinals have none). */
typedef struct NumberTokenType {
    int32_t kind;
    char text[SNV_NUMBER_TEXT_SIZE];
    int32_t readingKind; /* NumberReadingKind */
    int32_t subKind;
    union {
        struct {
            uint8_t hasExtension;
            char extension[SNV_NUMBER_TEXT_SIZE - 1];
        } telephone;
        struct {
            char second[SNV_NUMBER_TEXT_SIZE];
            uint8_t hasSecond, minus, plus;
        } code;
        struct {
            char fraction[SNV_NUMBER_TEXT_SIZE];
            uint8_t hasFraction, minus, plus;
        } time;
        struct {
            uint32_t form;
            char order[12]; /* a copy of the date order used */
            uint32_t day, month, year;
        } date;
        struct { /* grouped and decimal */
            char integer[SNV_NUMBER_TEXT_SIZE];
            char decimals[SNV_NUMBER_TEXT_SIZE];
            uint8_t minus, plus;
        } number;
        struct {
            uint8_t minus, plus;
        } fraction;
        struct {
            char symbol[10];
            uint8_t minus, plus, decimalPoint;
        } currency;
    } payload;
} NumberTokenType;

/* A language's number reading: ten slots, filled by the module's IniNumeri
 * into a record the engine zeroed. The runtime's readers call slots 0 to 6,
 * LES calls slot 9 for every number chunk; slot 8 is left empty. Slots that
 * write to out start writing there (slots 1 and 2 first empty it); the others
 * append. */
typedef struct LesNumberOpsType LesNumberOpsType;
struct LesNumberOpsType {
    /* 0: the word of a word code, "" for a code without one. */
    const char* (*numberWord)(int32_t code);
    /* 1: a telephone number, prefix and pairs. */
    void (*telephone)(const LesNumberOpsType* ops, char* out, const char* digits, uint8_t pairsOnly);
    /* 2: the cardinal words of a digit string. */
    void (*cardinal)(char* out, const char* digits);
    /* 3: the word of one digit character. */
    const char* (*digitWord)(char digit);
    /* 4: 1 when the digits are to be read one by one. */
    uint8_t (*spellDigits)(uint8_t force, uint32_t count, uint8_t hasLeadingZero);
    /* 5: the currency name after an amount (cents: the name of the cents). */
    void (*currencyName)(char* out, const char* amount, const char* symbol, uint8_t cents);
    /* 6: leading zeros spoken one by one, then the rest; the long flag. */
    uint8_t (*leadingZeros)(char* out, const char* digits, uint8_t force);
    /* 7: 1 when the text is a valid date in that order, its fields written back. */
    uint8_t (*dateCheck)(const char* order, const char* text, uint32_t* day, uint32_t* month, uint32_t* year);
    /* 8: unused. */
    void (*reserved)(void);
    /* 9: the reading of a number chunk (words separated by blanks, "#" for a
     * boundary), written into out; returns out. */
    char* (*numberChunk)(struct LesSentenceType* sentence, int32_t readingKind, int32_t chunkIndex,
                         const char* dateOrder, struct LesChunkType* chunks, char* out, const char* chunkText);
};

/* ---- the number and date reading kit ----------------------------------------
 * Language-independent mechanics of reading numbers (leading zeros, digit by
 * digit, telephone prefix and pairs, grouping, signs, amounts) and the tests
 * that go with them (times, dates, Roman numerals, currency symbols). Every
 * word comes from the caller's record; the kit keeps no state and may be
 * called from any number of threads at once.
 *
 * Texts are 8-bit and zero-terminated. A reader appends to the text at out
 * (out must hold a text) unless it says it empties it. Blanks and boundary
 * words (codes 0 and 1) are joined with SNVAppendWord, so a reading never
 * holds one twice in a row; every other word is appended as it stands.
 *
 * Slots the readers call: 0 and 3 for words; 4 to choose digit by digit;
 * 1 and 2 are handed the end of the text at out and write from there (they
 * empty what is there first); 5 and 6 are handed the text at out and append
 * to it. A slot the record leaves null gives no word (slot 4: false).
 *
 * Room: a reader reads at most the first 63 characters of a token, digit
 * string or amount (SNV_NUMBER_TEXT_SIZE - 1), 7 of a telephone prefix and 11
 * of a date. For n characters read it writes at most 2n + 1 words of its own
 * (from slots 0 and 3): with words of at most 6 characters, as the Spanish
 * ones are, fewer than 770 characters for a token of 63. What the slots it
 * calls write comes on top; each call is handed one part of the text. The
 * kit's own words never take the text at out past SNV_NUMBER_READING_SIZE - 1
 * characters (a word that would not fit is left out); slots 1, 2, 5 and 6
 * have no such bound and must keep their readings within the same room. */

/* The reading buffer LES hands slot 9 (and so the room every reading of one
 * token must fit in): SNV_NUMBER_READING_SIZE - 1 characters and the
 * terminator. */
#define SNV_NUMBER_READING_SIZE 1024

/* The word codes the kit asks slot 0 for. */
#define SNV_NUMBER_WORD_BOUNDARY 0 /* the boundary word: a blank, "#", a blank */
#define SNV_NUMBER_WORD_BLANK    1
#define SNV_NUMBER_WORD_POINT    3 /* the decimal point */
#define SNV_NUMBER_WORD_MINUS    7
#define SNV_NUMBER_WORD_PLUS     8
#define SNV_NUMBER_WORD_AND      13
#define SNV_NUMBER_WORD_ZERO     15

/* Appends word to text unless text already ends with it (a text shorter than
 * word never does). No bound: text must have room for word. Null arguments
 * do nothing. */
SNV_API void SNVAppendWord(char* text, const char* word);

/* The leading-zero flags of a digit string: *hasLeadingZero = 1 when it
 * begins with '0'; *isLong = 1 when more than 3 characters follow the leading
 * zeros, or the zeros plus one (when anything follows them) are more than 3:
 * "1234", "000123" and "0001" are long, "123", "0123" and "001" are not. A
 * null place is not written. */
SNV_API void SNVLeadingZeros(const char* digits, uint8_t* hasLeadingZero, uint8_t* isLong);

/* Appends the reading of a digit string; one trailing 'm' or 'f' (a gender
 * mark: the text is cut at the first 'm', else at the first 'f') is not
 * read. The separator is the boundary word when the digits are long
 * (SNVLeadingZeros), else the blank. Each leading '0' is the digit word of
 * '0', with the separator between two zeros and after the last one when
 * digits follow. What follows the zeros is read digit by digit (digit words
 * with the separator between them) when slot 4 (force, count, hasLeadingZero)
 * says so, count being the length without the gender mark less the zeros;
 * otherwise slot 2 gets the end of out and the digit string as given (its
 * first 63 characters), zeros and gender mark included. Returns the long
 * flag. */
SNV_API uint8_t SNVReadNumber(char* out, const char* digits, uint8_t force, const LesNumberOpsType* ops);

/* Modes of SNVReadNumberEx. */
#define SNV_PHONE_PREFIX 0
#define SNV_PHONE_REST   1

/* One step of a telephone reading (count must not be null; any other mode
 * does nothing).
 * SNV_PHONE_PREFIX empties out. With *count 0 it reads nothing and sets
 * *count to the length of digits. Otherwise the first *count characters (at
 * most 7, at most the text) are the prefix: read as a number (SNVReadNumber,
 * so the zero is spoken) when it starts with '0' and has other than 4
 * characters or '1' second, else digit by digit; then the boundary word is
 * joined and *count becomes the number of characters after the prefix.
 * SNV_PHONE_REST appends the first *count characters of digits (at most the
 * text): one character, or a rest ending in "00" when pairsOnly is 0, as one
 * number (SNVReadNumber); otherwise, when the count is odd, the first three
 * digit by digit and the boundary word, then each pair of characters as a
 * number with the boundary word between pairs ("05" reads the zero word, the
 * blank, the five word). *count is left as it is. */
SNV_API void SNVReadNumberEx(const LesNumberOpsType* ops, char* out, const char* digits, uint8_t pairsOnly,
                             uint32_t* count, int32_t mode);

/* 1 when text is digits grouped in threes by '.' from the right ("", "7",
 * ".123", "1.234", "12.345.678"); 0 for "1234", "1.23", "1,234" and null. */
SNV_API uint8_t SNVIsGroupedNumber(const char* text);

/* Appends the reading of text with every ',' and '.' removed (SNVReadNumber,
 * no force); returns the long flag. */
SNV_API uint8_t SNVReadGroupedNumber(char* out, const char* text, const LesNumberOpsType* ops);

/* Reads a token that no classifier took, the record passed as a value and
 * only read. A leading '-' or '+' empties out and writes the minus or plus
 * word; without a sign the reading is appended. The rest is cut into parts at
 * runs of ",.:/-+" and the boundary word stands between parts (the separators
 * are not spoken). Reading kind NUMBER_READ_TELEPHONE: each part through
 * slot 1 with pairsOnly 1. Otherwise the first of several parts through
 * SNVReadNumber; every other part through slot 1 (pairsOnly 0) when longer
 * than 4 characters, else SNVReadNumber; force is 1 for NUMBER_READ_CODE. So
 * a plain token of more than 4 digits is read as a telephone number. */
SNV_API void SNVReadSignedNumber(char* out, NumberTokenType token, const LesNumberOpsType* ops);

/* Appends the reading of an amount and its currency; symbol is handed to
 * slot 5 as it stands. The integer reading of a part is SNVReadGroupedNumber
 * when SNVIsGroupedNumber holds, else slot 2.
 * - No ',' or '.': the integer reading, slot 5 (text, symbol, cents 0).
 * - Two characters after the first ',' or '.' (the cents): unless the integer
 *   part is "0" or empty, its integer reading and slot 5 (integer part, symbol,
 *   0), and cents "00" end the reading there, other cents follow after the
 *   blank, the "and" word and the blank. The cents are the digit word of the
 *   second character when the first is '0', else slot 2; then slot 5 (the
 *   cents without their leading zero, symbol, cents 1).
 * - Any other decimals: the zero word for an integer part "0" or empty, else
 *   its integer reading; the blank, the point word, the blank; slot 6
 *   (decimals, force 0); slot 5 (decimals, symbol, 0).
 * Returns out. */
SNV_API char* SNVReadNumberToken(const LesNumberOpsType* ops, char* out, const char* text, const char* symbol);

/* 1 when text (at most 8 characters) is a time: hours 0 to 23 before the
 * first of ".,:", then 2 or 5 characters of minutes 0 to 59, and after a
 * further time separator seconds 0 to 59. Values are read as decimals up to
 * the first non-digit ("ab:cd" passes: callers hand number chunks); a
 * negative value fails. */
SNV_API uint8_t SNVIsTime(const char* text);

/* Modes of SNVDateCheck. */
#define SNV_DATE_PARSE    0
#define SNV_DATE_COMPLETE 1

/* SNV_DATE_PARSE: reads text (at most 12 characters; the fields come from
 * the first 11 and a twelfth may only be a separator), cut at runs of "-/.",
 * into the fields the order names ("dmy", "mdy",
 * "ymd", "ydm", "ym", "yd", "my", "md", "dm", "y", "m", "d", any case), as
 * decimals up to the first non-digit. Fields not read keep their start: day
 * and month fill, year 9999; the year-less orders set the year to 0. In a
 * three-field order the separator after the first field is written to *sep
 * (when sep is not null) and the third field is read only when the separator
 * after the second is the same. 1 when the order is known, every field of the
 * text was used, the month is 1 to 12 and the day 1 to 31 (when the order
 * names them) and the year is below 2101.
 * SNV_DATE_COMPLETE: for an order with a year, a year from fill up to 99
 * becomes 2000 + year below 20, else 1900 + year, and a year below 1600
 * fails; a year-less order keeps its year 0. 1 unless the day is 30 or 31 in
 * February or 31 in April, June, September or November (February 29 passes
 * in every year).
 * day, month and year must not be null; any other mode gives 0. */
SNV_API uint8_t SNVDateCheck(const char* order, const char* text, uint32_t* day, uint32_t* month, uint32_t* year,
                             char* sep, uint32_t fill, int32_t mode);

/* 1 when text is exactly 8 digits "yyyymmdd" of a valid day (month 1 to 12,
 * day within the month as SNV_DATE_COMPLETE checks it); the fields are
 * written back as they are read. */
SNV_API uint8_t SNVParseCompactDate(const char* text, uint32_t* day, uint32_t* month, uint32_t* year);

/* The value of a canonical Roman numeral from I to MMMCMXCIX in any mix of
 * case; 0 for anything else ("IIII", "IC", "VX", "MMMM", "", null). */
SNV_API uint32_t SNVRomanToInt(const char* text);

/* 1 when text begins with "$", the pound (0xA3), the euro (0x80) or the yen
 * sign (0xA5). */
SNV_API uint8_t SNVIsCurrency(const char* text);

/* Resets the head of a token record: kind 0, text = the first 63 characters
 * of text (null gives ""), sub-kind 0; the reading kind and the payload are
 * left. Returns 0, what a classifier returns when it does not take a token. */
SNV_API uint8_t SNVNumReaderInit(NumberTokenType* token, const char* text);

SNV_END_DECLS

#endif /* SNV_NUMBERS_H */
