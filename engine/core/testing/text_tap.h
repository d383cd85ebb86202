// A trace procedure for the tests that tap a stage's writer: every line the
// writer hands over is gathered into one text instead of a stream.
#pragma once
#include <cstdio>
#include <string>

namespace enginetest {

// What the writers handed over since the test last cleared it.
inline std::string& tapped() {
    static std::string text;
    return text;
}

inline void* tap(const char* text, FILE*) {
    tapped() += text;
    return nullptr;
}

}  // namespace enginetest
