// TRegExpr: the Outlook add-in's regular-expression engine for 8-bit text, on
// which the text filters build their rules. One object holds a pattern, its
// modifiers and compiled program, an input text and the last match. The
// compiler and the matcher are written once over the character unit
// (RegExprEngine<Traits>); TRegExpr is its instance for 8-bit code-page-1252
// text, TRegExprU for 16-bit text.
//
// Errors raise ERegExpr with the code of the error table; positions given to
// and by the caller are 1-based.
#pragma once
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include "regexpr_matcher.h"
#include "regexpr_program.h"

namespace outlook {

class ERegExpr : public std::runtime_error {
public:
    ERegExpr(int code, int compilerErrorPos, const std::string& message)
        : std::runtime_error(message), code_(code), compilerErrorPos_(compilerErrorPos) {}
    int ErrorCode() const { return code_; }
    // Pattern characters consumed when a compile error arose; 0 otherwise.
    int CompilerErrorPos() const { return compilerErrorPos_; }

private:
    int code_;
    int compilerErrorPos_;
};

namespace regexpr {
// The message of an error code for the engine called `engineName`: the
// engine's name and the stage ("comp", "exec", ...) before the text.
std::string errorText(const char* engineName, int code);
}  // namespace regexpr

template <class Traits>
class RegExprEngine {
public:
    using Char = typename Traits::Char;
    using Cell = typename Traits::Cell;
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    RegExprEngine();
    ~RegExprEngine();
    RegExprEngine(const RegExprEngine&) = delete;
    RegExprEngine& operator=(const RegExprEngine&) = delete;

    // The pattern; a text is taken up to its first zero. Setting a different
    // one discards the compiled program.
    View Expression() const { return expression_; }
    void SetExpression(View text);

    // Modifiers by number: 1 i (ignore case), 2 r (Russian ranges), 3 s (dot
    // matches line separators), 4 g (greedy), 5 m (multi-line anchors), 6 x
    // (extended syntax). Another number raises 1013.
    bool Modifier(int number) const;
    void SetModifier(int number, bool on);

    View SpaceChars() const { return spaceChars_; }
    void SetSpaceChars(View chars);
    View WordChars() const { return wordChars_; }
    void SetWordChars(View chars);
    View LineSeparators() const { return lineSeparators_; }
    void SetLineSeparators(View chars);
    // Two different characters, or none; anything else raises 128.
    View LinePairedSeparator() const { return linePairedSeparator_; }
    void SetLinePairedSeparator(View text);

    // The other case of a character, where it has one.
    static Char InvertCase(Char c) { return static_cast<Char>(Traits::invertCase(static_cast<Cell>(c))); }

    // Compiles Expression (none: 1003); a failure discards the program.
    void Compile();

    static std::string ErrorText(int code) { return regexpr::errorText(Traits::kName, code); }
    // Stores the code as the last error and raises ERegExpr; compile errors
    // (codes below 1000) name the position.
    [[noreturn]] void RaiseError(int code) const;
    int LastError() const { return lastError_; }
    int CompilerErrorPos() const { return compilerErrorPos_; }

    void SetInputString(View text);
    bool Exec(View text);
    bool ExecAt(int offset);
    // The next match after the last one; after an empty match one character on.
    bool ExecNext();

    // 1-based start and length of the whole match (0) or a group (1 to 14);
    // -1 when there is none.
    int MatchPos(int i) const;
    int MatchLen(int i) const;
    String Match(int i) const;

    // The compiled program, empty when there is none.
    std::span<const Cell> program() const;

private:
    using Code = regexpr::Program<Cell>;

    String expression_;
    unsigned modifiers_ = regexpr::kDefaultModifiers;
    String spaceChars_;
    String wordChars_;
    String lineSeparators_;
    String linePairedSeparator_;
    std::unique_ptr<Code> program_;
    mutable int lastError_ = 0;  // also set by a getter that refuses its argument
    int compilerErrorPos_ = 0;
    std::basic_string<Cell> input_;
    bool hasInput_ = false;
    regexpr::MatchTable matches_;

    [[noreturn]] void raise(const regexpr::Failure& failure);
    bool search(size_t start);
    const regexpr::MatchEntry* entry(int i) const;
};

// A unit gives the engine its text and program cell types, its name in
// messages, its largest character code, its case inversion and how classes
// are stored: as 3-character and 256-bit sets, or (kListClasses) as
// zero-terminated character lists with \s and \w as nodes of their own that
// test SpaceChars and WordChars (the compiler's emitSet, the matcher's
// acceptsAt).
//
// The 8-bit unit: code-page-1252 text, a fixed case table (so that results
// do not depend on the machine's locale).
struct AnsiUnits {
    using Char = char;
    using Cell = unsigned char;
    static constexpr const char* kName = "TRegExpr";
    static constexpr uint32_t kMaxCode = 255;
    static constexpr bool kListClasses = false;
    static Cell invertCase(Cell c);
};

// The 16-bit unit: UTF-16 code units, each a character; only A to Z and a to
// z have another case.
struct WideUnits {
    using Char = char16_t;
    using Cell = char16_t;
    static constexpr const char* kName = "TRegExprU";
    static constexpr uint32_t kMaxCode = 0xFFFF;
    static constexpr bool kListClasses = true;
    static Cell invertCase(Cell c) {
        if (c >= u'A' && c <= u'Z') return static_cast<Cell>(c + 32);
        if (c >= u'a' && c <= u'z') return static_cast<Cell>(c - 32);
        return c;
    }
};

extern template class RegExprEngine<AnsiUnits>;
using TRegExpr = RegExprEngine<AnsiUnits>;
extern template class RegExprEngine<WideUnits>;
using TRegExprU = RegExprEngine<WideUnits>;

}  // namespace outlook
