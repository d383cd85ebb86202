// Locale formats through the C library's locale objects.
#include "plat/locale.h"
#include <clocale>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <mutex>
#include <optional>

namespace plat {

namespace {

// Guards the optional in fixedFormats. As a function-local static it is built on first use, so
// calls from other static initialisers find it ready.
std::mutex& formatsLock() {
    static std::mutex m;
    return m;
}

// Empty means the user's own locale applies. Read or change it only with formatsLock held.
std::optional<LocaleFormats>& fixedFormats() {
    static std::optional<LocaleFormats> formats;
    return formats;
}

// Works on a separate locale object, so the process's global locale stays untouched. If even "C"
// cannot be made, the literals below are the answer.
LocaleFormats userFormats() {
    locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (!user) user = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    LocaleFormats f{"%m/%d/%y", "%H:%M:%S", '.'};
    if (!user) return f;
    f.shortDate = nl_langinfo_l(D_FMT, user);
    f.longTime = nl_langinfo_l(T_FMT, user);
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // The separator is a single char, so a radix of several bytes is passed over and '.' stays.
    if (radix && std::strlen(radix) == 1) f.decimalSeparator = radix[0];
    // Must come after the last use of the strings from nl_langinfo_l, which belong to the locale
    // object.
    freelocale(user);
    return f;
}

}  // namespace

LocaleFormats localeFormats() {
    {
        std::lock_guard<std::mutex> lk(formatsLock());
        if (fixedFormats()) return *fixedFormats();
    }
    return userFormats();
}

void setLocaleFormats(const LocaleFormats* formats) {
    std::lock_guard<std::mutex> lk(formatsLock());
    if (formats) fixedFormats() = *formats;
    else fixedFormats().reset();
}

std::string formatLocalTime(const std::string& format, const LocalTime& time) {
    std::tm t{};
    t.tm_year = time.year - 1900;
    t.tm_mon = time.month - 1;
    t.tm_mday = time.day;
    t.tm_hour = time.hour;
    t.tm_min = time.minute;
    t.tm_sec = time.second;
    t.tm_isdst = -1;
    // Fills in the day of the week and of the year for %a, %j and the like.
    std::tm normalised = t;
    // Only the two derived fields are taken over, so the date and time given are printed as they
    // are, even if mktime would shift them.
    if (std::mktime(&normalised) != -1) {
        t.tm_wday = normalised.tm_wday;
        t.tm_yday = normalised.tm_yday;
    }
    char buffer[256];
    // strftime returns 0 when the text does not fit the buffer, which makes the result an empty
    // string.
    size_t n = std::strftime(buffer, sizeof buffer, format.c_str(), &t);
    return std::string(buffer, n);
}

}  // namespace plat
