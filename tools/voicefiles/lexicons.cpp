// The Spanish voices' lexicons: the sources are kept in UTF-8 so that they
// read well; the engine reads its 8-bit text, into which they are turned
// here, line by line, so that a character that text cannot hold is named
// with its line instead of being lost.
#include <cstdio>
#include <string>
#include <vector>
#include "lexicon_sources.h"
#include "snv/textconv.h"
#include "voicefiles.h"

namespace voicefiles {

namespace {

size_t characterCount(const std::string& utf8) {
    size_t count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The line in engine text; false when some character has no place there.
bool engineLine(const std::string& utf8, std::string& line) {
    std::vector<char> buffer(utf8.size() + 1);
    char* out = buffer.data();
    if (SNVDecodeText(utf8.c_str(), &out, static_cast<uint32_t>(utf8.size()), "UTF-8")) return false;
    line = buffer.data();
    return line.size() == characterCount(utf8);
}

}  // namespace

bool engineText(const char* name, const std::string& utf8, std::string& text) {
    text.clear();
    size_t number = 1;
    for (size_t start = 0; start < utf8.size(); ++number) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line;
        if (!engineLine(utf8.substr(start, end - start), line)) {
            std::fprintf(stderr, "%s, line %zu: a character that the engine's text cannot hold\n", name, number);
            return false;
        }
        text += line;
        if (end < utf8.size()) text += '\n';
        start = end + 1;
    }
    return true;
}

std::string spanishLexiconLines() {
    std::string lines;
    for (size_t n = 0; n < kLexiconSourceCount; ++n)
        lines += "\"Lexicon[" + std::to_string(n) + "]\" = \"" + kLexiconSources[n].name + "\"\n";
    return lines;
}

bool writeSpanishLexicons(const std::filesystem::path& folder) {
    for (size_t n = 0; n < kLexiconSourceCount; ++n) {
        const LexiconSource& source = kLexiconSources[n];
        std::string text;
        if (!engineText(source.name, source.text, text) || !writeFile(folder / source.name, text)) return false;
    }
    return true;
}

}  // namespace voicefiles
