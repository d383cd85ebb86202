// One key line of a session file: key matching, value decoding and the
// expansion of "$(...)" references.
#include <cstring>
#include <string>
#include <unistd.h>
#include "config_internal.h"
#include "text_internal.h"

namespace snv::config {

namespace {

const char* skipSpace(const char* p) {
    while (*p && isSpace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Escapes are decoded only in quoted values; a backslash before any other
// character stands for that character.
std::string decode(const char* p, bool quoted) {
    std::string v;
    for (; *p; ++p) {
        if (!quoted || *p != '\\' || !p[1]) {
            v += *p;
            continue;
        }
        switch (*++p) {
            case 't': v += '\t'; break;
            case 'n': v += '\n'; break;
            case 'r': v += '\r'; break;
            default: v += *p; break;
        }
    }
    return v;
}

void cutEnd(std::string* v, bool quoted) {
    while (!v->empty() && isSpace(static_cast<unsigned char>(v->back()))) v->pop_back();
    if (quoted && !v->empty() && v->back() == '"') v->pop_back();
}

// What "$(HOST)" stands for: the name of this machine.
std::string hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// Every "$(name)" is removed, except that HOST is replaced by the host name;
// an unclosed "$(" stays as text.
std::string expand(const std::string& v) {
    std::string out;
    size_t i = 0;
    while (i < v.size()) {
        size_t open = v.find("$(", i);
        size_t close = open == std::string::npos ? open : v.find(')', open + 2);
        if (close == std::string::npos) {
            out.append(v, i, std::string::npos);
            break;
        }
        out.append(v, i, open - i);
        if (v.compare(open + 2, close - open - 2, "HOST") == 0) out += hostName();
        i = close + 1;
    }
    return out;
}

bool parseKeyLine(const char* line, const char* key, char* value) {
    bool quoted = false;
    const char* p = valueStart(line, key, &quoted);
    if (!p) return false;
    std::string v = decode(p, quoted);
    cutEnd(&v, quoted);
    putValue(value, expand(v));
    return true;
}

}  // namespace

const char* valueStart(const char* line, const char* key, bool* quoted) {
    const char* p = skipSpace(line);
    *quoted = *p == '"';
    if (*quoted) ++p;
    size_t length = std::strlen(key);
    if (std::strncmp(p, key, length) != 0) return nullptr;
    p += length;
    // A quoted key is matched whole; an unquoted one as a prefix.
    if (*quoted && *p != '"') return nullptr;
    const char* equals = std::strchr(p, '=');
    if (!equals) return nullptr;
    p = skipSpace(equals + 1);
    if (*quoted && *p == '"') ++p;
    return p;
}

void putValue(char* value, std::string_view text) {
    size_t n = text.size() < SNV_CONFIG_VALUE_SIZE - 1 ? text.size() : SNV_CONFIG_VALUE_SIZE - 1;
    std::memcpy(value, text.data(), n);
    value[n] = 0;
}

}  // namespace snv::config

extern "C" SNV_API uint8_t SNVSessionParseLine(const char* line, const char* key, char* value) {
    using namespace snv::config;
    if (!key || !*key || !value) return 0;
    try {
        if (line && *line && *line != '[') return parseKeyLine(line, key, value) ? 1 : 0;
        Section section;
        if (!parseSection(line, &section) || sectionGet(section, key, value) != SNV_OK) {
            value[0] = 0;
            return 0;
        }
        return value[0] ? 1 : 0;
    } catch (const std::bad_alloc&) {
        value[0] = 0;
        return 0;
    }
}
