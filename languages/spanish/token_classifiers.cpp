// The classifiers that tell a number by its own text: dates, times, ordinals
// (by the sign after them), grouped and decimal numbers, fractions,
// telephone numbers and codes. The reading kind decides which forms count:
// "10,30" is a time unless the text asks for something else.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include "number_reading.h"
#include "numeric_tokens.h"
#include "snv/engine_text.h"
#include "snv/portable.h"

using namespace spanish;

namespace {

constexpr std::string_view kNumberMarks = ":/-+";  // a number with these is no decimal or telephone number
constexpr size_t kMaxPlainDecimal = 5;             // digits a plain decimal may have
constexpr size_t kMinTelephone = 7;                // digits a telephone number needs without being asked for
constexpr size_t kMaxCents = 2;                    // decimals after a grouped integer without being asked for

bool readAs(const NumberTokenType* token, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), token->readingKind) != kinds.end();
}

// Sets the kind and sub-kind a classifier stands for and empties the payload.
void start(NumberTokenType* token, int32_t kind, int32_t subKind) {
    token->kind = kind;
    token->subKind = subKind;
    token->payload = {};
}

// The separators of a number text.
struct Separators {
    size_t dots;
    size_t commas;
};
Separators separators(std::string_view text) {
    return {static_cast<size_t>(std::count(text.begin(), text.end(), '.')),
            static_cast<size_t>(std::count(text.begin(), text.end(), ','))};
}

bool holdsMarks(std::string_view text) { return text.find_first_of(kNumberMarks) != std::string_view::npos; }

// Cuts the token text at its first ',' and gives what followed it.
std::string cutAtComma(NumberTokenType* token) {
    char* comma = std::strchr(token->text, ',');
    if (comma == nullptr) return {};
    std::string after(comma + 1);
    *comma = '\0';
    return after;
}

// "1.234,56": an integer grouped with dots before the last ',' and the
// decimals after it.
bool splitGroupedDecimals(std::string_view text, std::string* integer, std::string* decimals) {
    const size_t comma = text.rfind(',');
    if (comma == std::string_view::npos || text.rfind('.') > comma) return false;
    *integer = text.substr(0, comma);
    *decimals = text.substr(comma + 1);
    return SNVIsGroupedNumber(integer->c_str());
}

// "3.5": digits, one point, digits.
bool splitAtPoint(std::string_view text, std::string* integer, std::string* decimals) {
    const size_t point = text.find('.');
    *integer = text.substr(0, point);
    *decimals = text.substr(point + 1);
    auto digits = [](const std::string& part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(*integer) && digits(*decimals);
}

// "2023-02-04": four digits of the year, two of the month, two of the day,
// parted by hyphens; the month and the day in their ranges.
bool parseInternationalDate(std::string_view text, uint32_t* day, uint32_t* month, uint32_t* year) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    uint32_t fields[3] = {};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (size_t f = 0; f < 3; ++f) {
        for (char c : text.substr(starts[f], lengths[f])) {
            if (c < '0' || c > '9') return false;
            fields[f] = fields[f] * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31) return false;
    *year = fields[0];
    *month = fields[1];
    *day = fields[2];
    return true;
}

void noteSign(TokenSign sign, uint8_t* minus, uint8_t* plus) {
    *minus = sign.minus;
    *plus = sign.plus;
}

}  // namespace

uint8_t ClassifyDate(const TokenContext& context, NumberTokenType* token) {
    start(token, kTokenDate, 0);
    auto& date = token->payload.date;
    const char* order = context.dateOrder ? context.dateOrder : "";
    date.form = kDateFormFields;
    copyField(date.order, order);
    stripSign(token);
    if (readAs(token, {NUMBER_READ_NONE, NUMBER_READ_DATE}) &&
        context.slots().checkDate(order, token->text, &date.day, &date.month, &date.year)) {
        return 1;
    }
    // "2023-02-04": the international form, year first, in any date order.
    if (readAs(token, {NUMBER_READ_NONE, NUMBER_READ_DATE}) &&
        parseInternationalDate(token->text, &date.day, &date.month, &date.year)) {
        return 1;
    }
    // "20041225" only when the text names that form.
    if (readAs(token, {NUMBER_READ_DATE}) && SNVStrCmpNoCase(order, "b") == 0 &&
        SNVParseCompactDate(token->text, &date.day, &date.month, &date.year)) {
        return 1;
    }
    return rejectToken(context, token);
}

