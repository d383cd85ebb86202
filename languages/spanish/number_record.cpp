// The number-reading record the engine gets from procedure 9, and the slots
// that read telephone numbers, name currencies and check dates.
#include <cstring>
#include <string>
#include "number_reading.h"
#include "numeric_tokens.h"
#include "snv/textconv.h"

using spanish::CurrencyRow;
using spanish::CurrencyTable;
using spanish::kPhonePrefixes;
using spanish::PhonePrefixTable;

// Binds the Spanish routines to the engine's record, so that the token readers reach them through
// its slots; it must run first, because NumberSlots reads an empty slot as no words. The telephone
// slot gets the record back as an argument and passes it on to the kit, while the currency and
// date slots work without it. Nothing is kept between calls.
SNVResult IniNumeri(LesNumberOpsType* numbers) {
    if (numbers == nullptr) return SNV_ERR_NO_ANSWER;
    numbers->numberWord = GetNumberWord;
    numbers->telephone = ReadPhoneNumber;
    numbers->cardinal = ReadCardinal;
    numbers->digitWord = GetDigitWord;
    numbers->spellDigits = SpellDigitsTest;
    numbers->currencyName = ReadCurrency;
    numbers->leadingZeros = ReadLeadingZeros;
    numbers->dateCheck = CheckDate;
    numbers->numberChunk = ReadNumericToken;
    return SNV_OK;
}

// Gives the length of the table entry found, not of the digits: "0212345" matches "02" and gives
// 2. No match gives 0.
uint32_t PhonePrefixLength(const char* digits) {
    if (digits == nullptr) return 0;
    const std::string word(digits, strnlen(digits, SNV_NUMBER_TEXT_SIZE - 1));
    const int32_t found = SNVTableSearch(word.c_str(), PhonePrefixTable, SNV_SEARCH_PREFIX, kPhonePrefixes, nullptr);
    return found < 0 ? 0 : static_cast<uint32_t>(std::strlen(PhonePrefixTable[found]));
}

// The kit reads the prefix (empty when there is none) and then the rest.
void ReadPhoneNumber(const LesNumberOpsType* ops, char* out, const char* digits, uint8_t pairsOnly) {
    if (out == nullptr || digits == nullptr) return;
    const uint32_t prefix = PhonePrefixLength(digits);
    // Both calls share this count, so the second sees whatever the first left in it; the split
    // point stays in prefix.
    uint32_t count = prefix;
    SNVReadNumberEx(ops, out, digits, pairsOnly, &count, SNV_PHONE_PREFIX);
    SNVReadNumberEx(ops, out, digits + prefix, pairsOnly, &count, SNV_PHONE_REST);
}

// Appends to out, which must already be terminated and have room. An unknown symbol adds nothing.
void ReadCurrency(char* out, const char* amount, const char* symbol, uint8_t cents) {
    if (out == nullptr || symbol == nullptr) return;
    for (const CurrencyRow& row : CurrencyTable) {
        if (std::strcmp(row.symbol, symbol) != 0) continue;
        // Only the exact text "1" is singular; "1,00" or a null amount takes the plural.
        const bool one = amount != nullptr && std::strcmp(amount, "1") == 0;
        const char* name = cents ? (one ? row.centSingular : row.centPlural) : (one ? row.singular : row.plural);
        const char* blank = GetNumberWord(SNV_NUMBER_WORD_BLANK);
        std::strcat(out, blank);
        std::strcat(out, name);
        std::strcat(out, blank);
        return;
    }
}

// The second pass completes a two-digit year and checks the day against the
// month.
uint8_t CheckDate(const char* order, const char* text, uint32_t* day, uint32_t* month, uint32_t* year) {
    char separator = 0;
    // The second pass runs only if the first succeeds, and works on the same fields and separator.
    return SNVDateCheck(order, text, day, month, year, &separator, 0, SNV_DATE_PARSE) &&
           SNVDateCheck(order, text, day, month, year, &separator, 0, SNV_DATE_COMPLETE);
}
