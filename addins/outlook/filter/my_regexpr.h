// TMyRegExpr: a front end that searches a text with the 8-bit engine
// (TRegExpr, over the system's 8-bit code page) or the 16-bit one
// (TRegExprU), chosen per text by the language and the text's characters.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include "regexpr.h"

namespace outlook {

class TMyRegExpr {
public:
    // Language -1: always the 8-bit engine; -2: always the 16-bit one; else a
    // Windows primary language identifier.
    static constexpr int kAlways8Bit = -1;
    static constexpr int kAlways16Bit = -2;

    TMyRegExpr() : TMyRegExpr(kAlways8Bit) {}
    static TMyRegExpr Create() { return TMyRegExpr(); }
    static TMyRegExpr CreateForLanguage(int language) { return TMyRegExpr(language); }
    explicit TMyRegExpr(int language);

    int Language() const { return language_; }
    void SetExpression(std::u16string_view pattern) { pattern_ = pattern; }

    // A fresh engine of the chosen kind replaces the one held and searches
    // Text; a bad pattern raises ERegExpr.
    bool Exec(std::u16string_view text);
    // Raises ERegExpr 1007 before the first Exec.
    bool ExecNext();
    // Of the held engine; -1 or empty before the first Exec.
    int MatchPos(int i) const;
    int MatchLen(int i) const;
    std::u16string Match(int i) const;

    // Whether the 8-bit engine searches `text` for `language`.
    static bool uses8BitEngine(int language, std::u16string_view text);
    // True while the held engine is the 16-bit one.
    bool holds16BitEngine() const { return std::holds_alternative<std::unique_ptr<TRegExprU>>(engine_); }

private:
    int language_;
    bool modS_, modM_, modI_, modG_;  // the engines' defaults at creation
    std::u16string pattern_;
    std::variant<std::monostate, std::unique_ptr<TRegExpr>, std::unique_ptr<TRegExprU>> engine_;

    template <class Engine>
    void setUp(Engine& engine) const;
};

}  // namespace outlook
