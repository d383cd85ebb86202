// Rewriting a paragraph with the expressions of a regular-expression
// lexicon, recording where each replacement starts and how far it moves
// the text after it.
#include <cstring>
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
    Rewrite(const char* paragraph, TopRegexLexiconType& lexicon, TopReplacement* records, SNVLogContext* log)
        : lexicon_(lexicon), records_(records), log_(log) {
        setTagsAside(paragraph);
    }

    std::string run() {
        matches_.resize(lexicon_.entries.size());
        for (size_t e = 0; e < matches_.size(); ++e) matches_[e] = find(e, 0);
        size_t copied = 0;  // of the working text
        int count = 0;
        for (size_t chosen = earliest(); chosen != kNone; chosen = earliest()) {
            const Match match = matches_[chosen];
            const char* replacement = RegExpSubstitute(lexicon_.entries[chosen].get());
            if (!replacement) {  // too long: the match stays as it is
                matches_[chosen] = find(chosen, match.length ? match.end() : match.end() + 1);
                continue;
            }
            if (count == kMostReplacements) {
                SNVReport(SNV_LOG_RESERVED, log_, "Too many regular expressions in a single paragraph\n");
                break;
            }
            replace(copied, match, replacement, count++);
            copied = match.end();
            for (size_t e = 0; e < matches_.size(); ++e) {
                if (matches_[e].start < 0) continue;
                if (e == chosen && match.length == 0) matches_[e] = find(e, copied + 1);
                else if (static_cast<size_t>(matches_[e].start) < copied) matches_[e] = find(e, copied);
            }
        }
        copyStretch(copied, working_.size());
        return out_;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The working text: the paragraph without the tags the expressions must
    // not see. A tag that stands alone as a word goes with the white space
    // after it, so that the words around it meet as they would without it.
    void setTagsAside(const char* paragraph) {
        const size_t length = std::strlen(paragraph);
        for (size_t i = 0; i < length;) {
            if (paragraph[i] != '\\') {
                working_ += paragraph[i++];
                continue;
            }
            size_t end = i;
            while (end < length && !isWhite(paragraph[end])) ++end;
            if (!SNVIsUnknownControlTag(paragraph + i)) {
                working_.append(paragraph + i, end - i);
                i = end;
                continue;
            }
            const size_t tagLength = end - i;
            if ((i == 0 || isWhite(paragraph[i - 1])) && end < length) ++end;
            aside_.push_back({working_.size(), std::string(paragraph + i, end - i), tagLength});
            i = end;
        }
    }

    // The first match of the expression at or after from that does not start
    // inside a tag left in the text.
    Match find(size_t e, size_t from) {
        TopRegExp* expression = lexicon_.entries[e].get();
        while (from <= working_.size()) {
            const int32_t offset = RegExpExec(expression, working_.c_str() + from);
            if (offset < 0) break;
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
    // first character.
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
        records_[index].position = static_cast<int32_t>(out_.size());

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
        records_[index + 1].shift =
            records_[index].shift + static_cast<int32_t>(outputLength) - static_cast<int32_t>(inputLength);
    }

    TopRegexLexiconType& lexicon_;
    TopReplacement* records_;
    SNVLogContext* log_;
    std::string working_;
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

}  // namespace

char* TopApplyRegexLexicon(TopCommonInstanceType* common, int32_t set, const char* paragraph,
                           TopRegexLexiconType* lexicon) {
    if (!common || set < 0 || set >= TOP_REPLACEMENT_SETS) return nullptr;
    TopReplacement* records = common->replacements[set];
    for (int r = 0; r < TOP_REPLACEMENTS_PER_SET; ++r) records[r] = {-1, 0};
    if (!paragraph) paragraph = "";
    if (!lexicon || lexicon->entries.empty()) return copyOut(paragraph);
    try {
        return copyOut(Rewrite(paragraph, *lexicon, records, common->log).run());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
