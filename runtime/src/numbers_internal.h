// What the number and date routines share (not exported).
#pragma once

#include <cstring>
#include <string_view>
#include "snv/numbers.h"

namespace snv {

// The characters of a token or digit string the routines read: at most 63
// (a token's text field), whatever the caller hands them.
inline std::string_view numberText(const char* text) {
    return text ? std::string_view(text, strnlen(text, SNV_NUMBER_TEXT_SIZE - 1)) : std::string_view();
}

}  // namespace snv
