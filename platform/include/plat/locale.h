// The user's formats for dates, times and numbers, as text is shown to a
// person. Tests can fix them.
#pragma once
#include <string>
#include "plat/export.h"
#include "plat/thread.h"

namespace plat {

struct LocaleFormats {
    std::string shortDate;  // strftime conversions, e.g. "%d/%m/%Y"
    std::string longTime;   // e.g. "%H:%M:%S"
    char decimalSeparator = '.';
};

// The formats of the user's locale (LC_ALL, LC_TIME, LC_NUMERIC, LANG), read
// without changing the process's own locale; the "C" locale's when the
// environment names none that is installed. A decimal separator of more than
// one byte counts as '.'.
PLAT_API LocaleFormats localeFormats();
// Replaces the formats for the whole process; null gives the user's locale's
// again.
PLAT_API void setLocaleFormats(const LocaleFormats* formats);

// A local time written with strftime conversions; empty when the result does
// not fit in 255 bytes.
PLAT_API std::string formatLocalTime(const std::string& format, const LocalTime& time);

}  // namespace plat
