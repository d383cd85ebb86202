// HTML to text: the items of the tokenizer, with the text of script, style,
// noscript and select elements skipped, then the fixed rules.
#include "html_filter.h"
#include <array>

namespace outlook {

namespace {

constexpr std::array<std::string_view, 4> kSkippedElements = {"SCRIPT", "STYLE", "NOSCRIPT", "SELECT"};
constexpr std::array<std::string_view, 4> kLineBreakTags = {"BR", "BR/", "P", "/P"};

struct FixedRule {
    const char* pattern;
    const char* replacement;
};
constexpr FixedRule kFixedRules[] = {
    {"(\\s{0,}\\r\\n){3,}", "\r\n\r\n"},
    {"&#8217;", "'"},
    {"&#8\\d\\d\\d;", " "},
};

bool isOneOf(std::string_view name, const std::array<std::string_view, 4>& names) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Skipping counts elements opened, but only the last one opened can close
// one: a style element inside a skipped script becomes the one to close.
class SkipState {
public:
    bool skipping() const { return depth_ > 0; }
    // Whether the tag opened or closed a skipped element.
    bool take(const THTMLTag& tag) {
        if (isOneOf(tag.Name, kSkippedElements)) {
            if (!trimmed(tag.RawText).ends_with('/')) {
                ++depth_;
                last_ = tag.Name;
            }
            return true;
        }
        if (depth_ > 0 && tag.Name == "/" + last_) --depth_;
        return depth_ > 0;
    }

private:
    int depth_ = 0;
    std::string last_;
};

}  // namespace

std::string THtmlFilter::Execute() {
    parser_.Lines = filter::splitLines(text_);
    parser_.Execute();
    text_.clear();
    SkipState skip;
    for (const THTMLItem& item : parser_.Items) {
        if (const auto* text = std::get_if<THTMLText>(&item)) {
            if (!skip.skipping()) text_ += text->Text;
            continue;
        }
        const auto& tag = std::get<THTMLTag>(item);
        const bool wasSkipping = skip.skipping();
        if (skip.take(tag) || wasSkipping) continue;
        if (isOneOf(tag.Name, kLineBreakTags)) text_ += "\r\n";
    }
    parser_.Items.clear();
    for (const FixedRule& rule : kFixedRules) AddRule(rule.pattern, rule.replacement);
    return runRules();
}

namespace filter {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace filter

}  // namespace outlook
