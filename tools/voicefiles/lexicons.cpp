// The Spanish voices' lexicons: the sources are kept in UTF-8 so that they
// read well; the engine reads its 8-bit text, into which they are turned
// here, line by line. The engine's own text decoder keeps the low byte of a
// character that has no place in its text; a lexicon must hold exactly what
// it says, so such a character is refused here and named with its line.
#include <cstdio>
#include <string>
#include "lexicon_sources.h"
#include "voicefiles.h"

namespace voicefiles {

namespace {

constexpr char kEuroUtf8[] = "\xE2\x82\xAC";
constexpr char kEuro = '\x80';

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The line in engine text: Latin-1 from the space on (no control characters
// of the upper half) and the euro sign at 0x80. False when some character
// has no place there.
bool engineLine(const std::string& utf8, std::string& line) {
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            line += utf8[i++];
        } else if (utf8.compare(i, sizeof kEuroUtf8 - 1, kEuroUtf8) == 0) {
            line += kEuro;
            i += sizeof kEuroUtf8 - 1;
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size() && isContinuation(utf8[i + 1])) {
            const auto byte = static_cast<unsigned char>((lead & 0x1F) << 6 | (utf8[i + 1] & 0x3F));
            if (byte < 0xA0) return false;
            line += static_cast<char>(byte);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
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
