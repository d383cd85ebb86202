// Currency amounts read as Spanish words: the units with their currency
// name, then the cents with theirs ("doce euros y cincuenta céntimos"), or
// the decimals after a point.
#include <cstring>
#include <string>
#include <string_view>
#include "number_reading.h"
#include "numeric_tokens.h"
#include "snv/engine_text.h"

using namespace spanish;

namespace {

constexpr size_t kCentDigits = 2;

// The article an amount of one takes, by the gender of the currency's name.
// A symbol without a currency name reads its integer ("uno").
struct Article {
    const char* symbol;
    int32_t word;
};
const Article kArticles[] = {
    {"$", kWordOneMasculine},     {"$.", kWordOneMasculine},   {"€"_et, kWordOneMasculine},
    {"€."_et, kWordOneMasculine}, {"¥"_et, kWordOneMasculine}, {"¥."_et, kWordOneMasculine},
    {"~", kWordOneMasculine},     {"_", kWordOneMasculine},    {"£"_et, kWordOneFeminine},
    {"£."_et, kWordOneFeminine},  {"|", kWordOneFeminine},
};

const Article* findArticle(const char* symbol) {
    for (const Article& a : kArticles) {
        if (std::strcmp(a.symbol, symbol) == 0) return &a;
    }
    return nullptr;
}

char* end(char* out) { return out + std::strlen(out); }

void appendInteger(const NumberSlots& slots, char* out, const std::string& integer) {
    if (SNVIsGroupedNumber(integer.c_str())) {
        SNVReadGroupedNumber(end(out), integer.c_str(), slots.record());
    } else if (integer.size() > kCardinalPlaces) {
        slots.appendNumber(end(out), integer.c_str(), false);
    } else {
        slots.appendCardinal(out, integer.c_str());
    }
}

// The whole units with their name: "un dólar", "una libra esterlina", "cinco euros".
void appendUnits(const NumberSlots& slots, char* out, const std::string& integer, const char* symbol) {
    const Article* article = integer == "1" ? findArticle(symbol) : nullptr;
    if (article != nullptr) {
        slots.appendWord(out, article->word);
    } else {
        appendInteger(slots, out, integer);
    }
    slots.appendCurrencyName(out, integer.c_str(), symbol, false);
}

// Two digits of cents with the name of the cents: "un céntimo", "cinco centavos".
void appendCents(const NumberSlots& slots, char* out, const std::string& cents, const char* symbol) {
    if (cents[0] == '0') {
        if (cents[1] == '1') {
            slots.appendWord(out, kWordOneMasculine);
        } else {
            slots.appendDigitWord(out, cents[1]);
        }
        slots.appendCurrencyName(out, cents.c_str() + 1, symbol, true);
        return;
    }
    slots.appendCardinal(out, cents.c_str());
    slots.appendCurrencyName(out, cents.c_str(), symbol, true);
}

}  // namespace

char* ReadAmount(const LesNumberOpsType* ops, char* out, const char* text, const char* symbol) {
    if (out == nullptr || text == nullptr) return out;
    if (symbol == nullptr) symbol = "";
    const NumberSlots slots(ops);
    const std::string amount(text, strnlen(text, SNV_NUMBER_TEXT_SIZE - 1));
    const size_t comma = amount.find(',');
    if (comma == std::string::npos) {
        appendUnits(slots, out, amount, symbol);
        return out;
    }
    const std::string integer = amount.substr(0, comma);
    const std::string decimals = amount.substr(comma + 1);
    if (decimals.size() == kCentDigits && integer == "0") {
        // "cincuenta céntimos de euro"
        appendCents(slots, out, decimals, symbol);
        slots.appendWord(out, SNV_NUMBER_WORD_BLANK);
        slots.appendWord(out, kWordOf);
        slots.appendWord(out, SNV_NUMBER_WORD_BLANK);
        slots.appendCurrencyName(out, "1", symbol, false);
    } else if (decimals.size() == kCentDigits) {
        appendUnits(slots, out, integer, symbol);
        if (decimals == "00") return out;
        slots.appendWord(out, SNV_NUMBER_WORD_BLANK);
        slots.appendWord(out, SNV_NUMBER_WORD_AND);
        slots.appendWord(out, SNV_NUMBER_WORD_BLANK);
        appendCents(slots, out, decimals, symbol);
    } else {
        // Decimals that are no cents: "doce punto uno dólares". The amount
        // with its comma is never "1", so the name is the plural.
        appendInteger(slots, out, integer);
        slots.appendWord(out, SNV_NUMBER_WORD_BLANK);
        slots.appendWord(out, SNV_NUMBER_WORD_POINT);
        slots.appendWord(out, SNV_NUMBER_WORD_BLANK);
        slots.appendLeadingZeros(out, decimals.c_str(), false);
        slots.appendCurrencyName(out, amount.c_str(), symbol, false);
    }
    return out;
}
