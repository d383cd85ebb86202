#include "lists_file.h"
#include <cstdio>
#include <fstream>
#include <iterator>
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

// Reads the rows of the array that kHeader opens: each row a key literal and
// either literals that C++ joins into the list, or nullptr.
class RowReader {
public:
    explicit RowReader(std::string_view text) : text_(text) {}

    bool rows(std::vector<NodeList>& lists) {
        constexpr std::string_view kArrayOpen = "] = {\n";
        const size_t open = text_.find(kArrayOpen);
        if (open == std::string_view::npos) return false;
        at_ = open + kArrayOpen.size();
        while (accept('{')) {
            NodeList node;
            node.hasList = true;
            if (!literals(node.key) || !accept(',')) return false;
            if (accept(kNull)) {
                node.hasList = false;
            } else if (!literals(node.list)) {
                return false;
            }
            if (!accept('}') || !accept(',')) return false;
            lists.push_back(std::move(node));
        }
        return accept('}');
    }

private:
    static constexpr std::string_view kNull = "nullptr";

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n')) ++at_;
    }

    bool accept(std::string_view token) {
        skipBlanks();
        if (!text_.substr(at_).starts_with(token)) return false;
        at_ += token.size();
        return true;
    }
    bool accept(char c) { return accept(std::string_view(&c, 1)); }

    // One or more string literals, joined; the writer escapes only bytes
    // above 0x7F, as \xHH.
    bool literals(std::string& out) {
        bool any = false;
        while (accept('"')) {
            any = true;
            for (; at_ < text_.size() && text_[at_] != '"'; ++at_) {
                if (text_[at_] != '\\') {
                    out += text_[at_];
                } else if (!escape(out)) {
                    return false;
                }
            }
            if (at_++ == text_.size()) return false;
        }
        return any;
    }

    bool escape(std::string& out) {
        const std::string_view hex = text_.substr(at_ + 1, 3);
        if (hex.size() < 3 || hex[0] != 'x' || !isHexDigit(hex[1]) || !isHexDigit(hex[2])) return false;
        out += static_cast<char>(std::stoi(std::string(hex.substr(1)), nullptr, 16));
        at_ += 3;
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

bool readListsFile(const std::string& path, std::vector<NodeList>& lists) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "stressdata: cannot read the lists \"%s\"\n", path.c_str());
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    lists.clear();
    if (!RowReader(text).rows(lists)) {
        std::fprintf(stderr, "stressdata: \"%s\" is not a lists file written by stressdata\n", path.c_str());
        return false;
    }
    return true;
}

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
