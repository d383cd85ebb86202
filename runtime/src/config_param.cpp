// Answers a key from a descriptor's name/value pairs.
#include <cstring>
#include <new>
#include <string>
#include "config_internal.h"
#include "snv/portable.h"

namespace {

struct RateName {
    const char* digits;
    const char* hertz;
};

constexpr RateName kRates[] = {{"22", "22050"}, {"16", "16000"}, {"11", "11025"}, {"08", "8000"}};

std::string rateOf(const std::string& digits) {
    for (const RateName& r : kRates)
        if (digits == r.digits) return r.hertz;
    return digits;
}

// The frequency or the coding of the first FrequencyAndCoding item: either
// "<rate>.<coding>" or two digits and a coding letter ("16l"). Works on a
// copy: the descriptor keeps its whole list for later queries.
std::string firstItemPart(const char* list, bool frequency) {
    std::string item(list, std::strcspn(list, ",;"));
    size_t dot = item.find('.');
    if (dot != std::string::npos) return frequency ? item.substr(0, dot) : item.substr(dot + 1);
    if (item.size() > 3) item.resize(3);
    size_t letter = item.find_first_of("lua");
    if (letter == std::string::npos) return frequency ? rateOf(item) : std::string();
    return frequency ? rateOf(item.substr(0, letter)) : item.substr(letter);
}

const SNVParamPair* findPair(const char* name, const SNVParamPair* pairs, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (pairs[i].name && SNVStrCmpNoCase(pairs[i].name, name) == 0) return &pairs[i];
    return nullptr;
}

}  // namespace

extern "C" SNV_API uint8_t SNVGetParam(const char* name, char* value, const SNVParamPair* pairs, int32_t count) {
    if (!value) return 0;
    value[0] = 0;
    if (!name || !pairs || count < 1) return 0;
    bool frequency = SNVStrCmpNoCase(name, "frequency") == 0;
    bool coding = SNVStrCmpNoCase(name, "coding") == 0;
    const SNVParamPair* pair = findPair(frequency || coding ? "FrequencyAndCoding" : name, pairs, count);
    if (!pair) return 0;
    const char* stored = pair->value ? pair->value : "";
    try {
        snv::config::putValue(value, frequency || coding ? firstItemPart(stored, frequency) : stored);
    } catch (const std::bad_alloc&) {
        value[0] = 0;
        return 0;
    }
    return 1;
}
