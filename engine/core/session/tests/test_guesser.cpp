// A language guesser for the tests, built as SonLanguageGuesser in a folder
// of its own. Detection goes by keyword: a text holding "hola" is SPANISH,
// one holding "ciao" ITALIAN, any other ENGLISH. The tests leave procedures
// out or make them fail through guesser_test_set(omit, fail) (bit n stands
// for procedure n) and count open handles through guesser_test_open().
#include <cstdint>
#include <cstring>

#include "snv/library.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

uint32_t omitted = 0;
uint32_t failing = 0;
int openHandles = 0;

struct Handle {
    const char* last;
};

constexpr SNVResult kFailure = SNV_ERROR_CODE(SNV_MODULE_RUNTIME, 238);

bool fails(uint32_t number) { return failing & (1u << number); }

const char* detectText(const char* text) {
    if (std::strstr(text, "hola")) return "SPANISH";
    if (std::strstr(text, "ciao")) return "ITALIAN";
    return "ENGLISH";
}

SNVResult version(char* text) {
    if (fails(1)) return kFailure;
    std::strcpy(text, "1.2 test guesser");
    return SNV_OK;
}

SNVResult open(void** handle) {
    if (fails(2)) return kFailure;
    *handle = new Handle{nullptr};
    ++openHandles;
    return SNV_OK;
}

SNVResult close(void* handle) {
    delete static_cast<Handle*>(handle);
    --openHandles;
    return fails(3) ? kFailure : SNV_OK;
}

SNVResult detect(void* handle, const char* text, const char** language) {
    *language = static_cast<Handle*>(handle)->last = detectText(text);
    return SNV_OK;
}

SNVResult languages(void*, const char** list) {
    *list = "SPANISH;ITALIAN;ENGLISH";
    return SNV_OK;
}

}  // namespace

TEST_EXPORT SNVProcedure SonLanguageGuesser(uint32_t number, void*) {
    if (omitted & (1u << number)) return nullptr;
    switch (number) {
        case 1: return reinterpret_cast<SNVProcedure>(version);
        case 2: return reinterpret_cast<SNVProcedure>(open);
        case 3: return reinterpret_cast<SNVProcedure>(close);
        case 4: return reinterpret_cast<SNVProcedure>(detect);
        case 7: return reinterpret_cast<SNVProcedure>(languages);
        default: return nullptr;
    }
}

TEST_EXPORT void guesser_test_set(uint32_t omit, uint32_t fail) {
    omitted = omit;
    failing = fail;
}

TEST_EXPORT int guesser_test_open() { return openHandles; }
