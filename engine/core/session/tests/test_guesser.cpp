// A language guesser for the tests, built as SonLanguageGuesser in a folder
// of its own. Detection goes by keyword: a text holding "hola" is SPANISH,
// one holding "ciao" ITALIAN, any other ENGLISH. The tests leave procedures
// out or make them fail through guesser_test_set(omit, fail) (bit n stands
// for procedure n) and count open handles through guesser_test_open().
//
// Detection within a set (procedure 6) follows a script first: the first
// answer of guesser_test_answer(word, language, confidence) whose word the
// text holds gives the language, and the results procedure (5) then answers
// that confidence for a language (100 without a scripted answer) and the
// number set by guesser_test_count() for none. guesser_test_sets() tells the
// language sets detection was asked with, each followed by '|';
// guesser_test_set() starts the script, the count and that record afresh.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "snv/library.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

uint32_t omitted = 0;
uint32_t failing = 0;
int openHandles = 0;

struct Handle {
    const char* last;
};

struct Answer {
    std::string word;
    std::string language;
    int32_t confidence;
};

std::vector<Answer> script;
int32_t count = 0;
int32_t lastConfidence = 100;
std::string sets;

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

SNVResult detectInSet(void* handle, const char* text, const char** language, const char* set) {
    if (fails(6)) return kFailure;
    sets = sets + (set ? set : "(null)") + "|";
    lastConfidence = 100;
    *language = detectText(text);
    for (const Answer& a : script) {
        if (!std::strstr(text, a.word.c_str())) continue;
        *language = a.language.c_str();
        lastConfidence = a.confidence;
        break;
    }
    static_cast<Handle*>(handle)->last = *language;
    return SNV_OK;
}

SNVResult results(void*, const char* language, int32_t* number) {
    if (fails(5)) return kFailure;
    *number = language ? lastConfidence : count;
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
        case 5: return reinterpret_cast<SNVProcedure>(results);
        case 6: return reinterpret_cast<SNVProcedure>(detectInSet);
        case 7: return reinterpret_cast<SNVProcedure>(languages);
        default: return nullptr;
    }
}

TEST_EXPORT void guesser_test_set(uint32_t omit, uint32_t fail) {
    omitted = omit;
    failing = fail;
    script.clear();
    count = 0;
    sets.clear();
}

TEST_EXPORT void guesser_test_answer(const char* word, const char* language, int32_t confidence) {
    script.push_back({word, language, confidence});
}

TEST_EXPORT void guesser_test_count(int32_t number) { count = number; }

TEST_EXPORT const char* guesser_test_sets() { return sets.c_str(); }

TEST_EXPORT int guesser_test_open() { return openHandles; }
