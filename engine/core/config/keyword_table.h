// The machinery the session and instance keyword tables share: how a value
// is read (yes/no rules, numbers, option words), how a line is matched
// against a table, and how a keyword is answered. Inside the engine only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include "snv/config.h"
#include "snv/log.h"
#include "snv/url.h"

namespace snv::keywords {

// One keyword of a table over a record R. set is null for a keyword that only
// the getter answers, get for one the getter does not answer; set answers
// false when it refuses the value, get an empty text when it has no answer.
template <class R>
struct Keyword {
    const char* name;
    bool (*set)(R& record, const char* value);
    std::string (*get)(const R& record);
};

// Yes when the first letter is one of "ytsYTS" (the switches that default to
// no).
bool yes(const char* value);
// Yes unless the first letter is one of "FfNn" (the switches that default to
// yes).
bool yesUnlessNo(const char* value);
// A decimal integer; 0 for anything else, the nearest limit when too large.
int32_t number(const char* value);
// Copies a text value, cut to the field.
void text(char* field, size_t size, const char* value);

// An option word and the code it stands for; words compare ignoring case.
struct Word {
    const char* word;
    int32_t code;
};
int32_t codeOf(std::span<const Word> words, const char* value, int32_t otherwise);
const char* wordOf(std::span<const Word> words, int32_t code, const char* otherwise);

// The text of a field, which may fill it without a terminator.
std::string fieldText(const char* field, size_t size);
std::string yesNo(bool on);
std::string decimal(int32_t n);

// An option letter (matched by the value's first letter in either case; the
// field keeps it as written here) and the word the getter answers for it.
struct Letter {
    char letter;
    const char* word;
};
char letterOf(std::span<const Letter> letters, const char* value, char otherwise);
const char* wordOfLetter(std::span<const Letter> letters, char letter);

enum Answered : bool { kNotAnswered = false, kAnswered = true };

// Table entries for the fields of a settings record S, by kind of value. F is
// a pointer to the member; get is left out for keywords the getter does not
// answer.
template <class S>
struct KeywordOf {
    template <auto F>
    static constexpr Keyword<S> text(const char* name, Answered a = kAnswered) {
        return {name,
                [](S& s, const char* v) {
                    snv::keywords::text(s.*F, sizeof(s.*F), v);
                    return true;
                },
                a ? +[](const S& s) { return fieldText(s.*F, sizeof(s.*F)); } : nullptr};
    }
    // A switch that is yes by the rule Y (first letter one of "ytsYTS").
    template <auto F>
    static constexpr Keyword<S> yes(const char* name, Answered a = kAnswered) {
        return {name,
                [](S& s, const char* v) {
                    s.*F = snv::keywords::yes(v);
                    return true;
                },
                a ? +[](const S& s) { return yesNo(s.*F); } : nullptr};
    }
    // A switch that is yes by the rule N (unless it begins with F or N).
    template <auto F>
    static constexpr Keyword<S> yesUnlessNo(const char* name, Answered a = kAnswered) {
        return {name,
                [](S& s, const char* v) {
                    s.*F = snv::keywords::yesUnlessNo(v);
                    return true;
                },
                a ? +[](const S& s) { return yesNo(s.*F); } : nullptr};
    }
    template <auto F>
    static constexpr Keyword<S> number(const char* name, Answered a = kAnswered) {
        return {name,
                [](S& s, const char* v) {
                    s.*F = snv::keywords::number(v);
                    return true;
                },
                a ? +[](const S& s) { return decimal(s.*F); } : nullptr};
    }
    // One of the option words, or the code otherwise; the getter answers the
    // first word of the code.
    template <auto F, const auto& Words, int32_t Otherwise>
    static constexpr Keyword<S> words(const char* name) {
        return {name,
                [](S& s, const char* v) {
                    s.*F = codeOf(Words, v, Otherwise);
                    return true;
                },
                [](const S& s) { return std::string(wordOf(Words, s.*F, wordOf(Words, Otherwise, ""))); }};
    }
    // Chosen by the value's first letter, or otherwise; with otherwise 0 an
    // unknown letter is refused and the field left.
    template <auto F, const auto& Letters, char Otherwise>
    static constexpr Keyword<S> letters(const char* name) {
        return {name,
                [](S& s, const char* v) {
                    char letter = letterOf(Letters, v, Otherwise);
                    if (!letter) return false;
                    s.*F = letter;
                    return true;
                },
                [](const S& s) { return std::string(wordOfLetter(Letters, s.*F)); }};
    }
};

// The keywords sessions and instances both have: the log targets and level
// (into the log context) and the URL settings.
std::span<const Keyword<SNVLogContext>> logKeywords();
std::span<const Keyword<SNVUrlSettings>> urlKeywords();
// The level mask of a LogLevel word, and the word of a mask.
uint32_t levelMaskOf(const char* word);
const char* levelWordOf(uint32_t mask);

// Tests the line against every keyword of the table (a registry-section line
// may set several) and sets those it defines; true when one was set.
template <class R>
bool parseLine(std::span<const Keyword<R>> table, R& record, const char* line) {
    bool set = false;
    char value[SNV_CONFIG_VALUE_SIZE];
    for (const Keyword<R>& k : table) {
        if (k.set && SNVSessionParseLine(line, k.name, value) && k.set(record, value)) set = true;
    }
    return set;
}

// The answer of the keyword named so (empty when the table has none).
template <class R>
std::string answer(std::span<const Keyword<R>> table, const R& record, const char* keyword) {
    for (const Keyword<R>& k : table) {
        if (k.get && std::string_view(k.name) == keyword) return k.get(record);
    }
    return {};
}

// Writes a non-empty answer into out (size bytes, cut and terminated);
// otherwise reports that the keyword is not a parameter of that kind
// ("an instance", "a session") into log and leaves out empty.
bool deliver(const std::string& answer, const char* keyword, const char* kind, SNVLogContext* log, char* out,
             size_t size);

}  // namespace snv::keywords
