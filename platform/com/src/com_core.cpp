// Result texts, GUID printing and the thread's error info.
#include <cstdio>
#include <utility>
#include "plat/com.h"

namespace plat::com {

namespace {

struct ResultText {
    HRESULT code;
    const char* text;
};

#define PLAT_COM_RESULT_TEXT(name, value, text) {static_cast<HRESULT>(value), text},
constexpr ResultText kResultTexts[] = {PLAT_COM_RESULTS(PLAT_COM_RESULT_TEXT)};
#undef PLAT_COM_RESULT_TEXT

// The description a failing call left for its caller on this thread.
thread_local std::u16string tErrorInfo;

}  // namespace

std::string resultMessage(HRESULT hr) {
    for (const ResultText& r : kResultTexts)
        if (r.code == hr) return r.text;
    char buf[32];
    std::snprintf(buf, sizeof buf, "Unknown error 0x%08X", static_cast<unsigned>(hr));
    return buf;
}

std::string toString(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                  g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return buf;
}

void setErrorInfo(std::u16string description) { tErrorInfo = std::move(description); }

std::u16string takeErrorMessage(HRESULT hr) {
    std::u16string taken = std::exchange(tErrorInfo, std::u16string());
    if (!taken.empty()) return taken;
    std::string text = resultMessage(hr);  // the table's texts are ASCII
    return std::u16string(text.begin(), text.end());
}

}  // namespace plat::com
