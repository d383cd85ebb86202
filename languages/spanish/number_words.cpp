// Single number words: a word by its code, the word of a digit, the word or
// stem of a value below one hundred.
#include <cstring>
#include "number_reading.h"

namespace {

// The codes of the values 1 to 19 and of the tens stems 20 to 90.
constexpr int32_t kBelowTwenty[20] = {-1, 17, 21, 23, 25, 27, 28, 29, 31, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
constexpr int32_t kTensStems[10] = {-1, -1, 44, 45, 52, 53, 54, 55, 56, 57};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const char* GetNumberWord(int32_t code) {
    for (const spanish::NumberWordRow& row : spanish::NumberWordTable) {
        if (static_cast<int64_t>(row.code) == code) return row.word;
    }
    return "";
}

const char* NumberStemWord(int32_t value) {
    if (value >= 1 && value < 20) return GetNumberWord(kBelowTwenty[value]);
    if (value >= 20 && value < 100 && value % 10 == 0) return GetNumberWord(kTensStems[value / 10]);
    return "";
}

// Zero and one have digit words of their own; "un" is the stem that numbers
// join ("veintiun", "un millón").
const char* GetDigitWord(char digit) {
    if (digit == '0') return GetNumberWord(spanish::kWordZero);
    if (digit == '1') return GetNumberWord(spanish::kWordOne);
    return isDigit(digit) ? NumberStemWord(digit - '0') : "";
}
