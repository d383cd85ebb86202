// TTextFilter: an ordered list of regular-expression replace rules applied to
// a text, each rule to the result of the one before. THtmlFilter derives from
// it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

struct TREItem {
    std::string Pattern;
    std::string Replacement;  // inserted literally
};
using TREList = std::vector<std::unique_ptr<TREItem>>;

// One match to replace: its 1-based offset and length in the text.
struct TOffsetReplaceItem {
    int Offset;
    int Length;
    std::string Replacement;
};
using TOffsetReplaceList = std::vector<std::unique_ptr<TOffsetReplaceItem>>;

// Texts are 8-bit, in the system's code page; the rules run on the 8-bit
// engine. A bad pattern raises ERegExpr.
class TTextFilter {
public:
    TTextFilter() = default;
    virtual ~TTextFilter() = default;
    static std::unique_ptr<TTextFilter> Create() { return std::make_unique<TTextFilter>(); }

    void AddRule(std::string_view pattern, std::string_view replacement);
    const TREList& Rules() const { return rules_; }

    // Stores the text and returns Execute.
    virtual std::string Filter(std::string_view text);
    virtual std::string Execute();

protected:
    std::string text_;
    TREList rules_;

    // Runs every rule in list order over text_.
    std::string runRules();
};

namespace filter {
// Every match of `pattern` in `text`, found from the start on.
TOffsetReplaceList findMatches(std::string_view text, const TREItem& rule);
// Replaces the matches (in text order, not overlapping) by their replacements.
std::string replaceMatches(std::string text, const TOffsetReplaceList& matches);
}  // namespace filter

}  // namespace outlook
