// Number chunks read as Spanish words: slot 9 of the number-reading record,
// the classifiers that decide what a number chunk is (a date, a time, an
// ordinal, a currency amount, a grouped or decimal number, a fraction, a
// telephone number, a code or a plain number), and the readers of each kind.
//
// A reading is a text of blank-separated words in which the word "#" marks a
// boundary; doubled blanks are harmless (LES splits at blanks). Every word
// comes through the sentence's number-reading record (NumberSlots), never
// from the Spanish routines by name. Token texts are cut to
// SNV_NUMBER_TEXT_SIZE - 1 characters, so no reading of one token comes near
// the SNV_NUMBER_READING_SIZE buffer LES hands over.
//
// Stateless: the only effects outside the output are the writes to the
// chunk window and the sentence's skip count of the currency classifier and
// of a unit read after a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include "number_reading.h"
#include "number_slots.h"
#include "stage_records.h"

namespace spanish {

// What a classifier found a token to be (NumberTokenType's kind).
enum NumberTokenKind : int32_t {
    kTokenPlain = 0,
    kTokenTelephone = 1,
    kTokenCode = 2,
    kTokenOrdinal = 4,
    kTokenTime = 7,
    kTokenDate = 8,
    kTokenGrouped = 9,
    kTokenDecimal = 10,
    kTokenFraction = 11,
    kTokenCurrency = 12,
};

// Sub-kinds beyond the reading kinds: a decimal whose integer part is
// grouped with dots, a decimal written with a point ("3.5"), and the
// currency amount.
constexpr int32_t kSubKindDotGrouped = 3;
constexpr int32_t kSubKindDecimalPoint = 16;
constexpr int32_t kSubKindCurrency = 15;
// The date form of a date the classifier took (day, month and year fields).
constexpr uint32_t kDateFormFields = 8;

// A number chunk where it stands: the sentence being built (its
// number-reading record, its skip count), the LES channel's date order, the
// chunk window and the chunk's place in it, and the chunk's text.
struct TokenContext {
    LesSentenceType* sentence;
    int32_t chunkIndex;
    const char* dateOrder;
    LesChunkType* chunks;
    const char* chunkText;

    // The chunk offset places away (-1 the previous one), null when there
    // is none: no window, before its start, or a FINE record at or before
    // it, since nothing after the window's end is a chunk of the sentence.
    LesChunkType* neighbour(int32_t offset) const;
    // Its text, null when there is none.
    const char* neighbourText(int32_t offset) const;
    NumberSlots slots() const { return NumberSlots(sentence ? sentence->numbers : nullptr); }
};

// A classifier takes the token (true) having filled its kind, sub-kind and
// payload, or resets it to the plain chunk text (rejectToken) and refuses.
using Classifier = uint8_t (*)(const TokenContext& context, NumberTokenType* token);
constexpr size_t kClassifiers = 9;

// The sign a classifier strips from the token text.
struct TokenSign {
    bool minus = false;
    bool plus = false;
};
TokenSign stripSign(NumberTokenType* token);

// SNVNumReaderInit with the chunk text: kind 0, the text with its sign.
uint8_t rejectToken(const TokenContext& context, NumberTokenType* token);

// Copies text into a payload field, cut to the field's room.
template <size_t N>
void copyField(char (&field)[N], std::string_view text) {
    const size_t n = text.copy(field, N - 1);
    field[n] = '\0';
}

// True when the chunks around the number name a currency: a currency sign
// before or after it, or a currency word after it.
bool namesCurrency(const TokenContext& context);

// The first count chunks after the number become "n" and the sentence's skip
// count makes LES pass over them: the number's reading has read them.
void consumeChunks(const TokenContext& context, int32_t count);

// ---- what a number counts ------------------------------------------------------

// A unit symbol and its name, in whose gender the number is read.
struct UnitRow {
    const char* symbol;
    const char* singular;
    const char* plural;
    NumberGender gender;
};

// A unit written after a number chunk: its row (null when none), the chunks
// after the number that wrote it (with a dot that ends no sentence), and
// whether it is one chunk with a dot that ends the sentence ("m."), which
// is then left as the sentence's end.
struct UnitAfterNumber {
    const UnitRow* row = nullptr;
    int32_t chunks = 0;
    bool keepsSentenceEnd = false;
};
UnitAfterNumber findUnitAfter(const TokenContext& context);
// Consumes the chunks of a unit found, leaving a dot that ends the sentence.
void takeUnit(const TokenContext& context, const UnitAfterNumber& unit);
// Appends the unit's name after a blank, singular after exactly one.
void appendUnitName(char* out, const UnitRow& unit, bool singular);

// The gender of a noun (engine text), by the common nouns whose ending
// misleads and else by its ending.
NumberGender nounGender(std::string_view word);
// The gender of the noun the number chunk counts, kNone when what follows
// it is no noun it counts; countsOne: the number is exactly one, so the
// noun is in the singular.
NumberGender countedNounGender(const TokenContext& context, bool countsOne);

}  // namespace spanish

