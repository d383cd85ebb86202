// A paragraph handed to LES a piece at a time, so that the first sentence
// moves on before the regular-expression lexicons have run over the whole
// paragraph. The lexicons rewrite the paragraph in windows cut before a
// character that none of their expressions can take into a match (so that
// every window comes out as it would inside the whole), the pause marks
// follow as far as the rewritten text allows, and LES is given the final
// text up to its last white space, with the paragraph marked partial until
// all of it is there.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "snv/log.h"
#include "top/regex_lexicon.h"
#include "top/text_layout.h"

namespace top {

// One pass of the paragraph through a lexicon, in the order the passes run,
// and the set of the replacement map it records in.
struct RegexPassPlan {
    TopRegexLexiconType* lexicon;
    int32_t set;
};

// Characters of a paragraph rewritten at a time (at least: a window runs on
// to the next character where it may end) and handed on at a time.
constexpr size_t TOP_PIECE_CHARS = 256;

class ParagraphPieces {
public:
    // A new paragraph, as cut from the block with its cases remapped: the
    // passes it goes through (lexicons with entries only, in order) and its
    // pause settings (null for markup, which gets no pause marks). Clears
    // sets 0 to 2 of common's replacement map. False when memory runs out.
    bool start(std::string text, const std::vector<RegexPassPlan>& plan, const TopPauseSettings* pauses,
               size_t pieceChars, TopCommonInstanceType& common);
    // Rewrites the paragraph's next windows, at least pieceChars more of it,
    // and hands on in common what has become final: the paragraph up to its
    // last white space (all of it at the end), the replacement map, and
    // whether more is to come. plan is the passes in force now: when it
    // differs from the paragraph's (a lexicon changed meanwhile) the rest is
    // rewritten with it, and its replacements are no longer recorded. False
    // when memory runs out.
    bool handOn(TopCommonInstanceType& common, const std::vector<RegexPassPlan>& plan, SNVLogContext* log);
    // Part of the paragraph is still to be handed on.
    bool active() const { return active_; }
    void clear();

private:
    // A pass as planned, to tell a changed plan.
    struct PlannedPass {
        const TopRegexLexiconType* lexicon;
        size_t entries;
        int32_t set;
    };
    bool follow(const std::vector<RegexPassPlan>& plan);
    bool samePlan(const std::vector<RegexPassPlan>& plan) const;
    // The first place from `from` on where a window may end.
    size_t cutAt(size_t from) const;
    bool rewriteWindow(SNVLogContext* log);
    bool publish(TopCommonInstanceType& common);

    std::string source_;     // the paragraph as cut
    size_t consumed_ = 0;    // of the source, rewritten by every pass
    std::string rewritten_;  // what the last pass made of it, pause marks put in as far as final_
    size_t final_ = 0;       // characters of rewritten_ that no later window changes
    size_t published_ = 0;   // characters handed on
    std::vector<PlannedPass> planned_;
    std::vector<TopRegexPass> passes_;
    std::vector<bool> recorded_;  // per pass: its records are its set's
    bool recording_ = true;       // the replacements are recorded (no lexicon changed meanwhile)
    std::bitset<256> breaks_;     // where the windows may end
    bool marked_ = false;         // the paragraph gets pause marks
    PauseMarker marker_{TopPauseSettings{}};
    size_t pieceChars_ = TOP_PIECE_CHARS;
    bool active_ = false;
};

}  // namespace top
