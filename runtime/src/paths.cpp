// Path building. Paths use '/': a backslash in a directory or name becomes
// '/'. "/net/host/..." network paths need no rewriting here.
#include <cstring>
#include "snv/portable.h"

namespace {

// Writes into the caller's SNV_PATH_SIZE-byte buffer and notes an overflow
// instead of writing past it.
struct PathWriter {
    char* out;
    size_t length = 0;
    bool overflow = false;

    void put(char c) {
        if (length + 1 >= SNV_PATH_SIZE) {
            overflow = true;
            return;
        }
        out[length++] = c;
    }
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Strips the file-address forms: "file:", then "///" (file:///tmp/x names
// /tmp/x), or a leading "//localhost" naming this machine. "localhost"
// anywhere else is part of a name and stays.
const char* stripAddress(const char* text) {
    if (std::strncmp(text, "file:", 5) == 0) text += 5;
    if (std::strncmp(text, "///", 3) == 0) return text + 2;
    if (std::strncmp(text, "//localhost", 11) == 0 && (text[11] == '/' || text[11] == 0)) {
        const char* rest = text + 11;
        if (rest[0] && rest[1] && rest[2] == ':') return rest + 1;  // //localhost/C:/dir
        return *rest ? rest : "/";
    }
    return text;
}

bool isAbsolute(const char* name) {
    return isSeparator(name[0]) || name[0] == '.' || (isAsciiLetter(name[0]) && name[1] == ':' && isSeparator(name[2]));
}

void putDirectory(PathWriter& w, const char* directory) {
    if (!*directory) directory = "./";
    char last = 0;
    for (const char* p = directory; *p; ++p) {
        last = *p == '\\' ? '/' : *p;
        w.put(last);
    }
    if (last != '/') w.put('/');
}

// "%XX" becomes the byte XX, except "%00", which would cut the path short.
void putName(PathWriter& w, const char* name) {
    for (const char* p = name; *p; ++p) {
        if (*p == '%' && hexValue(p[1]) >= 0 && hexValue(p[2]) >= 0) {
            char byte = static_cast<char>(hexValue(p[1]) * 16 + hexValue(p[2]));
            if (byte != 0) {
                w.put(byte);
                p += 2;
                continue;
            }
        }
        w.put(*p == '\\' ? '/' : *p);
    }
}

}  // namespace

extern "C" SNV_API char* SNVMakePath(char* buffer, const char* directory, const char* name) {
    if (!buffer) return nullptr;
    buffer[0] = 0;
    if (!name) return nullptr;
    name = stripAddress(name);
    PathWriter w{buffer};
    if (!isAbsolute(name)) putDirectory(w, stripAddress(directory ? directory : ""));
    putName(w, name);
    if (w.overflow) {
        buffer[0] = 0;
        return nullptr;
    }
    buffer[w.length] = 0;
    return buffer;
}
