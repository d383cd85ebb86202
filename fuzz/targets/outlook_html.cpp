// HTML texts through the Outlook add-in's HTML filter: lines, the tokenizer,
// tags and their parameters, entities, and the fixed rules on the result.
#include <algorithm>
#include <string_view>
#include "fuzz_target.h"
#include "html_filter.h"
#include "regexpr.h"

namespace fuzz {

namespace {
// The fixed rules search the whole text; longer ones only take longer.
constexpr size_t kMaxHtml = 16384;
}  // namespace

int outlookHtml(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), std::min(size, kMaxHtml));
    outlook::THtmlFilter filter;
    try {
        filter.Filter(html);
    } catch (const outlook::ERegExpr&) {
        // a match too deep for the engine: reported, not a fault
    }
    return 0;
}

}  // namespace fuzz
