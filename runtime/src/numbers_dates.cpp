// Telling times and dates: the forms a number chunk must have to be read as
// a time or a date, and the calendar checks on the fields.
#include <algorithm>
#include <cstring>
#include <string_view>
#include "numbers_internal.h"
#include "snv/portable.h"
#include "text_internal.h"

namespace {

constexpr size_t kTimeMax = 8;    // characters of a time
constexpr size_t kDateText = 12;  // a longer text is no date
constexpr size_t kDateMax = 11;   // characters of a date that are read
constexpr std::string_view kTimeSeparators = ".,:";
constexpr std::string_view kDateSeparators = "-/.";
constexpr uint32_t kUnsetYear = 9999;
constexpr uint32_t kLastYear = 2100;
constexpr uint32_t kFirstFullYear = 1600;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A value the way a time is read: an optional sign, then digits up to the
// first other character (none gives 0).
long signedValue(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long value = 0;
    for (size_t i = 0; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// Digits up to the first other character, held at the largest u32.
uint32_t fieldValue(std::string_view text) {
    uint64_t value = 0;
    for (size_t i = 0; i < text.size() && isDigit(text[i]); ++i) {
        value = std::min<uint64_t>(value * 10 + (text[i] - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(value);
}

bool inRange(long value, long low, long high) { return value >= low && value <= high; }

bool orderNames(const char* order, char field) {
    for (const char* p = order ? order : ""; *p; ++p) {
        if (snv::foldAscii(static_cast<unsigned char>(*p)) == field) return true;
    }
    return false;
}

// No day 30 or 31 in February, no day 31 in the months of 30 days.
bool dayFitsMonth(uint32_t day, uint32_t month) {
    if (month == 2) return day < 30;
    if (month == 4 || month == 6 || month == 9 || month == 11) return day < 31;
    return true;
}

enum class DateField { kDay, kMonth, kYear };

struct DateOrder {
    const char* name;
    DateField fields[3];
    size_t count;
};

// Orders with three fields write the first separator back and take the
// third field only after the same separator. The year-less orders ("md",
// "dm", "m", "d") have year 0.
const DateOrder kDateOrders[] = {
    {"dmy", {DateField::kDay, DateField::kMonth, DateField::kYear}, 3},
    {"mdy", {DateField::kMonth, DateField::kDay, DateField::kYear}, 3},
    {"ymd", {DateField::kYear, DateField::kMonth, DateField::kDay}, 3},
    {"ydm", {DateField::kYear, DateField::kDay, DateField::kMonth}, 3},
    {"ym", {DateField::kYear, DateField::kMonth}, 2},
    {"yd", {DateField::kYear, DateField::kDay}, 2},
    {"my", {DateField::kMonth, DateField::kYear}, 2},
    {"md", {DateField::kMonth, DateField::kDay}, 2},
    {"dm", {DateField::kDay, DateField::kMonth}, 2},
    {"y", {DateField::kYear}, 1},
    {"m", {DateField::kMonth}, 1},
    {"d", {DateField::kDay}, 1},
};

const DateOrder* findDateOrder(const char* order) {
    if (!order) return nullptr;
    for (const DateOrder& o : kDateOrders) {
        if (SNVStrCmpNoCase(order, o.name) == 0) return &o;
    }
    return nullptr;
}

struct DateFields {
    uint32_t* day;
    uint32_t* month;
    uint32_t* year;

    void set(DateField field, uint32_t value) const {
        switch (field) {
            case DateField::kDay: *day = value; break;
            case DateField::kMonth: *month = value; break;
            case DateField::kYear: *year = value; break;
        }
    }
};

// The fields of a date text between runs of date separators.
class DateScanner {
public:
    explicit DateScanner(std::string_view text) : text_(text) {}

    // The next field, or false when only separators are left.
    bool next(std::string_view& field) {
        const size_t start = text_.find_first_not_of(kDateSeparators, position_);
        if (start == std::string_view::npos) return false;
        position_ = std::min(text_.find_first_of(kDateSeparators, start), text_.size());
        field = text_.substr(start, position_ - start);
        return true;
    }
    // The separator after the last field read, 0 at the end of the text.
    char separator() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    bool used() const { return text_.find_first_not_of(kDateSeparators, position_) == std::string_view::npos; }

private:
    std::string_view text_;
    size_t position_ = 0;
};

void readDateFields(const DateOrder& order, DateScanner& scanner, const DateFields& fields, char* sep) {
    std::string_view field;
    char first = '\0';
    for (size_t i = 0; i < order.count; ++i) {
        if (i == 2 && scanner.separator() != first) return;
        if (!scanner.next(field)) return;
        fields.set(order.fields[i], fieldValue(field));
        if (i == 0 && order.count == 3) {
            first = scanner.separator();
            if (sep) *sep = first;
        }
    }
}

bool parseDate(const char* orderName, const char* text, const DateFields& fields, char* sep) {
    const DateOrder* order = findDateOrder(orderName);
    if (!text || strnlen(text, kDateText + 1) > kDateText || !order) return false;
    if (!orderNames(order->name, 'y')) *fields.year = 0;
    const std::string_view whole = text;
    DateScanner scanner(whole.substr(0, kDateMax));
    readDateFields(*order, scanner, fields, sep);
    // A twelfth character beyond the fields read leaves the text unused.
    const bool used = scanner.used() && whole.find_first_not_of(kDateSeparators, kDateMax) == std::string_view::npos;
    if (orderNames(order->name, 'm') && !inRange(*fields.month, 1, 12)) return false;
    if (orderNames(order->name, 'd') && !inRange(*fields.day, 1, 31)) return false;
    return *fields.year <= kLastYear && used;
}

bool completeDate(const char* order, const DateFields& fields, uint32_t fill) {
    if (orderNames(order, 'y')) {
        uint32_t& year = *fields.year;
        if (year >= fill && year <= 99) year += year < 20 ? 2000 : 1900;
        if (year < kFirstFullYear) return false;
    }
    return dayFitsMonth(*fields.day, *fields.month);
}

}  // namespace

extern "C" {

SNV_API uint8_t SNVIsTime(const char* text) {
    if (!text || strnlen(text, kTimeMax + 1) > kTimeMax) return 0;
    const std::string_view s = text;
    const size_t split = s.find_first_of(kTimeSeparators);
    if (split == 0 || split == std::string_view::npos) return 0;
    if (!inRange(signedValue(s.substr(0, split)), 0, 23)) return 0;
    const std::string_view minutes = s.substr(split + 1);
    if (minutes.size() != 2 && minutes.size() != 5) return 0;
    if (!inRange(signedValue(minutes), 0, 59)) return 0;
    const size_t further = minutes.find_first_of(kTimeSeparators);
    return further == std::string_view::npos || inRange(signedValue(minutes.substr(further + 1)), 0, 59);
}

SNV_API uint8_t SNVDateCheck(const char* order, const char* text, uint32_t* day, uint32_t* month, uint32_t* year,
                             char* sep, uint32_t fill, int32_t mode) {
    if (!day || !month || !year) return 0;
    const DateFields fields{day, month, year};
    if (mode == SNV_DATE_PARSE) {
        *day = fill;
        *month = fill;
        *year = kUnsetYear;
        return parseDate(order, text, fields, sep);
    }
    if (mode == SNV_DATE_COMPLETE) return completeDate(order, fields, fill);
    return 0;
}

SNV_API uint8_t SNVParseCompactDate(const char* text, uint32_t* day, uint32_t* month, uint32_t* year) {
    if (!day || !month || !year) return 0;
    *day = *month = *year = 0;
    if (!text || std::strlen(text) != 8) return 0;
    const std::string_view s = text;
    for (char c : s) {
        if (!isDigit(c)) return 0;
    }
    *year = fieldValue(s.substr(0, 4));
    *month = fieldValue(s.substr(4, 2));
    *day = fieldValue(s.substr(6, 2));
    return inRange(*month, 1, 12) && inRange(*day, 1, 31) && dayFitsMonth(*day, *month);
}

}  // extern "C"
