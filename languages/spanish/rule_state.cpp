// The state the letter rules share: letter classes, the letters around the
// current one, and the codes a deciding rule writes.
#include <string_view>
#include "letter_rules.h"
#include "snv/engine_text.h"

namespace spanish {

bool isOneOf(uint8_t letter, const char* set) {
    return letter != 0 && std::string_view(set).find(static_cast<char>(letter)) != std::string_view::npos;
}

bool isConsonant(uint8_t letter) { return isOneOf(letter, "hjpbmfvsxqdzlnrcgtkñ"_et); }
bool isVowel(uint8_t letter) { return isOneOf(letter, "aeoiuáéóíúü"_et); }
bool isVoiceless(uint8_t letter) { return isOneOf(letter, "zcfjkpqstx"); }
bool isVoiced(uint8_t letter) { return isOneOf(letter, "bdgvmnlñrz"_et); }

uint8_t RuleState::at(int offset) const {
    int index = position + offset;
    return index >= 0 && index < length ? word[index] : 0;
}

void RuleState::decide(const char* label) {
    if (tracer.hook != nullptr) tracer.hook(label, tracer.user);
}

void RuleState::decide(const char* label, uint8_t code) {
    write(code);
    decide(label);
}

void RuleState::decide(const char* label, uint8_t code, uint8_t second) {
    write(code);
    write(second);
    decide(label);
}

// At two codes a letter no word of kWordLetters fills the room; the bound
// holds even against a rule that would write more.
void RuleState::write(uint8_t code) {
    if (written < kMaxWordCodes) codes[written++] = code;
}

}  // namespace spanish
