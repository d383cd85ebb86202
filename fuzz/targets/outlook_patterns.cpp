// Patterns and texts through the Outlook add-in's regular-expression engines:
// compiled, then every match of the text found in turn.
#include <algorithm>
#include <string_view>
#include "fuzz_target.h"
#include "plat/codepage.h"
#include "regexpr.h"

namespace fuzz {

namespace {
// Long texts only slow the search down; the faults live in short ones.
constexpr size_t kMaxText = 4096;
constexpr int kMaxMatches = 64;

template <class Engine, class View>
void searchAll(const uint8_t modifiers, View pattern, View text) {
    Engine re;
    try {
        for (int n = 1; n <= 6; ++n) re.SetModifier(n, modifiers & (1 << (n - 1)));
        re.SetExpression(pattern);
        re.Compile();
        int matches = 0;
        for (bool found = re.Exec(text); found && matches < kMaxMatches; found = re.ExecNext(), ++matches) {
            for (int i = 0; i <= 14; ++i) re.Match(i);
        }
    } catch (const outlook::ERegExpr&) {
        // a refused pattern or a match too deep: reported, not a fault
    }
}

}  // namespace

// First byte: the six modifiers, a bit each; second byte: the pattern's
// length; then the pattern, and the rest is the text. Both engines run: the
// 16-bit one on the code page's characters of the same bytes.
int outlookPattern(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t patternLength = std::min<size_t>(data[1], size - 2);
    const std::string_view pattern(reinterpret_cast<const char*>(data + 2), patternLength);
    const std::string_view text(reinterpret_cast<const char*>(data + 2 + patternLength),
                                std::min(kMaxText, size - 2 - patternLength));
    searchAll<outlook::TRegExpr, std::string_view>(data[0], pattern, text);
    searchAll<outlook::TRegExprU, std::u16string_view>(data[0], plat::fromAnsiCodePage(pattern),
                                                       plat::fromAnsiCodePage(text));
    return 0;
}

}  // namespace fuzz
