// The resource a mixer source's name opens, by which the source is judged:
// the name as a text writes it may end in ".wav" where what is opened does
// not ("file:///etc/passwd?a.wav").
#include <cstring>
#include "mixer_source_internal.h"
#include "snv/url.h"

namespace {

constexpr const char* kFilePrefix = "file://";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The address's part before its query or fragment.
std::string withoutQuery(const char* address) { return std::string(address, std::strcspn(address, "?#")); }

// "%XX" as the byte it stands for; false for a zero byte, which no path holds.
bool decodePercent(const std::string& text, std::string& decoded) {
    decoded.clear();
    for (size_t at = 0; at < text.size(); ++at) {
        const int high = at + 2 < text.size() && text[at] == '%' ? hexValue(text[at + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[at + 2]) : -1;
        if (low < 0) {
            decoded.push_back(text[at]);
            continue;
        }
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == 0) return false;
        decoded.push_back(byte);
        at += 2;
    }
    return true;
}

// The path of a "file://" address: after an empty host or the local one.
snv::mixer::OpenedResource fileAddress(const char* name) {
    snv::mixer::OpenedResource resource;
    const std::string address = withoutQuery(name + std::strlen(kFilePrefix));
    const size_t slash = address.find('/');
    if (slash == std::string::npos) return resource;
    const std::string host = address.substr(0, slash);
    if (!host.empty() && host != "localhost" && host != "127.0.0.1") return resource;
    resource.valid = decodePercent(address.substr(slash), resource.path);
    return resource;
}

}  // namespace

snv::mixer::OpenedResource snv::mixer::resourceOf(const char* name) {
    OpenedResource resource;
    if (!name) return resource;
    if (std::strncmp(name, kFilePrefix, std::strlen(kFilePrefix)) == 0) return fileAddress(name);
    resource.valid = true;
    resource.network = SNVIsUrl(name) != 0;
    resource.path = resource.network ? withoutQuery(name) : name;
    return resource;
}
