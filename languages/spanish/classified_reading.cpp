// A classified number token read as words by its kind, through the
// sentence's number-reading record.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include "number_reading.h"
#include "numeric_tokens.h"

using namespace spanish;

namespace {

char* end(char* out) { return out + std::strlen(out); }

// The minus word, else the plus word; nothing without a sign.
void joinSign(const NumberSlots& slots, char* out, uint8_t minus, uint8_t plus) {
    if (minus) {
        slots.joinWord(out, SNV_NUMBER_WORD_MINUS);
    } else if (plus) {
        slots.joinWord(out, SNV_NUMBER_WORD_PLUS);
    }
}

// " coma" (" punto" where the text wrote a point) and the digits after it,
// parted from the integer by a boundary or a blank.
void appendDecimals(const NumberSlots& slots, char* out, const char* decimals, bool boundary, bool force,
                    bool point = false) {
    slots.joinWord(out, boundary ? SNV_NUMBER_WORD_BOUNDARY : SNV_NUMBER_WORD_BLANK);
    slots.joinWord(out, point ? kWordPoint : kWordComma);
    slots.appendLeadingZeros(out, decimals, force);
}

void readTelephone(const NumberSlots& slots, char* out, const NumberTokenType& token) {
    const auto& phone = token.payload.telephone;
    slots.appendTelephone(out, token.text, phone.hasExtension);
    if (phone.extension[0] == '\0') return;
    // The extension is a number of its own; without the boundary its first
    // word would fuse with the last pair.
    slots.joinWord(out, SNV_NUMBER_WORD_BOUNDARY);
    NumberTokenType extension{};
    SNVNumReaderInit(&extension, phone.extension);
    extension.readingKind = token.readingKind;
    SNVReadSignedNumber(end(out), extension, slots.record());
}

void readCode(const NumberSlots& slots, char* out, const NumberTokenType& token) {
    const auto& code = token.payload.code;
    joinSign(slots, out, code.minus, code.plus);
    const bool isLong = slots.appendNumber(out, token.text, true);
    if (code.hasSecond) appendDecimals(slots, out, code.second, isLong, true);
}

// One before a noun, its gender marked behind the digit, is the article
// the noun takes: "un hombre", "una hija". The kit reads a single digit by
// its digit word, "uno".
bool appendOneBeforeNoun(const NumberSlots& slots, char* out, std::string_view integer) {
    if (integer.size() != 2 || integer[0] != '1') return false;
    if (integer[1] == kGenderMarkMasculine) slots.appendWord(out, kWordOneMasculine);
    if (integer[1] == kGenderMarkFeminine) slots.appendWord(out, kWordOneFeminine);
    return integer[1] == kGenderMarkMasculine || integer[1] == kGenderMarkFeminine;
}

// Decimal and grouped numbers. An integer grouped with dots is read without
// them; the grouped kind's integer is read the same way, since it may hold
// dots too. A whole number may carry the gender mark of the noun it counts.
void readDecimal(const NumberSlots& slots, char* out, const NumberTokenType& token) {
    const auto& number = token.payload.number;
    joinSign(slots, out, number.minus, number.plus);
    const bool grouped = token.kind == kTokenGrouped || token.subKind == kSubKindDotGrouped;
    bool boundary = grouped;
    if (appendOneBeforeNoun(slots, out, number.integer)) {
        boundary = false;
    } else if (grouped) {
        SNVReadGroupedNumber(end(out), number.integer, slots.record());
    } else {
        boundary = slots.appendNumber(end(out), number.integer, false);
    }
    if (number.decimals[0] != '\0') {
        appendDecimals(slots, out, number.decimals, boundary, false, token.subKind == kSubKindDecimalPoint);
    }
}

void readOrdinal(const NumberSlots& slots, char* out, const NumberTokenType& token) {
    if (token.subKind == NUMBER_READ_MASCULINE_ORDINAL) ReadOrdinal(slots.record(), out, token.text, 1);
    if (token.subKind == NUMBER_READ_FEMININE_ORDINAL) ReadOrdinal(slots.record(), out, token.text, 0);
}

void readTime(const NumberSlots& slots, char* out, const NumberTokenType& token) {
    const auto& time = token.payload.time;
    ReadTime(slots.record(), out, token.text);
    if (time.hasFraction) appendDecimals(slots, out, time.fraction, true, false);
}

void readDate(const NumberSlots& slots, char* out, const NumberTokenType& token) {
    const auto& date = token.payload.date;
    if (date.form == kDateFormFields) ReadDate(slots.record(), out, date.day, date.month, date.year);
}

void readFraction(const NumberSlots& slots, char* out, const NumberTokenType& token) {
    joinSign(slots, out, token.payload.fraction.minus, token.payload.fraction.plus);
    if (const char* words = GetFractionWords(token.text)) {
        std::strcat(out, words);
    } else if (const char* denominator = properFractionDenominator(token.text)) {
        slots.appendNumber(out, std::string(token.text, 1).c_str(), false);
        slots.joinWord(out, SNV_NUMBER_WORD_BLANK);
        std::strcat(out, denominator);
    }
}

// An amount written with a decimal point is read as if written with a
// comma, and its grouping commas as dots.
void readCurrencyAmount(const NumberSlots& slots, char* out, NumberTokenType token) {
    const auto& currency = token.payload.currency;
    joinSign(slots, out, currency.minus, currency.plus);
    if (currency.decimalPoint) {
        for (char* c = token.text; *c != '\0'; ++c) {
            if (*c == ',') {
                *c = '.';
            } else if (*c == '.') {
                *c = ',';
            }
        }
    }
    ReadAmount(slots.record(), out, token.text, currency.symbol);
}

}  // namespace

char* ReadClassifiedNumber(LesSentenceType* sentence, int32_t /*chunkIndex*/, const char* /*dateOrder*/, char* out,
                           NumberTokenType token) {
    if (out == nullptr) return out;
    out[0] = '\0';
    const NumberSlots slots(sentence ? sentence->numbers : nullptr);
    switch (token.kind) {
        case kTokenPlain: SNVReadSignedNumber(out, token, slots.record()); break;
        case kTokenTelephone: readTelephone(slots, out, token); break;
        case kTokenCode: readCode(slots, out, token); break;
        case kTokenGrouped:
        case kTokenDecimal: readDecimal(slots, out, token); break;
        case kTokenOrdinal: readOrdinal(slots, out, token); break;
        case kTokenTime: readTime(slots, out, token); break;
        case kTokenDate: readDate(slots, out, token); break;
        case kTokenFraction: readFraction(slots, out, token); break;
        case kTokenCurrency: readCurrencyAmount(slots, out, token); break;
        default: break;
    }
    return out;
}
