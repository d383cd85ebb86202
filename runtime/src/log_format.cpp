// The log's own format scanner. It reads every conversion the compiler's
// printf check accepts, so that each one takes exactly the arguments its
// caller passed; "%n" is read but never written through.
#include "log_format.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <sys/types.h>

namespace snv {
namespace {

// Widths and precisions beyond the body cannot show anyway; capping them keeps
// every conversion within the scratch buffer.
constexpr int kFieldCap = SNV_LOG_BODY_MAX + 1;
// Holds the longest possible body and its terminator.
constexpr size_t kScratch = SNV_LOG_BODY_MAX + 1;

enum class Length { None, Char, Short, Long, LongLong, Max, Size, Diff, LongDouble };

// One parsed conversion. Widths and precisions given as "*" are already replaced by their argument
// values here.
struct Conversion {
    char flags[8] = {};
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    Length length = Length::None;
    const char* lengthText = "";
    char letter = 0;
};

// Walks a format once and appends to the body. Arguments can only be read forwards, so each
// conversion must take its own with the right type, or every later one would read the wrong value.
class Builder {
public:
    // Works on its own copy of the argument list, which the destructor ends; the caller still ends
    // the original. Copying a Builder is barred because two destructors would end the same list.
    Builder(LogBody* body, va_list args) : body_(body) { va_copy(args_, args); }
    ~Builder() { va_end(args_); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    void run(const char* format);

private:
    bool full() const { return full_; }
    // Can still be above zero when full_ is set, because putWhole ends the body without filling
    // it.
    size_t room() const { return SNV_LOG_BODY_MAX - body_->length; }
    void putChar(char c);
    void putWhole(const char* text, int n);
    const char* parse(const char* p, Conversion* c);
    int readField(const char** p);
    void addFlag(Conversion* c, char flag);
    void convert(const Conversion& c);
    void convertText(const Conversion& c, const char* pattern);
    void convertInteger(const Conversion& c, const char* pattern, bool isSigned);

    LogBody* body_;
    va_list args_;
    // Once set it stays set, and run stops at its next check.
    bool full_ = false;
};

// Needs room for one character, which run ensures by testing full() first.
void Builder::putChar(char c) {
    body_->text[body_->length++] = c;
    if (body_->length == SNV_LOG_BODY_MAX) full_ = true;
}

// A converted value goes in whole or not at all; one that would reach the
// limit ends the body.
void Builder::putWhole(const char* text, int n) {
    // A negative count is a formatting error from snprintf; the value is skipped and the body goes
    // on.
    if (n < 0) return;
    // snprintf returns the length it wanted, which may exceed the scratch buffer. This test also
    // rejects such counts, so the copy below never reads past it. With 10 characters of room, a
    // value of 9 goes in and one of 10 does not.
    if (body_->length + static_cast<size_t>(n) >= SNV_LOG_BODY_MAX) {
        full_ = true;
        return;
    }
    std::memcpy(body_->text + body_->length, text, static_cast<size_t>(n));
    body_->length += static_cast<size_t>(n);
}

// Reads a width or precision, either from the next int argument for "*" or from digits. No digits
// gives 0, so "%.f" has precision 0 as in printf.
int Builder::readField(const char** p) {
    if (**p == '*') {
        ++*p;
        return va_arg(args_, int);
    }
    long n = 0;
    while (**p >= '0' && **p <= '9') {
        // Stops growing once the cap is reached, so a long run of digits cannot overflow; convert
        // trims the remainder to the cap.
        if (n < kFieldCap) n = n * 10 + (**p - '0');
        ++*p;
    }
    return static_cast<int>(n);
}

// Each flag is kept once. The six accepted flags fit in the zero-filled array with its terminator,
// however often the format repeats them.
void Builder::addFlag(Conversion* c, char flag) {
    size_t n = std::strlen(c->flags);
    if (!std::strchr(c->flags, flag) && n + 1 < sizeof c->flags) c->flags[n] = flag;
}

// Reads "%[flags][width][.precision][length]letter"; returns what follows,
// or null for a conversion cut short by the end of the format.
const char* Builder::parse(const char* p, Conversion* c) {
    ++p;  // '%'
    while (*p && std::strchr("-+ #0'", *p)) addFlag(c, *p++);
    if (*p == '*' || (*p >= '0' && *p <= '9')) {
        c->width = readField(&p);
        if (c->width < 0) {  // a negative "*" width means left-aligned
            addFlag(c, '-');
            // INT32_MIN has no positive counterpart in an int, so it takes the cap instead of
            // being negated.
            c->width = c->width == INT32_MIN ? kFieldCap : -c->width;
        }
    }
    if (*p == '.') {
        ++p;
        c->precision = readField(&p);  // a negative "*" precision counts as none
    }
    static const struct {
        const char* text;
        Length length;
    } kLengths[] = {{"hh", Length::Char}, {"h", Length::Short},    {"ll", Length::LongLong},
                    {"l", Length::Long},  {"q", Length::LongLong}, {"j", Length::Max},
                    {"z", Length::Size},  {"t", Length::Diff},     {"L", Length::LongDouble}};
    // The first match wins, so "hh" and "ll" must stay ahead of "h" and "l"; otherwise the second
    // letter would be taken for the conversion letter.
    for (const auto& l : kLengths) {
        size_t n = std::strlen(l.text);
        if (std::strncmp(p, l.text, n) == 0) {
            c->length = l.length;
            c->lengthText = l.text;
            p += n;
            break;
        }
    }
    if (!*p) return nullptr;
    c->letter = *p;
    return p + 1;
}

// Copies plain characters and hands each conversion to convert until the format ends or the body
// is full. It appends at the current length, so the caller supplies a fresh body.
void Builder::run(const char* format) {
    const char* p = format;
    while (*p && !full()) {
        if (*p != '%') {
            putChar(*p++);
        } else if (p[1] == '%') {
            putChar('%');
            p += 2;
        } else {
            Conversion c;
            p = parse(p, &c);
            // An unfinished conversion at the end shows nothing and takes no argument for its
            // missing letter; the text before it is kept.
            if (!p) break;
            convert(c);
        }
    }
    // The length never passes SNV_LOG_BODY_MAX, and the array has one more place for this
    // terminator.
    body_->text[body_->length] = 0;
}

// Rebuilds a pattern with the numbers filled in, then lets snprintf format one argument. For
// "%*.2f" with a width argument of -8, parse leaves the flag "-" and width 8, and the pattern
// becomes "%-8.2f".
void Builder::convert(const Conversion& c) {
    char pattern[40];
    char width[16] = "", precision[16] = "";
    if (c.width >= 0) std::snprintf(width, sizeof width, "%d", c.width < kFieldCap ? c.width : kFieldCap);
    // A negative precision adds nothing to the pattern, as if none had been given.
    if (c.precision >= 0)
        std::snprintf(precision, sizeof precision, ".%d", c.precision < kFieldCap ? c.precision : kFieldCap);
    std::snprintf(pattern, sizeof pattern, "%%%s%s%s%s%c", c.flags, width, precision, c.lengthText, c.letter);

    char out[kScratch];
    switch (c.letter) {
        case 'd':
        case 'i': convertInteger(c, pattern, true); break;
        case 'o':
        case 'u':
        case 'x':
        case 'X': convertInteger(c, pattern, false); break;
        case 'c':
            // "%lc" takes a wint_t, while a plain "%c" takes the int that a char is promoted to.
            if (c.length == Length::Long) putWhole(out, std::snprintf(out, sizeof out, pattern, va_arg(args_, wint_t)));
            else putWhole(out, std::snprintf(out, sizeof out, pattern, va_arg(args_, int)));
            break;
        case 's': convertText(c, pattern); break;
        case 'p': putWhole(out, std::snprintf(out, sizeof out, pattern, va_arg(args_, void*))); break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (c.length == Length::LongDouble)
                putWhole(out, std::snprintf(out, sizeof out, pattern, va_arg(args_, long double)));
            else putWhole(out, std::snprintf(out, sizeof out, pattern, va_arg(args_, double)));
            break;
        // The pointer is taken only to keep the following conversions on their own arguments.
        case 'n': (void)va_arg(args_, void*); break;
        default:  // not a conversion: takes no argument and shows nothing
            break;
    }
}

// Cut to the room left before formatting, so that "%-4s" still pads, and
// after, so that a wide field cannot overrun the body.
void Builder::convertText(const Conversion& c, const char* pattern) {
    char out[kScratch];
    int n;
    if (c.length == Length::Long) {
        const wchar_t* w = va_arg(args_, const wchar_t*);
        n = std::snprintf(out, sizeof out, pattern, w ? w : L"(null)");
    } else {
        const char* text = va_arg(args_, const char*);
        char cut[kScratch];
        // The room is at most SNV_LOG_BODY_MAX, so room() + 1 fits the buffer.
        std::snprintf(cut, room() + 1, "%s", text ? text : "(null)");
        n = std::snprintf(out, sizeof out, pattern, cut);
    }
    if (n < 0) return;
    // Unlike putWhole, text is shortened: with 10 characters of room, a formatted text of 25
    // contributes its first 10 and ends the body.
    size_t take = static_cast<size_t>(n) < room() ? static_cast<size_t>(n) : room();
    if (take > sizeof out - 1) take = sizeof out - 1;
    std::memcpy(body_->text + body_->length, out, take);
    body_->length += take;
    if (body_->length == SNV_LOG_BODY_MAX) full_ = true;
}

// Chooses the argument type from the length, since reading a long as an int could lose bits and
// displace later arguments. The sign matters only for the type; the pattern's letter decides how
// the number is shown.
void Builder::convertInteger(const Conversion& c, const char* pattern, bool isSigned) {
    char out[kScratch];
    int n;
    switch (c.length) {
        case Length::Long:
            n = isSigned ? std::snprintf(out, sizeof out, pattern, va_arg(args_, long))
                         : std::snprintf(out, sizeof out, pattern, va_arg(args_, unsigned long));
            break;
        case Length::LongLong:
            n = isSigned ? std::snprintf(out, sizeof out, pattern, va_arg(args_, long long))
                         : std::snprintf(out, sizeof out, pattern, va_arg(args_, unsigned long long));
            break;
        case Length::Max:
            n = isSigned ? std::snprintf(out, sizeof out, pattern, va_arg(args_, intmax_t))
                         : std::snprintf(out, sizeof out, pattern, va_arg(args_, uintmax_t));
            break;
        case Length::Size:
            n = isSigned ? std::snprintf(out, sizeof out, pattern, va_arg(args_, ssize_t))
                         : std::snprintf(out, sizeof out, pattern, va_arg(args_, size_t));
            break;
        case Length::Diff: n = std::snprintf(out, sizeof out, pattern, va_arg(args_, ptrdiff_t)); break;
        default:  // int, and what promotes to it (hh, h)
            n = isSigned ? std::snprintf(out, sizeof out, pattern, va_arg(args_, int))
                         : std::snprintf(out, sizeof out, pattern, va_arg(args_, unsigned));
            break;
    }
    putWhole(out, n);
}

}  // namespace

// A null format gives an empty addition, still terminated.
void formatBody(LogBody* body, const char* format, va_list args) {
    Builder builder(body, args);
    builder.run(format ? format : "");
}

}  // namespace snv
