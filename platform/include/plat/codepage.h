// The system's 8-bit code page, which is code page 1252 here, and its
// conversion to and from UTF-16 text.
#pragma once
#include <string>
#include <string_view>
#include "plat/export.h"

namespace plat {

// Each UTF-16 unit becomes one byte; a character code page 1252 cannot show
// (a surrogate half among them) becomes "?".
PLAT_API std::string toAnsiCodePage(std::u16string_view text);
// Each byte becomes one UTF-16 unit; the five bytes code page 1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their value.
PLAT_API std::u16string fromAnsiCodePage(std::string_view text);

}  // namespace plat
