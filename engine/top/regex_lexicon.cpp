// Loading and saving the regular-expression entries of a lexicon file.
#include "top/regex_lexicon.h"
#include <memory>
#include <new>
#include <string>
#include "core/text/lexicon_file.h"
#include "core/text/lexicon_line.h"

namespace {

constexpr const char* kExactMark = "\\x";
// Must stay the length of kExactMark, because compile() skips this many characters to reach the
// pattern proper.
constexpr size_t kExactMarkLength = 2;

// Builds one lexicon from one file. load() owns the new lexicon while readEntries() goes through
// the lines, and compile() turns each pattern into an expression. The first failure ends the load:
// its message goes to the log and the entries gathered so far are dropped. The path and the
// setting are borrowed, so both must outlive the loader.
class Loader {
public:
    Loader(const char* path, const top::RegexLexiconSetting& setting) : path_(path), setting_(setting) {}

    // Writes *result on success alone; on any other way out the unique_ptr frees the half-filled
    // lexicon.
    SNVResult load(TopRegexLexiconType** result) {
        std::unique_ptr<TopRegexLexiconType> lexicon;
        try {
            lexicon = std::make_unique<TopRegexLexiconType>();
            lexicon->path = path_;
            lexicon->log = setting_.log;
            // A nonzero result is an error that readEntries() has already reported, so it is
            // passed on without a second message.
            if (SNVResult r = readEntries(*lexicon)) return r;
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        }
        *result = lexicon.release();
        return SNV_OK;
    }

private:
    SNVResult readEntries(TopRegexLexiconType& lexicon) {
        snv::LexiconFile lines(path_, setting_.url, setting_.log, snv::LexiconFile::Opening::kEveryReason,
                               setting_.namedByText);
        if (!lines.isOpen()) {
            SNVReport(SNV_LOG_ERROR, setting_.log,
                      "Error opening lexicon file \"%s\". Check INI file or registry settings\n", path_);
            return TOP_ERR_LEXICON_FILE;
        }
        if (lines.refuseScrambled(setting_.log)) return TOP_ERR_LEXICON_FILE;
        std::string pattern, replacement, message;
        while (lines.next()) {
            // Tested before parsing, since the part of an overlong line that was kept could parse
            // as a different, shorter entry.
            if (lines.cut()) return parseError(lines.number(), "The line is too long.");
            if (!SNVParseLexiconLine(lines.line(), &pattern, &replacement, &message, true, setting_.graphemes))
                return parseError(lines.number(), message.c_str());
            if (pattern.empty()) continue;  // a comment, or an entry for the pronunciation lexicon
            TopRegExpPtr expression = compile(pattern);
            if (!expression) {
                SNVReport(SNV_LOG_ERROR, setting_.log,
                          "Error in compiling regular expression in lexicon file %s at line %d\n", path_,
                          lines.number());
                return TOP_ERR_LEXICON_SYNTAX;
            }
            // The expression is known to be non-null here, so false can mean nothing but lack of
            // memory.
            if (!RegExpSetReplacement(expression.get(), replacement.c_str())) return outOfMemory();
            lexicon.entries.push_back(std::move(expression));
        }
        return SNV_OK;
    }

    // A pattern marked "\x" is compiled as written, any other with its
    // letters folded.
    TopRegExpPtr compile(const std::string& pattern) const {
        // For example "\xTom" is compiled as "Tom" with folding off, while plain "Tom" is compiled
        // with folding on. A pattern shorter than the mark simply compares unequal.
        const bool exact = pattern.compare(0, kExactMarkLength, kExactMark) == 0;
        const char* text = pattern.c_str() + (exact ? kExactMarkLength : 0);
        // The expression keeps the grapheme pointer, so the table must outlive the lexicon and not
        // just the load.
        return TopRegExpPtr(RegExpCompile(TOP_REGEXP_SIZE_LIMIT, !exact, text, setting_.graphemes));
    }

    SNVResult parseError(int32_t number, const char* reason) const {
        SNVReport(SNV_LOG_ERROR, setting_.log, "Errore parsing regular expression in file %s at line %d. %s\n", path_,
                  number, reason);
        return TOP_ERR_LEXICON_SYNTAX;
    }

    SNVResult outOfMemory() const {
        SNVReport(SNV_LOG_ERROR, setting_.log, "Out of memory (regular expressions allocation)\n");
        return SNV_ERR_NO_MEMORY;
    }

    const char* path_;
    const top::RegexLexiconSetting& setting_;
};

// The pattern as a left side: the control characters that the line parser
// turns back are written as their escapes, everything else as it stands.
std::string patternSide(const TopRegExp& expression) {
    // compile() stripped the mark before the expression stored its pattern, so it is put back
    // here; without it a reload would fold the letters.
    std::string side = expression.folded ? "" : kExactMark;
    for (char c : expression.pattern) {
        switch (c) {
            case '\t': side += "\\t"; break;
            case '\n': side += "\\n"; break;
            case '\r': side += "\\r"; break;
            default: side += c;
        }
    }
    return side;
}

}  // namespace

SNVResult TopOpenRegexLexicon(TopRegexLexiconType** lexicon, const char* path,
                              const top::RegexLexiconSetting& setting) {
    if (!lexicon) return SNV_ERR_ARGUMENT;
    *lexicon = nullptr;
    // The caller's pointer is already null at this point, as on every later failure.
    if (!path) return TOP_ERR_LEXICON_FILE;
    return Loader(path, setting).load(lexicon);
}

void TopFreeRegexLexicon(TopRegexLexiconType* lexicon) { delete lexicon; }

// A folded entry "colou?r" with replacement "color" is written as "\rcolou?r" = "color", and an
// exact one has "\r\x" before its pattern. Writing stops at the first failed fprintf, so a count
// below the number of entries tells the caller of an error. Output still buffered by stdio can
// fail later, when the file is flushed or closed.
int32_t TopSaveRegexLexicon(const TopRegexLexiconType* lexicon, FILE* file) {
    if (!lexicon || !file) return 0;
    int32_t written = 0;
    for (const TopRegExpPtr& entry : lexicon->entries) {
        // The right side is read back exactly as it stands between its quotes.
        if (std::fprintf(file, "\"\\r%s\" = \"%s\"\n", patternSide(*entry).c_str(), entry->replacement.c_str()) < 0)
            break;
        ++written;
    }
    return written;
}
