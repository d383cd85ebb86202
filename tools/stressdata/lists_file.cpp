#include "lists_file.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <utility>

namespace stressdata {
namespace {

constexpr const char* kHeader =
    "// The continuation lists of the stress suffix tree, one row per node in the\n"
    "// tree's order, each with its node's key. Items follow the key in the word\n"
    "// written backwards: letters, then optionally '$' (the word begins right\n"
    "// there), then optionally a stress position of one or two digits; each item\n"
    "// is ended by one blank.\n"
    "//\n"
    "// Written by tools/stressdata from Debian's Spanish word list and the\n"
    "// everyday words of testdata/spanish/; do not edit by hand. The lists of 16\n"
    "// nodes are fixed and carried over as they are; the others are chosen to\n"
    "// predict the stressed vowel of the list's words, as written and typed\n"
    "// without accents.\n"
    "#include \"stress.h\"\n"
    "\n"
    "namespace {\n"
    "\n"
    "// Rows are packed by the writer, several to a line.\n"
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

// Rows laid out in lines of at most kWidth columns: short rows side by
// side, a long row alone with its list cut after blanks into literals of a
// line each.
constexpr size_t kWidth = 120;
constexpr const char* kIndent = "    ";
constexpr const char* kListIndent = "     ";

std::vector<std::string> listPieces(const std::string& list, size_t room) {
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t start = 0; start < list.size();) {
        const size_t end = list.find(' ', start) + 1;
        const std::string item = list.substr(start, end - start);
        if (!piece.empty() && literal(piece + item).size() > room) pieces.push_back(std::exchange(piece, ""));
        piece += item;
        start = end;
    }
    if (!piece.empty() || pieces.empty()) pieces.push_back(piece);
    return pieces;
}

void writeRows(std::ostream& out, const std::vector<NodeList>& lists) {
    std::string line = kIndent;
    auto flush = [&] {
        if (line.size() > std::strlen(kIndent)) out << line << "\n";
        line = kIndent;
    };
    for (const NodeList& node : lists) {
        const std::string head = "{" + literal(node.key) + ", ";
        const std::string row = head + (node.hasList ? literal(node.list) : "nullptr") + "},";
        if (line.size() + 1 + row.size() <= kWidth) {
            line += (line.size() > std::strlen(kIndent) ? " " : "") + row;
            continue;
        }
        flush();
        if (std::strlen(kIndent) + row.size() <= kWidth) {
            line += row;
            continue;
        }
        out << kIndent << "{" << literal(node.key) << ",\n";
        const std::vector<std::string> pieces = listPieces(node.list, kWidth - std::strlen(kListIndent) - 2);
        for (size_t i = 0; i < pieces.size(); ++i) {
            out << kListIndent << literal(pieces[i]) << (i + 1 < pieces.size() ? "\n" : "},\n");
        }
    }
    flush();
}

}  // namespace

bool writeListsFile(const std::string& path, const std::vector<NodeList>& lists) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << kHeader;
    writeRows(file, lists);
    file << kFooter;
    file.close();
    if (!file) {
        std::fprintf(stderr, "stressdata: cannot write \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace stressdata
