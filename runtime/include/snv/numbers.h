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
    int32_t readingKind;  /* NumberReadingKind */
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
            char order[12];   /* a copy of the date order used */
            uint32_t day, month, year;
        } date;
        struct {              /* grouped and decimal */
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

SNV_END_DECLS

#endif /* SNV_NUMBERS_H */