// ---- classification ------------------------------------------------------------

// Slot 9: the reading of a number chunk, written into out (emptied first);
// returns out. readingKind is how the text asks for the number to be read
// (NumberReadingKind); chunks is the LES chunk window (ended by FINE
// records), chunkIndex the chunk's place in it, chunkText its text (read by
// its first SNV_NUMBER_TEXT_SIZE - 1 characters). A null chunkText leaves
// out unchanged.
char* ReadNumericToken(LesSentenceType* sentence, int32_t readingKind, int32_t chunkIndex, const char* dateOrder,
                       LesChunkType* chunks, char* out, const char* chunkText);

// Moves the classifier that stands for the reading kind to the front of the
// array, the ones before it moving down one place.
void SetClassifierOrder(spanish::Classifier classifiers[spanish::kClassifiers], int32_t readingKind);

// The classifiers, in their default order.
uint8_t ClassifyDate(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyTime(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyOrdinal(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyCurrency(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyGrouped(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyFraction(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyTelephone(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyDecimal(const spanish::TokenContext& context, NumberTokenType* token);
uint8_t ClassifyCode(const spanish::TokenContext& context, NumberTokenType* token);

// 1 when text is one of the common fractions ("1/2" ... "3/4").
uint8_t IsCommonFraction(const char* text);

// ---- reading ---------------------------------------------------------------------

// Empties out and writes the reading of a classified token by its kind, in
// the words of the sentence's number-reading record; returns out.
char* ReadClassifiedNumber(LesSentenceType* sentence, int32_t chunkIndex, const char* dateOrder, char* out,
                           NumberTokenType token);

// Empties out and writes the ordinal of a digit string, masculine or
// feminine ("priméro", "vigésimopriméra", "dosmil ésimo"); one of more than
// 11 digits is read as its cardinal. Returns out.
char* ReadOrdinal(const LesNumberOpsType* ops, char* out, const char* digits, uint8_t masculine);

// Appends the reading of a time ("10:30", "9.15", "10:30:15", "10:30-45").
void ReadTime(const LesNumberOpsType* ops, char* out, const char* text);

// Appends the reading of a date; a field of 0 is not read. Returns out.
char* ReadDate(const LesNumberOpsType* ops, char* out, uint32_t day, uint32_t month, uint32_t year);

// Appends the reading of an amount with its currency name (the decimal
// separator a comma); returns out.
char* ReadAmount(const LesNumberOpsType* ops, char* out, const char* text, const char* symbol);

// The words of a common fraction ("medio", "tres cuartos"), null for any
// other text.
const char* GetFractionWords(const char* text);

namespace spanish {
// "7/8": a numerator from 2 up to below its denominator, a denominator up to
// 10; gives the denominator's plural name ("octavos"), else null.
const char* properFractionDenominator(const char* text);
}  // namespace spanish
