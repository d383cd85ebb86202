// The letter rules of word transcription. The letter pass hands every letter
// of the working word to the rule for that letter; a rule is an ordered
// decision list over the letters around the current one: the first condition
// that holds appends its codes (none, one or two), names itself to the trace
// hook and ends the rule. A rule may consume following letters by advancing
// the position.
#pragma once

#include <array>
#include <cstdint>
#include "dialects.h"

namespace spanish {

// The working word: at most this many letters and a terminating 0.
constexpr int kWordLetters = 63;
constexpr int kWorkingWordSize = kWordLetters + 1;
// A letter writes at most two codes.
constexpr int kMaxWordCodes = 2 * kWordLetters;

// Receives the label of every rule that decides, for tracing only.
using RuleTrace = void (*)(const char* label, void* user);

struct RuleTracer {
    RuleTrace hook = nullptr;  // null: nobody listens
    void* user = nullptr;
};

// One code per dialect, indexed by SpanishDialect.
using DialectCodes = std::array<uint8_t, SPANISH_DIALECTS>;

// Letter classes. A position outside the word (the byte 0) is in none.
bool isConsonant(uint8_t letter);  // hjpbmfvsxqdzlnrcgtkñ
bool isVowel(uint8_t letter);      // aeoiuáéóíúü
bool isVoiceless(uint8_t letter);  // zcfjkpqstx
bool isVoiced(uint8_t letter);     // bdgvmnlñrz
// Whether letter is one of the bytes of set (never the byte 0).
bool isOneOf(uint8_t letter, const char* set);

// What every letter rule reads and writes.
struct RuleState {
    int32_t dialect = SPANISH_CASTILIAN;  // always a SpanishDialect
    int32_t idiolect = 0;
    const uint8_t* word = nullptr;  // the working word
    int length = 0;
    int position = 0;          // the current letter
    uint8_t* codes = nullptr;  // room for kMaxWordCodes codes
    int written = 0;
    RuleTracer tracer;

    // The letter offset places from the current one; 0 outside the word.
    uint8_t at(int offset) const;
    bool first() const { return position == 0; }
    bool last() const { return position == length - 1; }
    bool castilianIdiolect3() const { return dialect == SPANISH_CASTILIAN && idiolect == 3; }
    uint8_t lastCode() const { return written > 0 ? codes[written - 1] : 0; }
    uint8_t pick(const DialectCodes& byDialect) const { return byDialect[dialect]; }
    // Skips the letter after the current one: the rule has read it.
    void consume() { ++position; }

    // The rule labelled label decides: it writes nothing, one code or two.
    void decide(const char* label);
    void decide(const char* label, uint8_t code);
    void decide(const char* label, uint8_t code, uint8_t second);

private:
    void write(uint8_t code);
};

using LetterRule = void (*)(RuleState& s);

// Letters with a fixed code (vowels, f, k, q, ñ); false when the current
// letter is none of them.
bool writeFixedCode(RuleState& s);
void ruleStressedU(RuleState& s);   // ù ú
void ruleDiaeresisU(RuleState& s);  // ü
void ruleJ(RuleState& s);

// Vowels and glides.
void ruleI(RuleState& s);
void ruleU(RuleState& s);
void ruleY(RuleState& s);
void ruleW(RuleState& s);

// Stops.
void ruleB(RuleState& s);
void ruleV(RuleState& s);
void ruleP(RuleState& s);
void ruleD(RuleState& s);
void ruleT(RuleState& s);
void ruleG(RuleState& s);

// c, x and h.
void ruleC(RuleState& s);
void ruleX(RuleState& s);
void ruleH(RuleState& s);

// Sibilants.
void ruleS(RuleState& s);
void ruleZ(RuleState& s);

// Nasals and liquids.
void ruleM(RuleState& s);
void ruleN(RuleState& s);
void ruleL(RuleState& s);
void ruleR(RuleState& s);

}  // namespace spanish
