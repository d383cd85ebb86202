// THTMLParser: cuts an 8-bit HTML text, given as lines, into a flat sequence
// of text items and tag items. It neither nests elements nor validates
// anything; the HTML filter walks its items. Text items decode character
// entities through two fixed tables.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace outlook {

// Text between tags: as found, and with line breaks and blank runs folded and
// entities decoded.
struct THTMLText {
    std::string RawText;
    std::string Text;

    void SetRawText(std::string_view text);
};

// One parameter of a tag: NAME=value, NAME alone (value empty).
struct THTMLParam {
    std::string RawText;
    std::string Name;  // upper-cased
    std::string Value;

    void SetParamText(std::string_view text);
};

// The text between "<" and ">".
struct THTMLTag {
    std::string RawText;
    std::string Name;  // upper-cased
    std::vector<THTMLParam> Params;

    void SetTagText(std::string_view text);
};

using THTMLItem = std::variant<THTMLText, THTMLTag>;

class THTMLParser {
public:
    std::vector<std::string> Lines;
    std::vector<THTMLItem> Items;

    // Rebuilds Items from Lines.
    void Execute();

private:
    std::string pendingText_;
    std::string pendingTag_;
    bool inTag_ = false;

    void addText();
    void addTag();
};

namespace html {
// The byte a numeric entity's code stands for (codes 0 to 255).
char numericEntityByte(unsigned code);
// "&#code;" for a named entity with its "&" and ";" ("&amp;"), or empty when
// the table has no such name.
std::string namedEntityForm(std::string_view candidate);
// Decodes the entities of a text in one scan from left to right.
std::string decodeEntities(std::string_view text);
}  // namespace html

}  // namespace outlook
