// The members of RegExprEngine: settings, compiling on demand, the search
// for a match and the match table. Included where an instance is made.
#pragma once
#include <algorithm>
#include "regexpr.h"
#include "regexpr_compiler.h"
#include "regexpr_matcher.h"

namespace outlook {

namespace regexpr {
// Without a zero, find returns npos and min keeps the whole text; "ab", zero, "c" gives "ab". The
// parser and the search both take a zero as the end, so nothing behind one may be stored.
template <class Char>
std::basic_string<Char> untilZero(std::basic_string_view<Char> text) {
    return std::basic_string<Char>(text.substr(0, std::min(text.size(), text.find(Char(0)))));
}
// N counts the literal's closing zero, hence N - 1. Each char is widened to Char on its own, which
// suits plain ASCII only.
template <class Char, size_t N>
std::basic_string<Char> textOf(const char (&ascii)[N]) {
    return std::basic_string<Char>(ascii, ascii + N - 1);
}
}  // namespace regexpr

template <class Traits>
RegExprEngine<Traits>::RegExprEngine()
    : spaceChars_(regexpr::textOf<Char>(" \t\n\r\f")),
      wordChars_(regexpr::textOf<Char>("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_")),
      lineSeparators_(regexpr::textOf<Char>("\r\n")),
      linePairedSeparator_(regexpr::textOf<Char>("\r\n")) {}

template <class Traits>
RegExprEngine<Traits>::~RegExprEngine() = default;

template <class Traits>
void RegExprEngine<Traits>::SetExpression(View text) {
    String copy = regexpr::untilZero(text);
    // Setting the same pattern again keeps the compiled program.
    if (copy != expression_) program_.reset();
    expression_ = std::move(copy);
}

// Numbers 1 to 6 stand for bits 0 to 5 of modifiers_, so number 3 tests the mask 4.
template <class Traits>
bool RegExprEngine<Traits>::Modifier(int number) const {
    if (number < 1 || number > 6) RaiseError(1013);
    return modifiers_ & (1u << (number - 1));
}

// The program stays in place here; ExecAt compares the modifiers it was compiled with and
// recompiles on a difference. Switching a modifier on and back off between searches therefore
// costs nothing.
template <class Traits>
void RegExprEngine<Traits>::SetModifier(int number, bool on) {
    if (number < 1 || number > 6) RaiseError(1013);
    const unsigned bit = 1u << (number - 1);
    modifiers_ = on ? (modifiers_ | bit) : (modifiers_ & ~bit);
}

// The sets of \s and \w, and which form "^" and "$" take, are compiled into
// the program: a change discards it.
template <class Traits>
void RegExprEngine<Traits>::SetSpaceChars(View chars) {
    spaceChars_ = regexpr::untilZero(chars);
    program_.reset();
}

template <class Traits>
void RegExprEngine<Traits>::SetWordChars(View chars) {
    wordChars_ = regexpr::untilZero(chars);
    program_.reset();
}

template <class Traits>
void RegExprEngine<Traits>::SetLineSeparators(View chars) {
    lineSeparators_ = regexpr::untilZero(chars);
    program_.reset();
}

template <class Traits>
void RegExprEngine<Traits>::SetLinePairedSeparator(View text) {
    const String pair = regexpr::untilZero(text);
    // The pair is empty or two different characters; search relies on this when it reads index 1.
    // The raise comes before the assignment, so a refused pair leaves the old one in force.
    if (!pair.empty() && (pair.size() != 2 || pair[0] == pair[1])) RaiseError(128);
    linePairedSeparator_ = pair;
    program_.reset();
}

template <class Traits>
void RegExprEngine<Traits>::Compile() {
    // Dropped first, so that a failed compile leaves no program and the next ExecAt compiles
    // again.
    program_.reset();
    compilerErrorPos_ = 0;
    if (expression_.empty()) RaiseError(1003);
    const Cell pairFirst = linePairedSeparator_.empty() ? Cell(0) : static_cast<Cell>(linePairedSeparator_[0]);
    typename regexpr::Compiler<Traits>::Settings settings{modifiers_, spaceChars_, wordChars_, lineSeparators_,
                                                          pairFirst};
    try {
        program_ = std::make_unique<Code>(regexpr::Compiler<Traits>(expression_, settings).compile());
    } catch (const regexpr::Failure& failure) {
        // Stored before RaiseError, which reads it for the message and the exception.
        compilerErrorPos_ = failure.position;
        RaiseError(failure.code);
    }
}

// Always throws. Codes below 1000 carry the stored position, as in " (pos 4)"; those from 1000 up
// report position 0 and no suffix.
template <class Traits>
void RegExprEngine<Traits>::RaiseError(int code) const {
    lastError_ = code;
    std::string message = ErrorText(code);
    if (code < 1000) message += " (pos " + std::to_string(compilerErrorPos_) + ")";
    throw ERegExpr(code, code < 1000 ? compilerErrorPos_ : 0, message);
}

template <class Traits>
void RegExprEngine<Traits>::raise(const regexpr::Failure& failure) {
    compilerErrorPos_ = failure.position;
    RaiseError(failure.code);
}

// Old matches go first because their offsets point into the previous text. hasInput_ tells an
// empty text, which can be searched, from none at all.
template <class Traits>
void RegExprEngine<Traits>::SetInputString(View text) {
    matches_ = {};
    const String copy = regexpr::untilZero(text);
    input_.assign(copy.begin(), copy.end());
    hasInput_ = true;
}

template <class Traits>
bool RegExprEngine<Traits>::Exec(View text) {
    SetInputString(text);
    return ExecAt(1);
}

template <class Traits>
bool RegExprEngine<Traits>::ExecAt(int offset) {
    matches_ = {};
    if (program_ && program_->modifiers != modifiers_) program_.reset();
    if (!program_) Compile();
    if (program_->code.empty() || program_->code[0] != regexpr::kMagic) RaiseError(1004);
    if (!hasInput_) RaiseError(1005);
    if (offset < 1) RaiseError(1006);
    // Offsets count from 1, and one past the last character is allowed so that an empty match at
    // the end can be found: in "abc" offset 4 tries position 3, offset 5 returns false.
    if (static_cast<size_t>(offset) > input_.size() + 1) return false;
    try {
        return search(static_cast<size_t>(offset - 1));
    } catch (const regexpr::Failure& failure) {
        matches_ = {};
        raise(failure);
    }
}

namespace regexpr {
// Characters beyond the set's 256 are not ruled out.
template <class Cell>
bool mayStartWith(const Program<Cell>& code, Cell c) {
    return static_cast<uint32_t>(c) >= code.firstChars.size() || code.firstChars[c];
}
}  // namespace regexpr

// Skips the start positions the search aids rule out and tries the rest.
template <class Traits>
bool RegExprEngine<Traits>::search(size_t start) {
    const Code& code = *program_;
    const std::basic_string_view<Cell> text(input_);
    // The program holds a run of characters that a match needs; if it does not occur from start
    // on, no position has to be tried.
    if (code.mustLen && text.find(std::basic_string_view<Cell>(&code.code[code.mustAt], code.mustLen), start) ==
                            std::basic_string_view<Cell>::npos)
        return false;
    const Cell pairFirst = linePairedSeparator_.empty() ? Cell(0) : static_cast<Cell>(linePairedSeparator_[0]);
    const Cell pairSecond = linePairedSeparator_.empty() ? Cell(0) : static_cast<Cell>(linePairedSeparator_[1]);
    const typename regexpr::Matcher<Traits>::Settings settings{spaceChars_, wordChars_, lineSeparators_, pairFirst,
                                                               pairSecond};
    regexpr::Matcher<Traits> matcher(code, input_.c_str(), input_.size(), settings, matches_);
    // The matcher fills matches_ directly, so a failed try is wiped before the next position, or
    // groups set on the way would linger.
    auto attempt = [&](size_t at) {
        if (matcher.tryAt(at)) return true;
        matches_ = {};
        return false;
    };
    if (code.anchored) return attempt(start);
    // The end position is included for empty matches. There data()[at] reads the closing zero of
    // input_, which the view's own indexing would not allow.
    for (size_t at = start; at <= text.size(); ++at) {
        // A known first character lets find jump to its next occurrence; a negative regStart means
        // there is none, and the set of first characters decides instead.
        if (code.regStart >= 0) {
            at = text.find(static_cast<Cell>(code.regStart), at);
            if (at == std::basic_string_view<Cell>::npos) return false;
        } else if (!regexpr::mayStartWith(code, text.data()[at])) {
            continue;
        }
        if (attempt(at)) return true;
    }
    return false;
}

// The end of a match counts from 0, so adding 1 gives the next offset: a match over 0 to 2
// continues at offset 3. An empty match adds 2 to step over one character, or it would be found
// again forever.
template <class Traits>
bool RegExprEngine<Traits>::ExecNext() {
    if (!matches_[0].set()) RaiseError(1007);
    const regexpr::MatchEntry last = matches_[0];
    return ExecAt(static_cast<int>(last.end + (last.end == last.start ? 2 : 1)));
}

// Gives null for an index out of range or a group that took no part, which the accessors below
// turn into -1 or an empty string.
template <class Traits>
const regexpr::MatchEntry* RegExprEngine<Traits>::entry(int i) const {
    if (i < 0 || i >= regexpr::kMatchEntries || !hasInput_ || !matches_[i].set()) return nullptr;
    return &matches_[i];
}

// Counts from 1, like the offset of ExecAt.
template <class Traits>
int RegExprEngine<Traits>::MatchPos(int i) const {
    const regexpr::MatchEntry* e = entry(i);
    return e ? static_cast<int>(e->start + 1) : -1;
}

template <class Traits>
int RegExprEngine<Traits>::MatchLen(int i) const {
    const regexpr::MatchEntry* e = entry(i);
    return e ? static_cast<int>(e->end - e->start) : -1;
}

// An unset group and an empty match both give an empty string; MatchLen tells them apart with -1
// and 0.
template <class Traits>
typename RegExprEngine<Traits>::String RegExprEngine<Traits>::Match(int i) const {
    const regexpr::MatchEntry* e = entry(i);
    if (!e) return {};
    return String(input_.begin() + e->start, input_.begin() + e->end);
}

// The span points into the program and is valid only until that is discarded, by a recompile or by
// a setter that resets it.
template <class Traits>
std::span<const typename RegExprEngine<Traits>::Cell> RegExprEngine<Traits>::program() const {
    if (!program_) return {};
    return program_->code;
}

}  // namespace outlook
