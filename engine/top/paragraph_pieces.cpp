#include "top/paragraph_pieces.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "snv/portable.h"

namespace top {
namespace {

constexpr int32_t kRegexSets = 3;  // sets 0 to 2 belong to the passes

// A control tag (a backslash, up to white space) runs in the last word of
// text: it would run on into what follows.
bool tagRunsOut(std::string_view text) {
    for (size_t p = text.size(); p > 0 && !isWhite(static_cast<unsigned char>(text[p - 1])); --p) {
        if (text[p - 1] == '\\') return true;
    }
    return false;
}

}  // namespace

void ParagraphPieces::clear() {
    source_.clear();
    rewritten_.clear();
    passes_.clear();
    planned_.clear();
    recorded_.clear();
    consumed_ = final_ = published_ = 0;
    active_ = false;
}

bool ParagraphPieces::follow(const std::vector<RegexPassPlan>& plan) {
    planned_.clear();
    passes_.assign(plan.size(), TopRegexPass{});
    recorded_.assign(plan.size(), false);
    breaks_.set();
    for (size_t p = 0; p < plan.size(); ++p) {
        planned_.push_back({plan[p].lexicon, plan[p].lexicon->entries.size(), plan[p].set});
        if (!TopStartRegexPass(passes_[p], plan[p].lexicon)) return false;
        TopNarrowPieceBreaks(*plan[p].lexicon, breaks_);
        // The last pass of a set is the one whose replacements it keeps.
        for (size_t q = 0; q < p; ++q) {
            if (plan[q].set == plan[p].set) recorded_[q] = false;
        }
        recorded_[p] = true;
    }
    return true;
}

bool ParagraphPieces::samePlan(const std::vector<RegexPassPlan>& plan) const {
    if (plan.size() != planned_.size()) return false;
    for (size_t p = 0; p < plan.size(); ++p) {
        const PlannedPass& was = planned_[p];
        if (plan[p].lexicon != was.lexicon || plan[p].set != was.set || plan[p].lexicon->entries.size() != was.entries)
            return false;
    }
    return true;
}

bool ParagraphPieces::start(std::string text, const std::vector<RegexPassPlan>& plan, const TopPauseSettings* pauses,
                            size_t pieceChars, TopCommonInstanceType& common) {
    clear();
    for (int32_t set = 0; set < kRegexSets; ++set) {
        for (TopReplacement& record : common.replacements[set]) record = {-1, 0};
    }
    try {
        source_ = std::move(text);
        rewritten_.reserve(source_.size());
        if (!follow(plan)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    marked_ = pauses != nullptr;
    marker_ = PauseMarker(pauses ? *pauses : TopPauseSettings{});
    pieceChars_ = std::max<size_t>(pieceChars, 1);
    recording_ = true;
    active_ = true;
    return true;
}

size_t ParagraphPieces::cutAt(size_t from) const {
    // Without an expression nothing can cross a cut, and there is nothing to
    // gain from one either.
    if (passes_.empty()) return source_.size();
    for (size_t p = std::max(from, consumed_ + 1); p < source_.size(); ++p) {
        if (breaks_.test(static_cast<unsigned char>(source_[p])) &&
            !tagRunsOut(std::string_view(source_).substr(consumed_, p - consumed_)))
            return p;
    }
    return source_.size();
}

// Every pass over the window in turn. A window whose rewritten text leaves a
// control tag running into the next character (a replacement ending in a
// tag) would read differently whole: it runs on to the next place instead.
bool ParagraphPieces::rewriteWindow(SNVLogContext* log) {
    try {
        for (size_t cut = cutAt(consumed_ + pieceChars_);; cut = cutAt(cut + 1)) {
            const char next = cut < source_.size() ? source_[cut] : 0;
            const std::vector<TopRegexPass> before = passes_;
            std::string text = source_.substr(consumed_, cut - consumed_);
            bool ranOut = false;
            for (TopRegexPass& pass : passes_) {
                if (next && tagRunsOut(text)) {
                    ranOut = true;
                    break;
                }
                std::string out;
                if (!TopRewritePiece(pass, text, next, log, out)) return false;
                text = std::move(out);
            }
            if (ranOut) {
                passes_ = before;
                continue;
            }
            rewritten_ += text;
            consumed_ = cut;
            return true;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ParagraphPieces::publish(TopCommonInstanceType& common) {
    const bool whole = consumed_ == source_.size() && final_ == rewritten_.size();
    size_t end = whole ? final_ : published_;
    if (!whole) {
        // LES reads a word only with the white space that ends it.
        for (size_t p = final_; p > published_; --p) {
            if (isWhite(static_cast<unsigned char>(rewritten_[p - 1]))) {
                end = p;
                break;
            }
        }
    }
    if (end != published_ || !common.paragraph) {
        auto* grown = static_cast<char*>(SNVRealloc(common.paragraph, end + 1));
        if (!grown) return false;
        std::memcpy(grown + published_, rewritten_.data() + published_, end - published_);
        grown[end] = 0;
        common.paragraph = grown;
        published_ = end;
    }
    if (recording_) {
        for (size_t p = 0; p < passes_.size(); ++p) {
            if (recorded_[p])
                std::copy(std::begin(passes_[p].records), std::end(passes_[p].records),
                          common.replacements[planned_[p].set]);
        }
    }
    common.partial = !whole;
    active_ = !whole;
    return true;
}

bool ParagraphPieces::handOn(TopCommonInstanceType& common, const std::vector<RegexPassPlan>& plan,
                             SNVLogContext* log) {
    if (!active_) return true;
    if (!samePlan(plan)) {
        // The rest is rewritten with the lexicons now in force; the map keeps
        // what the part before recorded.
        try {
            if (!follow(plan)) return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
        recording_ = false;
    }
    const size_t wanted = published_ + pieceChars_;
    do {
        if (consumed_ < source_.size() && !rewriteWindow(log)) return false;
        const bool whole = consumed_ == source_.size();
        final_ = marked_ ? marker_.mark(rewritten_.data(), rewritten_.size(), whole) : rewritten_.size();
        if (!publish(common)) return false;
    } while (active_ && published_ < wanted);
    return true;
}

}  // namespace top
