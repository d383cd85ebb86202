// Text helpers of the add-ins: lists of strings, trimming and comparing
// without regard to case. Texts are 8-bit; case means the letters A to Z.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace addin {

using StringList = std::vector<std::string>;

// The text without the blanks and control characters (bytes up to 0x20) at
// either end.
std::string Trim(std::string_view text);

std::string lowerCase(std::string_view text);
bool sameText(std::string_view a, std::string_view b);
bool startsWithText(std::string_view text, std::string_view prefix);

}  // namespace addin
