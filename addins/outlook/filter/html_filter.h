// THtmlFilter: turns an HTML text into plain text with the tokenizer, then
// applies three fixed rules after its own: blank-line runs shrink to one
// empty line, a right single quote entity becomes an apostrophe, and other
// entities of the 8000 range become a blank.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "html_parser.h"
#include "text_filter.h"

namespace outlook {

class THtmlFilter : public TTextFilter {
public:
    static std::unique_ptr<THtmlFilter> Create() { return std::make_unique<THtmlFilter>(); }

    // Filter (inherited) stores the text and runs this Execute. Every run appends the three fixed rules again, so a
    // filter used for several texts holds them more than once, with the same result.
    std::string Execute() override;

private:
    THTMLParser parser_;
};

namespace filter {
// The lines of a text, cut at CR LF, LF or CR; a break at the end makes no
// empty last line.
std::vector<std::string> splitLines(std::string_view text);
}  // namespace filter

}  // namespace outlook
