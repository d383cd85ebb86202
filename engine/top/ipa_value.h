// The value of an "ipa=" control tag made from phonetic text in UTF-8.
#pragma once
#include "top/xml_stacks.h"

namespace top {

// Blanks become "%20" and every character above U+007F a "&#x...;"
// reference, so that the value is one word of ASCII. It never ends in ';'
// ("%20" follows then): a ';' before a blank reads as a sentence end. Null
// when memory runs out.
OwnedText ipaTagValue(const char* utf8);

}  // namespace top
