// The tokenizer and the tag and parameter texts.
#include "html_parser.h"
#include <algorithm>

namespace outlook {

namespace {
std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}
}  // namespace

void THTMLParser::addText() {
    THTMLText text;
    text.SetRawText(pendingText_);
    Items.emplace_back(std::move(text));
    pendingText_.clear();
}

void THTMLParser::addTag() {
    THTMLTag tag;
    tag.SetTagText(pendingTag_);
    Items.emplace_back(std::move(tag));
    pendingTag_.clear();
}

// A ">" outside a tag still closes an (empty) tag; a line break inside a tag
// adds nothing, so a tag over two lines is joined without a blank.
void THTMLParser::Execute() {
    Items.clear();
    pendingText_.clear();
    pendingTag_.clear();
    inTag_ = false;
    for (const std::string& line : Lines) {
        for (char c : line) {
            if (c == '<') {
                if (!inTag_ && !pendingText_.empty()) addText();
                inTag_ = true;
            } else if (c == '>') {
                addTag();
                inTag_ = false;
            } else {
                (inTag_ ? pendingTag_ : pendingText_) += c;
            }
        }
        if (!inTag_ && !pendingText_.empty()) pendingText_ += '\n';
    }
    if (inTag_ && !pendingTag_.empty()) addTag();
    else if (!inTag_ && !pendingText_.empty()) addText();
}

void THTMLTag::SetTagText(std::string_view text) {
    RawText = text;
    Params.clear();
    const size_t blank = text.find(' ');
    Name = upperCase(text.substr(0, blank));
    if (blank == std::string_view::npos) return;
    // Parameters are cut at blanks outside double quotes; empty pieces (runs
    // of blanks) are dropped.
    std::string piece;
    bool quoted = false;
    auto endPiece = [&] {
        if (piece.empty()) return;
        THTMLParam param;
        param.SetParamText(piece);
        Params.push_back(std::move(param));
        piece.clear();
    };
    for (char c : text.substr(blank + 1)) {
        if (c == '"') quoted = !quoted;
        if (c == ' ' && !quoted) endPiece();
        else piece += c;
    }
    endPiece();
}

void THTMLParam::SetParamText(std::string_view text) {
    RawText = text;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        Name = upperCase(text);
        Value.clear();
        return;
    }
    Name = upperCase(text.substr(0, equals));
    std::string_view value = text.substr(equals + 1);
    if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    Value = value;
}

// Line breaks become blanks and blank runs one blank before the entities are
// decoded, so two "&nbsp;" stay two blanks.
void THTMLText::SetRawText(std::string_view text) {
    RawText = text;
    std::string folded;
    folded.reserve(text.size());
    for (char c : text) {
        if (c == '\n') c = ' ';
        if (c == ' ' && !folded.empty() && folded.back() == ' ') continue;
        folded += c;
    }
    Text = html::decodeEntities(folded);
}

}  // namespace outlook
