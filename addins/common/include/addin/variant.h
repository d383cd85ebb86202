// The value a setting is read or written as: empty, or one of the typed
// values the registry component stores.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace addin {

// A money amount: the value times 10000, so four decimals are exact.
struct Currency {
    int64_t scaled = 0;
    bool operator==(const Currency&) const = default;
};

// A date and time: days since 30 December 1899, the fraction the time of day.
struct Date {
    double days = 0;
    bool operator==(const Date&) const = default;
};

// std::monostate is the empty variant.
using Variant = std::variant<std::monostate, int32_t, double, Currency, Date, bool, std::string>;

// Texts of numbers as a person reads them: decimal integers, and reals with
// the decimal separator of the user's locale (plat::localeFormats).
// parseInteger and parseReal allow blanks around the number and a sign, and
// throw EConvertError for any other text, for an integer beyond 32 bits and
// for a real that is not finite. realText writes 15 significant digits.
int32_t parseInteger(std::string_view text);
double parseReal(std::string_view text);
std::string realText(double value);

// A variant converted to one type. Empty gives 0, false or the empty text;
// true counts as 1; a real rounds to the nearest integer (halves to even); a
// text converts as parseInteger or parseReal read it, or for a boolean as
// "true" or "false" in any case or a number (true when not 0). What does not
// convert throws EConvertError.
int32_t integerOf(const Variant& value);
double realOf(const Variant& value);
bool booleanOf(const Variant& value);
std::string textOf(const Variant& value);

}  // namespace addin
