// Replace rules run through the 8-bit engine.
#include "text_filter.h"
#include "my_regexpr.h"
#include "plat/codepage.h"

namespace outlook {

void TTextFilter::AddRule(std::string_view pattern, std::string_view replacement) {
    rules_.push_back(std::make_unique<TREItem>(TREItem{std::string(pattern), std::string(replacement)}));
}

std::string TTextFilter::Filter(std::string_view text) {
    text_ = text;
    return Execute();
}

std::string TTextFilter::Execute() { return runRules(); }

std::string TTextFilter::runRules() {
    for (const auto& rule : rules_) text_ = filter::replaceMatches(text_, filter::findMatches(text_, *rule));
    return text_;
}

namespace filter {

TOffsetReplaceList findMatches(std::string_view text, const TREItem& rule) {
    TOffsetReplaceList matches;
    TMyRegExpr re(TMyRegExpr::kAlways8Bit);
    re.SetExpression(plat::fromAnsiCodePage(rule.Pattern));
    for (bool found = re.Exec(plat::fromAnsiCodePage(text)); found; found = re.ExecNext())
        matches.push_back(
            std::make_unique<TOffsetReplaceItem>(TOffsetReplaceItem{re.MatchPos(0), re.MatchLen(0), rule.Replacement}));
    return matches;
}

// The matches come in text order and do not overlap, so the text is built
// once from the pieces between them: the same as replacing from the last
// match to the first, without moving the rest of the text at each one.
std::string replaceMatches(std::string text, const TOffsetReplaceList& matches) {
    if (matches.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (const auto& m : matches) {
        const size_t start = static_cast<size_t>(m->Offset - 1);
        out.append(text, at, start - at);
        out += m->Replacement;
        at = start + static_cast<size_t>(m->Length);
    }
    out.append(text, at);
    return out;
}

}  // namespace filter

}  // namespace outlook