uint8_t ClassifyTime(const TokenContext& context, NumberTokenType* token) {
    start(token, kTokenTime, NUMBER_READ_HOUR);
    auto& time = token->payload.time;
    const TokenSign sign = stripSign(token);
    noteSign(sign, &time.minus, &time.plus);
    if (sign.minus || sign.plus) return rejectToken(context, token);

    const Separators s = separators(token->text);
    if (s.commas == 0 && s.dots == 0) {
        if (readAs(token, {NUMBER_READ_NONE, NUMBER_READ_HOUR, NUMBER_READ_DATE}) && SNVIsTime(token->text)) return 1;
    } else if (s.commas == 0 && s.dots <= 2) {
        if (readAs(token, {NUMBER_READ_NONE, NUMBER_READ_HOUR}) && SNVIsTime(token->text)) return 1;
    } else if (s.commas == 1 && s.dots == 0 && readAs(token, {NUMBER_READ_NONE, NUMBER_READ_HOUR, NUMBER_READ_DATE})) {
        // "10,30" is half past ten; "10:30,5" a time with a fraction.
        if (SNVIsTime(token->text)) return 1;
        const std::string_view text = token->text;
        if (SNVIsTime(std::string(text.substr(0, text.find(','))).c_str())) {
            copyField(time.fraction, cutAtComma(token));
            time.hasFraction = 1;
            return 1;
        }
    }
    return rejectToken(context, token);
}

// A number followed by a degree or ordinal sign ("1º", but not "20 °C") or
// by an apostrophe not followed by a number.
uint8_t ClassifyOrdinal(const TokenContext& context, NumberTokenType* token) {
    token->kind = kTokenOrdinal;
    token->payload = {};
    stripSign(token);
    if (std::strpbrk(token->text, ".,") != nullptr) return rejectToken(context, token);
    if (readAs(token, {NUMBER_READ_ORDINAL})) return 1;

    const LesChunkType* next = context.neighbour(1);
    const LesChunkType* after = context.neighbour(2);
    if (next == nullptr) return rejectToken(context, token);
    // "2.º", the spelling with a period, as well as "2º".
    const bool sign = std::strcmp(next->text, "°"_et) == 0 || std::strcmp(next->text, "º"_et) == 0 ||
                      std::strcmp(next->text, ".º"_et) == 0;
    const bool celsius = after != nullptr && SNVStrCmpNoCase(after->text, "c") == 0;
    const bool apostrophe = next->text[0] == '\'';
    const bool numberAfter = after != nullptr && after->kind == LesChunkKind::NUMERO;
    if ((sign && !celsius) || (apostrophe && !numberAfter)) {
        token->subKind = NUMBER_READ_MASCULINE_ORDINAL;
        return 1;
    }
    return rejectToken(context, token);
}

uint8_t ClassifyGrouped(const TokenContext& context, NumberTokenType* token) {
    start(token, kTokenGrouped, NUMBER_READ_GROUPED);
    auto& number = token->payload.number;
    noteSign(stripSign(token), &number.minus, &number.plus);
    if (!readAs(token, {NUMBER_READ_GROUPED})) return rejectToken(context, token);

    const std::string_view text = token->text;
    const Separators s = separators(text);
    std::string integer(text), decimals;
    if (s.dots == 0 && s.commas == 1) {
        integer = text.substr(0, text.find(','));
        decimals = text.substr(text.find(',') + 1);
        if (decimals.empty()) return rejectToken(context, token);
    } else if (s.dots > 0 && s.commas == 0) {
        if (!SNVIsGroupedNumber(token->text)) return rejectToken(context, token);
    } else if (s.dots > 0 && s.commas == 1) {
        if (!splitGroupedDecimals(text, &integer, &decimals)) return rejectToken(context, token);
        token->subKind = kSubKindDotGrouped;
    } else if (s.commas > 0) {
        return rejectToken(context, token);
    }
    copyField(number.integer, integer);
    copyField(number.decimals, decimals);
    return 1;
}

uint8_t ClassifyFraction(const TokenContext& context, NumberTokenType* token) {
    start(token, kTokenFraction, 0);
    noteSign(stripSign(token), &token->payload.fraction.minus, &token->payload.fraction.plus);
    if (std::strpbrk(token->text, ".,") == nullptr &&
        readAs(token, {NUMBER_READ_NONE, NUMBER_READ_DATE, NUMBER_READ_FRACTION}) &&
        (IsCommonFraction(token->text) || properFractionDenominator(token->text) != nullptr)) {
        return 1;
    }
    return rejectToken(context, token);
}

