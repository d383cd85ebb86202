// The tag-command parser: registering commands, cutting a line into tags,
// matching each tag to a command and reading its arguments into the arena.
#include "snv/tag_commands.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "snv/portable.h"

namespace {

constexpr uint16_t kDefaultCapacity = 30;
constexpr uint8_t kDefaultSeparator = ';';
// The arena's default was 1024 bytes where pointers took 4; a tag here takes
// at most twice what it took there (wider header and slots), so twice the
// bytes hold every line that fitted then.
constexpr uint32_t kDefaultArena = 2 * 1024;

// Tags start at, and their values follow their slots at, pointer alignment.
constexpr size_t kAlign = alignof(void*);

// Rounds up to a multiple of to, which need not be a power of two: alignUp(5, 4) is 8 / 4 * 4 = 8.
constexpr size_t alignUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Any other character after '%' leaves the '%' as literal text. The second character is read only
// after a '%', so a pattern ending in '%' is not read past its terminator.
bool isArgument(const char* pattern) {
    return pattern[0] == '%' && (pattern[1] == 'd' || pattern[1] == 'f' || pattern[1] == 's');
}

int argumentsOf(const char* pattern) {
    int n = 0;
    for (const char* p = pattern; *p; ++p)
        if (isArgument(p)) ++n, ++p;
    return n;
}

// The most arena bytes one tag can take: its header and slots, then per
// argument a number (4 bytes from at least one character) or a text (its
// characters, a terminator and padding to 4), all within rest + 4 bytes an
// argument.
size_t tagBound(size_t restLength, int arguments) {
    // For "%d,%s" and the rest "12,abc" the values take 4 + 4 = 8 bytes, while the bound reserves
    // 6 + 2 * 4 = 14, rounded up to kAlign. readArguments writes without checking for room, so a
    // new argument kind must fit this formula too.
    size_t head = alignUp(sizeof(SNVParsedTag) + arguments * sizeof(void*), kAlign);
    return head + alignUp(restLength + 4 * static_cast<size_t>(arguments), kAlign);
}

// Checks which characters occur, not their order. An empty text fails, so a number always has at
// least one character, which tagBound relies on.
bool madeOf(const char* text, size_t length, const char* allowed) {
    if (length == 0) return false;
    for (size_t i = 0; i < length; ++i)
        if (!std::strchr(allowed, text[i])) return false;
    return true;
}

int32_t readInteger(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    // Clamps instead of wrapping: with a 64-bit long, "3000000000" gives 2147483647. strtol itself
    // already stops at the limits of long.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Reads the rest of a tag against its command's template into tag (whose
// slots are empty) with values from values on. Returns SNV_OK or
// SNV_PARSER_MISMATCH.
SNVResult readArguments(SNVGenParser* p, const SNVParserCommand& c, const char* rest, SNVParsedTag* tag,
                        uint8_t* values) {
    SNVResult result = SNV_OK;
    int read = 0;
    const char* t = c.pattern;
    const char* r = rest;
    // Walks template and text together until either ends. Text left over after the template is
    // ignored, and a text that ends early is noticed only by the check after the loop.
    while (*t && *r) {
        if (!isArgument(t)) {
            if (*t != *r) {
                // A wrong literal ends the tag at once, because the arguments after it can no
                // longer be located. Those already read stay in their slots.
                tag->error = 1;
                SNVReport(SNV_LOG_RESERVED, p->log, "GetParameters: in %s template mismatch (%s).\n", rest, c.pattern);
                return SNV_PARSER_MISMATCH;
            }
            ++t, ++r;
            continue;
        }
        const char kind = t[1];
        // An argument runs up to the template character that follows it: for "%d,%d" and "10,20"
        // the first ends at the comma. The last argument, or one whose delimiter is absent, takes
        // all the remaining text.
        const char* end = t[2] ? std::strchr(r, t[2]) : nullptr;
        if (!end) end = r + std::strlen(r);
        const size_t length = static_cast<size_t>(end - r);
        // The slot is counted before the value is checked, so a rejected argument leaves a null
        // slot and the later ones keep their template positions.
        const int index = tag->argCount++;
        bool ok = kind == 's' || madeOf(r, length, kind == 'd' ? "-0123456789" : "-0123456789.");
        ok = ok && length > 0;
        if (ok) {
            if (kind == 's') {
                std::memcpy(values, r, length);
                values[length] = 0;
                tag->args[index] = values;
                // Text plus terminator is padded to 4 bytes so that a following number stays
                // aligned: "abc" takes 4 bytes, "abcd" takes 8.
                values += alignUp(length + 1, 4);
            } else {
                char number[64] = {};
                // Copies at most 63 characters, so the zeroed array always ends in a terminator
                // for the conversions below.
                std::memcpy(number, r, std::min(length, sizeof number - 1));
                if (kind == 'd') {
                    int32_t v = readInteger(number);
                    std::memcpy(values, &v, sizeof v);
                } else {
                    float v = std::strtof(number, nullptr);
                    std::memcpy(values, &v, sizeof v);
                }
                tag->args[index] = values;
                values += 4;
            }
            ++read;
        } else if (!(c.mode & SNV_PARSER_TOLERANT)) {
            // Unlike a wrong literal, a wrong type does not stop the reading: the delimiter is
            // known, so the next argument can still be read. In tolerant mode only the null slot
            // shows it.
            tag->error = 1;
            result = SNV_PARSER_MISMATCH;
            SNVReport(SNV_LOG_RESERVED, p->log, "GetParameters: in %s type mismatch in arg %d.\n", rest, index + 1);
        }
        // r now stands on the delimiter, which the next round compares as an ordinary literal.
        r = end;
        t += 2;
    }
    // "10" against "%d,%d" reads one argument of two and marks the tag, yet the result stays
    // SNV_OK, so callers have to look at the tag's error as well. The mode is compared as a whole,
    // not as a bit.
    if (c.mode == SNV_PARSER_REQUIRED && read < argumentsOf(c.pattern)) tag->error = 1;
    return result;
}

const SNVParserCommand* findCommand(const SNVGenParser* p, const char* tag) {
    for (uint16_t i = 0; i < p->commandCount; ++i) {
        const SNVParserCommand& c = p->commands[i];
        // Matches by prefix, and the first command registered wins: with "VOL" registered before
        // "VOLUME", a tag "VOLUME5" goes to "VOL" with "UME5" as its rest.
        if (std::strncmp(tag, c.name, std::strlen(c.name)) == 0) return &c;
    }
    return nullptr;
}

// Parses one tag into the arena and the results. The tag's result.
SNVResult parseTag(SNVGenParser* p, const char* text) {
    const SNVParserCommand* c = findCommand(p, text);
    if (!c) {
        SNVReport(SNV_LOG_RESERVED, p->log, "ParseToken: Unknown command in %s.\n", text);
        SNVReport(SNV_LOG_RESERVED, p->log, "SNVRegGenParser: Errors in \"%s\".\n", text);
        // An unknown command adds no entry to the results, so result indexes can differ from tag
        // positions in the line.
        p->state = SNV_PARSER_BAD_TAG;
        return SNV_ERR_ARGUMENT;
    }
    const char* rest = text + std::strlen(c->name);
    const int n = argumentsOf(c->pattern);
    const size_t bound = tagBound(std::strlen(rest), n);
    // arenaUsed never exceeds arenaSize, so the subtraction cannot wrap; adding bound to arenaUsed
    // instead could.
    if (bound > p->arenaSize - p->arenaUsed) {
        SNVReport(SNV_LOG_ERROR, p->log, "ParseToken: Out of Memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    uint8_t* at = p->arena + p->arenaUsed;
    // Zeroing gives the tag no error, no arguments and null slots, which readArguments expects.
    std::memset(at, 0, bound);
    // Reserves the whole bound even if the values need less. It is a multiple of kAlign, so the
    // next tag starts aligned.
    p->arenaUsed += static_cast<uint32_t>(bound);
    auto* tag = reinterpret_cast<SNVParsedTag*>(at);
    tag->command = c->id;
    tag->args = reinterpret_cast<void**>(at + sizeof(SNVParsedTag));
    uint8_t* values = at + alignUp(sizeof(SNVParsedTag) + n * sizeof(void*), kAlign);
    SNVResult r = readArguments(p, *c, rest, tag, values);
    // A tag that failed to match is recorded too, with its error set. The entry points into the
    // arena and lasts until the next run or until the parser is freed.
    p->results[p->resultCount++] = tag;
    return r;
}

}  // namespace

extern "C" SNV_API SNVResult SNVIniGenParser(SNVGenParser** parser, uint16_t capacity, const char* separator,
                                             uint32_t arenaSize, SNVLogContext* log) {
    if (!parser) return SNV_ERR_ARGUMENT;
    *parser = nullptr;
    if (capacity == 0) capacity = kDefaultCapacity;
    if (arenaSize == 0) arenaSize = kDefaultArena;
    auto* p = static_cast<SNVGenParser*>(SNVMalloc(sizeof(SNVGenParser)));
    auto* commands = static_cast<SNVParserCommand*>(SNVMalloc(capacity * sizeof(SNVParserCommand)));
    auto* arena = static_cast<uint8_t*>(SNVMalloc(arenaSize));
    // All three blocks are requested before this one check; freeing those that are null does
    // nothing.
    if (!p || !commands || !arena) {
        SNVFree(p);
        SNVFree(commands);
        SNVFree(arena);
        SNVReport(SNV_LOG_ERROR, log, "SNVIniGenParser: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memset(p, 0, sizeof *p);
    p->log = log;
    p->commands = commands;
    // Only the first character counts. It is kept unsigned, and the cut loop converts each
    // character the same way, so bytes above 127 compare equal.
    p->separator = separator && *separator ? static_cast<uint8_t>(*separator) : kDefaultSeparator;
    p->capacity = capacity;
    p->arena = arena;
    p->arenaSize = arenaSize;
    *parser = p;
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVRegGenParser(SNVGenParser* p, const char* name, const char* pattern, uint16_t id,
                                             uint32_t mode) {
    if (!p) return SNV_ERR_ARGUMENT;
    // Stays null while the checks pass. It may point into text, which therefore has to live until
    // the report below.
    const char* problem = nullptr;
    char text[160];
    if (!name) problem = "SNVRegGenParser: NULL string in arg 1.\n";
    else if (std::strlen(name) > SNV_PARSER_MAX_NAME) {
        std::snprintf(text, sizeof text, "SNVRegGenParser: arg 1 too long (check MAXCOMMANDLEN = %d).\n",
                      SNV_PARSER_MAX_NAME);
        problem = text;
    } else if (!pattern) problem = "SNVRegGenParser: NULL string in arg 2.\n";
    else if (std::strlen(pattern) > SNV_PARSER_MAX_TEMPLATE) {
        std::snprintf(text, sizeof text, "SNVRegGenParser: arg 2 too long (check MAXTEMPLATELEN = %d).\n",
                      SNV_PARSER_MAX_TEMPLATE);
        problem = text;
    } else {
        // Only the id must be unique. A repeated name is accepted, but findCommand stops at the
        // first one.
        for (uint16_t i = 0; i < p->commandCount && !problem; ++i)
            if (p->commands[i].id == id) {
                std::snprintf(text, sizeof text, "SNVRegGenParser: Duplicated ident. (%s already uses %d).\n",
                              p->commands[i].name, static_cast<int>(id));
                problem = text;
            }
        if (!problem && p->commandCount >= p->capacity)
            problem = "SNVRegGenParser: Max number of commands reached (check your parser settings).\n";
    }
    if (problem) {
        // The message can contain a command's name, so it is passed as an argument and never as
        // the format.
        SNVReport(SNV_LOG_RESERVED, p->log, "%s", problem);
        return SNV_ERR_ARGUMENT;
    }
    SNVParserCommand& c = p->commands[p->commandCount++];
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.name, name);
    char* to = c.pattern;
    // Spaces are dropped from the template but not from the lines parsed later: "%d, %d" is stored
    // as "%d,%d". The zeroed entry supplies the terminator.
    for (const char* from = pattern; *from; ++from)
        if (*from != ' ') *to++ = *from;
    c.id = id;
    c.mode = mode;
    return SNV_OK;
}

// Cuts a private copy of the line into tags, then hands each to parseTag, which finds the command,
// reserves arena space and lets readArguments fill it. Commands must be registered beforehand.
extern "C" SNV_API SNVResult SNVRunGenParser(SNVGenParser* p, const char* line) {
    if (!p) return SNV_ERR_ARGUMENT;
    if (!line) {
        SNVReport(SNV_LOG_RESERVED, p->log, "SNVRegGenParser: NULL string in arg 2.\n");
        return SNV_ERR_ARGUMENT;
    }
    const size_t length = std::strlen(line);
    auto* copy = static_cast<char*>(SNVMalloc(length + 1));
    if (!copy) {
        SNVReport(SNV_LOG_ERROR, p->log, "SNVRegGenParser: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memcpy(copy, line, length + 1);
    // Starting a run discards the previous line's results, since their arena space is reused. A
    // null line or a failed copy returns earlier and leaves them intact.
    p->resultCount = 0;
    p->state = SNV_PARSER_GOOD;
    p->arenaUsed = 0;

    // Cut at the separators: tags[count] starts after the count-th one.
    const char* tags[SNV_PARSER_MAX_TAGS + 1];
    int count = 0;
    // An empty line has no tags and gives SNV_OK, whereas "a;" has two, the second one empty.
    if (length > 0) tags[count++] = copy;
    for (char* c = copy; *c && count > 0; ++c) {
        if (static_cast<uint8_t>(*c) != p->separator) continue;
        if (count == SNV_PARSER_MAX_TAGS + 1) {
            // A 31st separator: everything from the 31st tag on is left out.
            SNVReport(SNV_LOG_RESERVED, p->log,
                      "FindTokens: CommandLine too long (check MAXCOMMANDSINLINE = %d).\n FindTokens: %s ignored\n",
                      SNV_PARSER_MAX_TAGS, line + (tags[SNV_PARSER_MAX_TAGS] - copy));
            count = SNV_PARSER_MAX_TAGS;
            break;
        }
        *c = 0;
        tags[count++] = c + 1;
    }
    SNVResult result = SNV_OK;
    // Reached with exactly one tag too many, and then no tag is parsed. A longer line was already
    // reduced to its first SNV_PARSER_MAX_TAGS tags above and is parsed.
    if (count == SNV_PARSER_MAX_TAGS + 1) {
        SNVReport(SNV_LOG_ERROR, p->log,
                  "SNVRegGenParser: too many tags in command line. Enlarge MAXCOMMANDSINLINE (%d).\n",
                  SNV_PARSER_MAX_TAGS);
        p->state = SNV_PARSER_TOO_MANY_TAGS;
        result = SNV_ERR_ARGUMENT;
    } else {
        // A failing tag does not stop the others. The return value is that of the last tag;
        // earlier failures show in the state, in a tag's error or in the log.
        for (int i = 0; i < count; ++i) result = parseTag(p, tags[i]);
    }
    // The results do not point into the copy, because text arguments were copied to the arena.
    SNVFree(copy);
    return result;
}

extern "C" SNV_API void SNVFreeGenParser(SNVGenParser* p) {
    if (!p) return;
    // This also ends the life of all results and their values. The log context is not owned and
    // stays.
    SNVFree(p->arena);
    SNVFree(p->commands);
    SNVFree(p);
}
