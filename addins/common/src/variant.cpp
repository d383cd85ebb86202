/*
 * Converts variants to integers, reals, booleans and texts, and parses texts into numbers. Each
 * conversion visits the held type; texts go through parseInteger or parseReal, and reals are
 * written by realText. Both directions use the user's decimal separator, so a text written here
 * reads back under the same settings. Input that doesn't fit ends in EConvertError, while an empty
 * variant counts as 0, false or an empty text.
 */
#include "addin/variant.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include "addin/exception.h"
#include "addin/text.h"
#include "plat/locale.h"

namespace addin {

namespace {

[[noreturn]] void notValid(std::string_view text, const char* what) {
    throw EConvertError("'" + std::string(text) + "' is not a valid " + what + " value");
}

// The number without the blanks around it and without a leading '+'
// (std::from_chars takes only '-').
std::string numberPart(std::string_view text) {
    std::string number = Trim(text);
    // "+5" becomes "5", but "+-5" keeps its plus and is rejected later; stripping it would let it
    // pass as -5.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-') number.erase(0, 1);
    return number;
}

// A real rounded to a 32-bit integer, halves to even.
int32_t roundedInteger(double value, std::string_view shown) {
    const double rounded = std::nearbyint(value);
    // The test is written as a negated range so that NaN, which fails every comparison, is
    // rejected too. It must come before the cast, which is undefined for a value outside the
    // range.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        notValid(shown, "integer");
    return static_cast<int32_t>(rounded);
}

}  // namespace

// Takes a whole decimal number only: "12x" stops before the end and "3000000000" overflows, so
// both throw. A text "2.5" throws as well, although a real 2.5 is rounded by integerOf.
int32_t parseInteger(std::string_view text) {
    const std::string number = numberPart(text);
    int32_t value = 0;
    const char* end = number.data() + number.size();
    auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || stop != end) notValid(text, "integer");
    return value;
}

double parseReal(std::string_view text) {
    std::string number = numberPart(text);
    const char separator = plat::localeFormats().decimalSeparator;
    if (separator != '.') {
        // Only the user's separator is one: "1.5" is no real where it is ','.
        if (number.find('.') != std::string::npos) notValid(text, "floating point");
        for (char& c : number)
            if (c == separator) c = '.';
    }
    double value = 0;
    const char* end = number.data() + number.size();
    auto [stop, error] = std::from_chars(number.data(), end, value);
    // std::from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (number.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        notValid(text, "floating point");
    return value;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3. Large values take
// an exponent, such as 1E+15.
std::string realText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    const char separator = plat::localeFormats().decimalSeparator;
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

// Reals, currencies and dates are rounded with halves to even: 2.5 gives 2 and 3.5 gives 4.
int32_t integerOf(const Variant& value) {
    struct Convert {
        int32_t operator()(std::monostate) const { return 0; }
        int32_t operator()(int32_t v) const { return v; }
        int32_t operator()(double v) const { return roundedInteger(v, realText(v)); }
        int32_t operator()(Currency v) const {
            // A currency is held in ten-thousandths: scaled 25000 is 2.5, which rounds to 2.
            return roundedInteger(v.scaled / 10000.0, realText(v.scaled / 10000.0));
        }
        int32_t operator()(Date v) const { return roundedInteger(v.days, realText(v.days)); }
        int32_t operator()(bool v) const { return v ? 1 : 0; }
        int32_t operator()(const std::string& v) const { return parseInteger(v); }
    };
    return std::visit(Convert{}, value);
}

double realOf(const Variant& value) {
    struct Convert {
        double operator()(std::monostate) const { return 0; }
        double operator()(int32_t v) const { return v; }
        double operator()(double v) const { return v; }
        double operator()(Currency v) const { return v.scaled / 10000.0; }
        double operator()(Date v) const { return v.days; }
        double operator()(bool v) const { return v ? 1 : 0; }
        double operator()(const std::string& v) const { return parseReal(v); }
    };
    return std::visit(Convert{}, value);
}

// Texts may be "true" or "false" in either case with blanks around them, or a number, where only
// zero is false.
bool booleanOf(const Variant& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (sameText(Trim(*text), "true")) return true;
        if (sameText(Trim(*text), "false")) return false;
        try {
            return parseReal(*text) != 0;
        } catch (const EConvertError&) {
            // Reports the failure as a bad boolean instead of the floating-point error parseReal
            // raised.
            notValid(*text, "boolean");
        }
    }
    return realOf(value) != 0;
}

std::string textOf(const Variant& value) {
    struct Convert {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return realText(v); }
        std::string operator()(Currency v) const { return realText(v.scaled / 10000.0); }
        std::string operator()(Date v) const { return realText(v.days); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Convert{}, value);
}

}  // namespace addin