// A number that begins with a telephone prefix: when asked for, with an
// extension after a comma; otherwise only long enough and without marks.
uint8_t ClassifyTelephone(const TokenContext& context, NumberTokenType* token) {
    start(token, kTokenTelephone, NUMBER_READ_TELEPHONE);
    stripSign(token);
    const std::string_view text = token->text;
    const Separators s = separators(text);
    if (s.dots > 0 || s.commas > 1) return rejectToken(context, token);
    if (s.commas == 1) {
        if (!readAs(token, {NUMBER_READ_TELEPHONE}) ||
            PhonePrefixLength(std::string(text.substr(0, text.find(','))).c_str()) == 0) {
            return rejectToken(context, token);
        }
        copyField(token->payload.telephone.extension, cutAtComma(token));
        token->payload.telephone.hasExtension = 1;
        return 1;
    }
    const bool prefix = PhonePrefixLength(token->text) > 0;
    if (readAs(token, {NUMBER_READ_TELEPHONE}) && prefix) return 1;
    if (readAs(token, {NUMBER_READ_NONE, NUMBER_READ_DATE}) && prefix && !holdsMarks(text) &&
        text.size() >= kMinTelephone) {
        return 1;
    }
    return rejectToken(context, token);
}

uint8_t ClassifyDecimal(const TokenContext& context, NumberTokenType* token) {
    start(token, kTokenDecimal, NUMBER_READ_CARDINAL);
    auto& number = token->payload.number;
    noteSign(stripSign(token), &number.minus, &number.plus);
    const std::string_view text = token->text;
    const Separators s = separators(text);
    std::string integer(text), decimals;
    bool taken = false;
    if (s.dots == 0 && s.commas == 0) {
        taken = readAs(token, {NUMBER_READ_AMOUNT, NUMBER_READ_CARDINAL}) ||
                (readAs(token, {NUMBER_READ_NONE, NUMBER_READ_DATE}) && !holdsMarks(text) &&
                 text.size() <= kMaxPlainDecimal);
    } else if (s.dots == 0 && s.commas == 1) {
        taken = readAs(token, {NUMBER_READ_NONE, NUMBER_READ_HOUR, NUMBER_READ_DATE, NUMBER_READ_CARDINAL}) &&
                !holdsMarks(text);
        integer = text.substr(0, text.find(','));
        decimals = text.substr(text.find(',') + 1);
    } else if (s.commas == 0 && !SNVIsGroupedNumber(token->text)) {
        // "3.5", "4.9999": a point before digits that are no group of three
        // is a decimal point.
        taken = s.dots == 1 && readAs(token, {NUMBER_READ_NONE, NUMBER_READ_CARDINAL}) && !holdsMarks(text) &&
                splitAtPoint(text, &integer, &decimals);
        token->subKind = kSubKindDecimalPoint;
    } else if (s.commas == 0) {
        taken = readAs(token, {NUMBER_READ_NONE, NUMBER_READ_AMOUNT, NUMBER_READ_CARDINAL});
        token->subKind = kSubKindDotGrouped;
    } else if (s.commas == 1) {
        taken = splitGroupedDecimals(text, &integer, &decimals) &&
                ((readAs(token, {NUMBER_READ_NONE}) && decimals.size() <= kMaxCents) ||
                 readAs(token, {NUMBER_READ_AMOUNT}));
        token->subKind = kSubKindDotGrouped;
    }
    if (!taken) return rejectToken(context, token);
    copyField(number.integer, integer);
    copyField(number.decimals, decimals);
    return 1;
}

uint8_t ClassifyCode(const TokenContext& context, NumberTokenType* token) {
    start(token, kTokenCode, NUMBER_READ_CODE);
    auto& code = token->payload.code;
    noteSign(stripSign(token), &code.minus, &code.plus);
    const Separators s = separators(token->text);
    if (!readAs(token, {NUMBER_READ_CODE}) || s.dots > 0 || s.commas > 1) return rejectToken(context, token);
    if (s.commas == 1) {
        copyField(code.second, cutAtComma(token));
        code.hasSecond = 1;
    }
    return 1;
}
