// The value a setting is read or written as: empty, or one of the typed
// values the registry component stores.
#pragma once
#include <cstdint>
#include <string>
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

}  // namespace addin
