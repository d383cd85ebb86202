// Currency amounts: a number with a currency sign before or after it, or a
// currency word after it. The chunks after the number that named the
// currency are consumed, so that LES does not read them again.
#include <cstring>
#include <string_view>
#include "numeric_tokens.h"
#include "snv/engine_text.h"

using namespace spanish;

namespace {

constexpr const char* kEuro = "€"_et;
constexpr const char* kDollar = "$";
constexpr const char* kYen = "¥"_et;
constexpr const char* kPound = "£"_et;
// Pesetas, pesos and reales have no sign of their own: these symbols stand
// for them in the currency table.
constexpr const char* kPeseta = "|";
constexpr const char* kPeso = "_";
constexpr const char* kReal = "~";

constexpr const char* kPoundWord = "libra";  // only before "esterlina" or "esterlinas"

struct CurrencyWord {
    const char* word;
    const char* symbol;
    // Whether the word also makes the text's reading kind an amount; the
    // country codes of the peseta do not.
    bool asksAmount;
};

// Exact, case-sensitive words.
const CurrencyWord kCurrencyWords[] = {
    {"euro", kEuro, true},       {"EUR", kEuro, true},          {"eur", kEuro, true},
    {"dólar"_et, kDollar, true}, {"dólares"_et, kDollar, true}, {"dolar", kDollar, true},
    {"dolares", kDollar, true},  {"usd", kDollar, true},        {"USD", kDollar, true},
    {"yen", kYen, true},         {"yenes", kYen, true},         {"jpy", kYen, true},
    {"JPY", kYen, true},         {"peseta", kPeseta, true},     {"pesetas", kPeseta, true},
    {"ESP", kPeseta, false},     {"esp", kPeseta, false},       {"pts", kPeseta, true},
    {"pta", kPeseta, true},      {"ptas", kPeseta, true},       {"peso", kPeso, true},
    {"pesos", kPeso, true},      {"real", kReal, true},         {"reales", kReal, true},
    {"esterlina", kPound, true}, {"esterlinas", kPound, true},  {"gbp", kPound, true},
    {"GBP", kPound, true},
};

const CurrencyWord* findCurrencyWord(const char* text) {
    if (text == nullptr) return nullptr;
    for (const CurrencyWord& w : kCurrencyWords) {
        if (std::strcmp(w.word, text) == 0) return &w;
    }
    return nullptr;
}

bool beginsWithSign(const char* text) { return text != nullptr && SNVIsCurrency(text); }

bool isSterling(const char* text) {
    return text != nullptr && (std::strcmp(text, "esterlina") == 0 || std::strcmp(text, "esterlinas") == 0);
}

// "libra esterlina": the pound named by two chunks.
bool namesPound(const TokenContext& context) {
    const char* next = context.neighbourText(1);
    return next != nullptr && std::strcmp(next, kPoundWord) == 0 && isSterling(context.neighbourText(2));
}

// "1,234.56" writes its decimals after a point; "1.234,56" and "1.234" are
// grouped with dots and read as they stand.
bool hasDecimalPoint(std::string_view text) {
    const size_t point = text.find('.');
    if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos) return false;
    const size_t lastComma = text.rfind(',');
    if (lastComma == std::string_view::npos) return text.size() - point - 1 != 3;
    return point > lastComma;
}

}  // namespace

namespace spanish {

bool namesCurrency(const TokenContext& context) {
    if (beginsWithSign(context.neighbourText(1)) || beginsWithSign(context.neighbourText(-1))) return true;
    const CurrencyWord* word = findCurrencyWord(context.neighbourText(1));
    return (word != nullptr && word->asksAmount) || namesPound(context);
}

}  // namespace spanish

// The symbol of a sign chunk is its text, cut to the symbol field's room.
uint8_t ClassifyCurrency(const TokenContext& context, NumberTokenType* token) {
    token->kind = kTokenCurrency;
    token->subKind = kSubKindCurrency;
    token->payload = {};
    auto& currency = token->payload.currency;
    const TokenSign sign = stripSign(token);
    currency.minus = sign.minus;
    currency.plus = sign.plus;
    currency.decimalPoint = hasDecimalPoint(token->text);

    const char* previous = context.neighbourText(-1);
    const char* next = context.neighbourText(1);
    if (beginsWithSign(previous)) {
        copyField(currency.symbol, previous);
        return 1;
    }
    if (beginsWithSign(next)) {
        copyField(currency.symbol, next);
        consumeChunks(context, 1);
        return 1;
    }
    if (const CurrencyWord* word = findCurrencyWord(next)) {
        copyField(currency.symbol, word->symbol);
        consumeChunks(context, 1);
        return 1;
    }
    if (namesPound(context)) {
        copyField(currency.symbol, kPound);
        consumeChunks(context, 2);
        return 1;
    }
    return rejectToken(context, token);
}
