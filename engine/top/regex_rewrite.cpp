// Rewriting a paragraph with the expressions of a regular-expression
// lexicon, recording where each replacement starts and how far it moves
// the text after it.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>
#include "core/text/control_tags.h"
#include "snv/portable.h"
#include "top/regex_lexicon.h"

namespace {

// The last record of a set closes it (position -1, the whole shift), and the
// 99th replacement never comes: the paragraph's rest is left as it is.
constexpr int kMostReplacements = TOP_REPLACEMENTS_PER_SET - 2;

bool isWhite(char c) { return c == ' ' || (c >= 8 && c <= 13); }

size_t wordEnd(const std::string& text, size_t from) {
    while (from < text.size() && !isWhite(text[from])) ++from;
    return from;
}

// A tag taken out of the text the expressions see, and where it stood in it.
struct SetAside {
    size_t at;         // position in the working text
    std::string text;  // as it stood, with the white space taken out after it
    size_t tagLength;  // of the tag alone
};

// The next match of one expression in the working text.
struct Match {
    int32_t start = -1;  // -1: none
    size_t length = 0;
    size_t end() const { return static_cast<size_t>(start) + length; }
};

class Rewrite {
public:
    // The piece with its next character after it: the expressions see that
    // character (no match takes it in), but nothing is copied from it.
    Rewrite(std::string_view piece, char next, TopRegexPass& pass, SNVLogContext* log)
        : lexicon_(*pass.lexicon), pass_(pass), log_(log) {
        std::string input(piece);
        if (next) input += next;
        setTagsAside(input);
        pieceEnd_ = next ? working_.size() - 1 : working_.size();
    }

