// Splitting a string at a separator into a list of pieces.
#pragma once
#include <string>
#include "addin/text.h"

namespace addin {

struct TBrkApart {
    std::string BaseString;
    std::string BreakString;
    bool AllowEmptyString = false;
    addin::StringList StringList;

    // Replaces StringList with the pieces of BaseString between the
    // occurrences of BreakString; empty pieces only when AllowEmptyString.
    // An empty BreakString leaves BaseString whole.
    void BreakApart();
};

}  // namespace addin
