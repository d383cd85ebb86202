// Helpers of the engine's tests: modifiers from their letters, as the inline
// "(?...)" form writes them.
#pragma once
#include <string>
#include "regexpr.h"

namespace outlook::testing {

// "is-g": i and s on, g off.
inline void setModifiers(TRegExpr& re, const std::string& letters) {
    static const std::string kLetters = "irsgmx";
    bool on = true;
    for (char c : letters) {
        if (c == '-') {
            on = false;
            continue;
        }
        re.SetModifier(static_cast<int>(kLetters.find(c)) + 1, on);
    }
}

}  // namespace outlook::testing
