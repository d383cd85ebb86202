// A "SAMPA=" tag value read with the Spanish module's phoneme table, as FON
// reads it for a word: prefix, language name, symbols and their mapping.
#include <cstdint>
#include <string>
#include "fon/channel.h"
#include "fon/sampa.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

namespace {
// A word's tags are shorter than this, so no value read from a text is longer.
constexpr size_t kLongestValue = 511;
}  // namespace

int sampaValue(const uint8_t* data, size_t size) {
    std::string value = textOf(data, size);
    if (value.size() > kLongestValue) value.resize(kLongestValue);
    uint8_t codes[FON_WORD_CODES];
    FonParseSampaTag(spanish().phonemes, quietLog(), value.c_str(), codes);
    return 0;
}

}  // namespace fuzz