    std::string run() {
        matches_.resize(lexicon_.entries.size());
        for (size_t e = 0; e < matches_.size(); ++e) matches_[e] = pass_.spent[e] ? Match{} : find(e, 0);
        size_t copied = 0;  // of the working text
        for (size_t chosen = earliest(); chosen != kNone; chosen = earliest()) {
            const Match match = matches_[chosen];
            const char* replacement = RegExpSubstitute(lexicon_.entries[chosen].get());
            if (!replacement) {  // too long: the match stays as it is
                matches_[chosen] = find(chosen, match.length ? match.end() : match.end() + 1);
                continue;
            }
            if (pass_.replacements == kMostReplacements) {
                SNVReport(SNV_LOG_RESERVED, log_, "Too many regular expressions in a single paragraph\n");
                pass_.stopped = true;
                break;
            }
            replace(copied, match, replacement, pass_.replacements++);
            copied = match.end();
            for (size_t e = 0; e < matches_.size(); ++e) {
                if (matches_[e].start < 0) continue;
                if (e == chosen && match.length == 0) matches_[e] = find(e, copied + 1);
                else if (static_cast<size_t>(matches_[e].start) < copied) matches_[e] = find(e, copied);
            }
        }
        copyStretch(copied, pieceEnd_);
        return out_;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The working text: the paragraph without the tags the expressions must
    // not see. A tag that stands alone as a word goes with the white space
    // after it, so that the words around it meet as they would without it.
    void setTagsAside(const std::string& paragraph) {
        const size_t length = paragraph.size();
        for (size_t i = 0; i < length;) {
            if (paragraph[i] != '\\') {
                working_ += paragraph[i++];
                continue;
            }
            size_t end = i;
            while (end < length && !isWhite(paragraph[end])) ++end;
            if (!SNVIsUnknownControlTag(paragraph.c_str() + i)) {
                working_.append(paragraph, i, end - i);
                i = end;
                continue;
            }
            const size_t tagLength = end - i;
            if ((i == 0 || isWhite(paragraph[i - 1])) && end < length) ++end;
            aside_.push_back({working_.size(), paragraph.substr(i, end - i), tagLength});
            i = end;
        }
    }

    // The first match of the expression at or after from that does not start
    // inside a tag left in the text.
    Match find(size_t e, size_t from) {
        TopRegExp* expression = lexicon_.entries[e].get();
        while (from <= working_.size()) {
            const int32_t offset = RegExpExec(expression, working_.c_str() + from);
            if (offset < 0) {
                // Given up, it finds nothing in the rest of the paragraph either.
                if (expression->abandoned) pass_.spent[e] = 1;
                break;
            }
            const size_t start = from + static_cast<size_t>(offset);
            if (insideTag(start)) {
                from = wordEnd(working_, start);
                continue;
            }
            return {static_cast<int32_t>(start),
                    static_cast<size_t>(expression->groupEnd[0] - expression->groupStart[0])};
        }
        return {};
    }

    bool insideTag(size_t position) const {
        if (position >= working_.size() || isWhite(working_[position])) return false;
        size_t start = position;
        while (start > 0 && !isWhite(working_[start - 1])) --start;
        return working_[start] == '\\';
    }

    // The expression whose match starts first; the longest among equal
    // starts, then the earlier entry.
    size_t earliest() const {
        size_t best = kNone;
        for (size_t e = 0; e < matches_.size(); ++e) {
            const Match& m = matches_[e];
            if (m.start < 0) continue;
            if (best == kNone || m.start < matches_[best].start ||
                (m.start == matches_[best].start && m.length > matches_[best].length))
                best = e;
        }
        return best;
    }

    // Copies the working text from..to with the tags set aside there put
    // back, a tag at to included: before a match it precedes the match's
    // first character, and at the piece's end its next character.
    void copyStretch(size_t from, size_t to) {
        for (size_t at = from; at <= to; ++at) {
            for (; nextAside_ < aside_.size() && aside_[nextAside_].at == at; ++nextAside_)
                out_ += aside_[nextAside_].text;
            if (at < to) out_ += working_[at];
        }
    }

    void replace(size_t copied, const Match& match, const char* replacement, int index) {
        copyStretch(copied, static_cast<size_t>(match.start));
        size_t white = out_.size();
        while (white > 0 && isWhite(out_[white - 1])) --white;
        const std::string movedWhite = out_.substr(white);
        out_.resize(white);
        TopReplacement* records = pass_.records;
        records[index].position = pass_.written + static_cast<int32_t>(out_.size());

        // Tags inside the match stand before its replacement.
        size_t inputLength = match.length;
        std::string tags;
        for (; nextAside_ < aside_.size() && aside_[nextAside_].at < match.end(); ++nextAside_) {
            const SetAside& tag = aside_[nextAside_];
            if (!tags.empty()) tags += ' ';
            tags.append(tag.text, 0, tag.tagLength);
            inputLength += tag.text.size();
        }
        // A tag runs to the next white space: one must part it from the replacement.
        if (!tags.empty() && movedWhite.empty()) tags += ' ';
        out_ += tags;
        out_ += movedWhite;
        out_ += replacement;
        const size_t outputLength = tags.size() + std::strlen(replacement);
        records[index + 1].shift =
            records[index].shift + static_cast<int32_t>(outputLength) - static_cast<int32_t>(inputLength);
    }

    TopRegexLexiconType& lexicon_;
    TopRegexPass& pass_;
    SNVLogContext* log_;
    std::string working_;
    size_t pieceEnd_ = 0;  // in the working text: where the next piece's character stands
    std::vector<SetAside> aside_;
    size_t nextAside_ = 0;
    std::vector<Match> matches_;
    std::string out_;
};

char* copyOut(const std::string& text) {
    auto* copy = static_cast<char*>(SNVMalloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Characters that the expressions' tests read as part of a word or a letter
// run, by their grapheme table.
constexpr uint32_t kWordFlags = SNV_GRAPHEME_ASCII_ALNUM | SNV_GRAPHEME_LETTER;

}  // namespace

bool TopStartRegexPass(TopRegexPass& pass, TopRegexLexiconType* lexicon) {
    pass.lexicon = lexicon;
    for (TopReplacement& record : pass.records) record = {-1, 0};
    pass.replacements = pass.written = 0;
    pass.stopped = false;
    try {
        pass.spent.assign(lexicon ? lexicon->entries.size() : 0, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TopRewritePiece(TopRegexPass& pass, std::string_view piece, char next, SNVLogContext* log, std::string& out) {
    try {
        if (!pass.lexicon || pass.lexicon->entries.empty() || pass.stopped) {
            out += piece;
        } else {
            const std::string rewritten = Rewrite(piece, next, pass, log).run();
            out += rewritten;
            pass.written += static_cast<int32_t>(rewritten.size());
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TopNarrowPieceBreaks(const TopRegexLexiconType& lexicon, std::bitset<256>& breaks) {
    for (const char c : {'\0', ' ', '\\', '\'', '`', '_'}) breaks.reset(static_cast<uint8_t>(c));
    for (int c = 8; c <= 13; ++c) breaks.reset(c);
    for (const TopRegExpPtr& expression : lexicon.entries) {
        if (expression->matchesEmpty) breaks.reset();
        breaks &= ~expression->consumable;
        if (!expression->graphemes) continue;
        for (int c = 0; c < 256; ++c) {
            if (expression->graphemes[c].flags & kWordFlags) breaks.reset(c);
        }
    }
}

char* TopApplyRegexLexicon(TopCommonInstanceType* common, int32_t set, const char* paragraph,
                           TopRegexLexiconType* lexicon) {
    if (!common || set < 0 || set >= TOP_REPLACEMENT_SETS) return nullptr;
    TopReplacement* records = common->replacements[set];
    for (int r = 0; r < TOP_REPLACEMENTS_PER_SET; ++r) records[r] = {-1, 0};
    if (!paragraph) paragraph = "";
    if (!lexicon || lexicon->entries.empty()) return copyOut(paragraph);
    TopRegexPass pass;
    std::string out;
    if (!TopStartRegexPass(pass, lexicon) || !TopRewritePiece(pass, paragraph, 0, common->log, out)) return nullptr;
    std::copy(std::begin(pass.records), std::end(pass.records), records);
    return copyOut(out);
}
