// The driver of word transcription: the spelling is prepared, every letter
// is handed to its rule, and castilian idiolect 3 softens the voiced stops
// after 's' at the end.
#include "transcription.h"
#include <cstring>
#include <string>
#include "channel.h"
#include "snv/engine_text.h"
#include "snv/log.h"
#include "tables.h"
#include "word_classes.h"

namespace spanish {
namespace {

// Turns one written word into phoneme codes ended by 0. TrasParola checks its pointers, takes
// dialect, idiolect and function-word mark from the sentence record and passes them to
// transcribeWord. There the word is first rewritten into a local buffer, then one RuleState
// carries the position, the spelling and the count of codes written from letter to letter. Rules
// look at letters on both sides, so the buffer must be complete before the first rule runs.
bool isFunctionWord(const FonSentenceType* sentence, uint32_t wordIndex) {
    const LesWordType* word = phraseLesWord(sentence, wordIndex);
    return word != nullptr && word->accent == kAccentDea;
}

// Needs a plain lower-case vowel on both sides, with only a, e or o before: "ahora" loses its 'h',
// while "ahí" keeps it because 'í' is not listed. The first and last letters do not qualify, which
// keeps both neighbour reads inside the word.
bool isSilentH(const uint8_t* word, int i, int length) {
    return word[i] == 'h' && i > 0 && i + 1 < length && isOneOf(word[i - 1], "aeo") && isOneOf(word[i + 1], "aeoiu");
}

// The letters with a written accent (the grapheme table's accent flag) and
// their plain forms, in the same order.
constexpr const char* kAccented = "ÀÁÈÉÌÍÒÓÙÚÝàáèéìíòóùúý"_et;
constexpr char kPlain[] = "AAEEIIOOUUYaaeeiioouuy";
// Compares lengths only, not order: a letter added to one list needs its partner at the same index
// in the other. The 1 stands for the 0 that ends kPlain.
static_assert(std::char_traits<char>::length(kAccented) + 1 == sizeof kPlain);

void dropFirstAccent(uint8_t* working, int length) {
    const SNVGraphemeRow* graphemes = SpanishGraphemes();
    for (int i = 0; i < length; ++i) {
        if ((graphemes[working[i]].flags & SNV_GRAPHEME_ACCENTED) == 0) continue;
        const char* accented = std::strchr(kAccented, working[i]);
        if (accented != nullptr) working[i] = kPlain[accented - kAccented];
        // Stops at the first flagged letter even when kAccented does not hold it.
        return;
    }
}

// "stop" is said "estop".
bool takesInitialE(const uint8_t* working, int length) {
    // The upper limit leaves room for the added 'e', so the result still has at most kWordLetters
    // letters.
    return length >= 2 && length <= kWordLetters - 1 && (working[0] == 's' || working[0] == 'x') &&
           isConsonant(working[1]) && working[1] != 'h';
}

struct LetterRuleEntry {
    uint8_t letter;
    LetterRule rule;
};

constexpr LetterRuleEntry kLetterRules[] = {
    {'i', ruleI}, {'u', ruleU}, {'y', ruleY},          {'w', ruleW},          {'b', ruleB},           {'v', ruleV},
    {'p', ruleP}, {'d', ruleD}, {'t', ruleT},          {'g', ruleG},          {'c', ruleC},           {'x', ruleX},
    {'h', ruleH}, {'s', ruleS}, {'z', ruleZ},          {'m', ruleM},          {'n', ruleN},           {'l', ruleL},
    {'r', ruleR}, {'j', ruleJ}, {0xF9, ruleStressedU}, {0xFA, ruleStressedU}, {0xFC, ruleDiaeresisU},
};

// Any other character (capitals but 'Ñ', digits, marks) writes nothing.
void applyLetterRule(RuleState& s) {
    for (const LetterRuleEntry& entry : kLetterRules) {
        if (entry.letter == s.at(0)) return entry.rule(s);
    }
    // Letters without a table entry, such as 'a', 'e' and 'o', come here too.
    writeFixedCode(s);
}

// Castilian idiolect 3: a voiced stop or approximant after 's' turns into
// its softened form.
uint8_t softenedAfterS(uint8_t code) {
    switch (code) {
        case 23:
        case 32: return 24;  // DH dd -> HDH
        case 30:
        case 19: return 25;  // b BH -> HBH
        case 34:
        case 21: return 26;  // g GH -> HGH
        default: return code;
    }
}

void softenAfterS(uint8_t* codes, int count) {
    for (int i = 1; i < count; ++i) {
        // Looks at codes, not letters: ruleX writes 42 too, so a stop after 'x' can soften as
        // well. Codes 42, 23 become 42, 24.
        if (codes[i - 1] == 42) codes[i] = softenedAfterS(codes[i]);
    }
}

}  // namespace

const LesWordType* phraseLesWord(const FonSentenceType* sentence, uint32_t wordIndex) {
    if (sentence == nullptr || sentence->lesWords == nullptr || sentence->phrases == nullptr) return nullptr;
    uint32_t phrase = sentence->currentPhrase;
    if (phrase >= sentence->phraseCount || phrase >= FON_SENTENCE_PHRASES) return nullptr;
    // Added in 64 bits, so that a huge wordIndex fails the range check instead of wrapping round
    // to an earlier word.
    uint64_t index = uint64_t{sentence->phrases[phrase].firstWord} + wordIndex;
    if (index >= LES_SENTENCE_WORDS) return nullptr;
    // The words before the end record.
    for (uint64_t i = 0; i <= index; ++i) {
        if (sentence->lesWords[i].text == nullptr) return nullptr;
    }
    return &sentence->lesWords[index];
}

WordSettings wordSettings(const FonSentenceType* sentence, uint32_t wordIndex) {
    FonSpanishChannelType channel = SpanishSentenceChannel(sentence);
    return {channel.dialect, channel.idiolect, isFunctionWord(sentence, wordIndex)};
}

int preprocessWord(const char* word, const WordSettings& settings, uint8_t working[kWorkingWordSize],
                   RuleTracer tracer) {
    const auto* letters = reinterpret_cast<const uint8_t*>(word);
    int given = static_cast<int>(strnlen(word, kWordLetters));
    int length = 0;
    for (int i = 0; i < given; ++i) {
        // Mexican keeps the 'h' because ruleH can give it a code before "ue" and "ua".
        if (settings.dialect != SPANISH_MEXICAN && isSilentH(letters, i, given)) continue;
        working[length++] = letters[i];
    }
    working[length] = 0;
    if (settings.functionWord) dropFirstAccent(working, length);
    if (takesInitialE(working, length)) {
        // The count takes in the closing 0: for "stop" five bytes move up and the length becomes
        // 5.
        std::memmove(working + 1, working, length + 1);
        working[0] = 'e';
        ++length;
        if (tracer.hook != nullptr) tracer.hook("(Grafemica (1))", tracer.user);
    }
    return length;
}

int transcribeWord(const char* word, const WordSettings& settings, uint8_t* codes, RuleTracer tracer) {
    uint8_t working[kWorkingWordSize];
    RuleState s;
    s.dialect = SpanishKnownDialect(settings.dialect);
    s.idiolect = settings.idiolect;
    s.word = working;
    s.length = preprocessWord(word, settings, working, tracer);
    s.codes = codes;
    s.tracer = tracer;
    for (s.position = 0; s.position < s.length; ++s.position) applyLetterRule(s);
    if (s.castilianIdiolect3()) softenAfterS(codes, s.written);
    codes[s.written] = 0;
    return s.written;
}

}  // namespace spanish

SNVResult TrasParola(FonSentenceType* sentence, uint8_t* codes, const char* word, uint32_t, uint32_t wordIndex) {
    SNVLogContext* log = sentence != nullptr ? sentence->log : nullptr;
    if (codes == nullptr || word == nullptr) {
        SNVReport(SNV_LOG_RESERVED, log, "TrasParola: no word or no code buffer.\n");
        // Leaves an empty code string, so a caller that ignores the result reads no old codes.
        if (codes != nullptr) codes[0] = 0;
        return SNV_ERR_ARGUMENT;
    }
    spanish::transcribeWord(word, spanish::wordSettings(sentence, wordIndex), codes);
    return SNV_OK;
}
