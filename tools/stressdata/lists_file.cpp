#include "lists_file.h"
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string_view>

namespace stressdata {
namespace {

constexpr const char* kHeader =
    "// The continuation lists of the stress suffix tree, one row per node in the\n"
    "// tree's order, each with its node's key. Items follow the key in the word\n"
    "// written backwards: letters, then optionally '$' (the word begins right\n"
    "// there), then optionally a stress position of one or two digits; each item\n"
    "// is ended by one blank.\n"
    "//\n"
    "// Written by tools/stressdata from Debian's Spanish word list, every\n"
    "// inflected form of Debian's Spanish hunspell dictionary and the everyday\n"
    "// words of testdata/spanish/; do not edit by hand. The lists of 16 nodes\n"
    "// are fixed and carried over as they are; the others are chosen to predict\n"
    "// the stressed vowel of those words, as written and typed without accents.\n"
    "#include \"stress.h\"\n"
    "\n"
    "namespace {\n"
    "\n"
    "// The writer lays the rows out like text.\n"
    "// clang-format off\n"
    "const SpanishStressList kStressLists[SPANISH_STRESS_NODES] = {\n";

constexpr const char* kFooter =
    "};\n"
    "// clang-format on\n"
    "\n"
    "}  // namespace\n"
    "\n"
    "const SpanishStressList* SpanishStressLists() { return kStressLists; }\n";

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A C string literal of Latin-1 text; a hex escape followed by a hex digit
// ends its literal, so that the digit is not read into the escape.
std::string literal(const std::string& text) {
    std::string out = "\"";
    bool afterEscape = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (afterEscape && isHexDigit(c)) out += "\" \"";
        afterEscape = byte >= 0x80;
        if (afterEscape) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Rows flow like text in lines of at most kWidth columns; a list is cut
// after a blank into literals that C++ joins again.
constexpr size_t kWidth = 120;
constexpr std::string_view kIndent = "    ";

class RowWriter {
public:
    explicit RowWriter(std::ostream& out) : out_(out) {}

    void row(const NodeList& node) {
        put("{" + literal(node.key) + ",");
        if (!node.hasList) {
            put("nullptr},");
            return;
        }
        std::string piece;
        for (size_t start = 0; start < node.list.size();) {
            const size_t end = node.list.find(' ', start) + 1;
            const std::string item = node.list.substr(start, end - start);
            // Room is kept for the row's end after the last piece.
            if (!piece.empty() && !fits(literal(piece + item) + "},")) {
                put(literal(piece));
                finish();
                piece.clear();
            }
            piece += item;
            start = end;
        }
        put(literal(piece) + "},");
    }

    void finish() {
        if (line_.size() > kIndent.size()) out_ << line_ << "\n";
        line_ = kIndent;
    }

private:
    bool fits(const std::string& text) const { return line_.size() + 1 + text.size() <= kWidth; }

    void put(const std::string& text) {
        if (!fits(text)) finish();
        if (line_.size() > kIndent.size()) line_ += ' ';
        line_ += text;
    }

    std::ostream& out_;
    std::string line_{kIndent};
};

}  // namespace

bool writeListsFile(const std::string& path, const std::vector<NodeList>& lists) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << kHeader;
    RowWriter rows(file);
    for (const NodeList& node : lists) rows.row(node);
    rows.finish();
    file << kFooter;
    file.close();
    if (!file) {
        std::fprintf(stderr, "stressdata: cannot write \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace stressdata
