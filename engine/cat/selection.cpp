/*
 * Chooses the unit demiphone for one target position by walking the phoneme's occurrences and
 * keeping the highest total in a single Best. consider computes the context score first and uses
 * upper bounds on the other terms to drop candidates early. Once a winner stands, its length may
 * still change, to cover a whole phrase or to take in one more right half.
 */
#include "cat/selection.h"

namespace cat {

namespace {

// The bounds of a candidate's score before its continuation and join are
// known: the largest multiplier and the largest join score.
constexpr int64_t kLargestMultiplier = 17;
// Both limits mirror scoring.cpp. If a term grows there and these do not, consider drops
// candidates that could still win.
constexpr int64_t kLargestJoin = 700;
constexpr int64_t kPhraseUnitThreshold = 4999999;

// A right half takes the next phoneme's left half along when code, label and record allow it,
// which keeps the passage between the two phonemes in one piece. A left half stands alone.
uint32_t itemLength(const SelectionTarget& target, const Candidate& c) {
    if (!c.right()) return 1;
    const uint32_t next = c.position + 1u;
    if (next >= c.record().phonemeCount) return 1;
    const CatUnitPhoneme& u = c.phoneme(next);
    const int64_t j = c.p() + 1;
    const bool same = u.code == target.code(j) && compatibleLabels(target.label(j), u.label);
    return same && !isEmpty(c.db->demiphones[c.demiphone() + 1]) ? 2 : 1;
}

// Starting at -1 lets a candidate with a total of 0 win, and leaves a negative score to mean that
// none was found.
struct Best {
    int64_t score = -1;
    Candidate candidate{};
    SelectedItem item{};
    ScoreParts parts{};
};

void consider(const SelectionTarget& target, const Candidate& c, uint8_t database, const PreviousChoice& previous,
              const SelectionRules& rules, Best* best) {
    const CatDemiphone& d = c.db->demiphones[c.demiphone()];
    if (isEmpty(d)) return;
    const uint32_t length = itemLength(target, c);
    const ContextScore context = contextScore(target, c);
    // Continuing exactly where the previous item ended is worth one point, enough to decide
    // between equal contexts.
    const bool continues = previous.valid && previous.db == c.db && previous.unit == c.unit && d.start == previous.end;
    const int64_t score = context.score + (continues ? 1 : 0);
    // With a score of 300 the total cannot pass (300 + 700) * 17 = 17000, so a best of that size
    // ends the work here. The second test repeats this with the real multiplier.
    if (best->score >= (score + kLargestJoin) * kLargestMultiplier) return;
    const int64_t f = rules.continuation ? continuationMultiplier(target, c, length, continues) : 10;
    if (best->score >= (score + kLargestJoin) * f) return;
    const int64_t join = rules.joinCost ? joinScore(target, c, previous) : 0;
    const int64_t total = f * (score + join);
    // On a tie the earlier candidate stays, so databases later in the list take precedence.
    if (total <= best->score) return;
    best->score = total;
    best->candidate = c;
    best->item = {c.unit, c.demiphone(), static_cast<uint16_t>(length), static_cast<uint16_t>(c.p()), database};
    best->parts = {total, score - context.labelPart, context.labelPart, join, f};
}

// Extends an item that ends on a left half by the right half, unless the
// phonemes after it make a join there the better place.
void extendToParity(const SelectionTarget& target, uint32_t t, Best* best) {
    SelectedItem& item = best->item;
    const Candidate& c = best->candidate;
    if (((t + item.length) & 1) == 0) return;
    const uint32_t n = c.record().phonemeCount;
    // b is the unit phoneme that holds the item's last demiphone. For t = 7, position 3 and length
    // 2, b and tp are both 4 and following is target phoneme 5.
    const uint32_t b = (2u * c.position + (c.right() ? 1u : 0u) + item.length - 1) / 2;
    const int64_t tp = (t + 1) / 2;
    const uint8_t following = target.code((t + item.length + 1) / 2);
    bool blocked = !voicedOrVowel(target.features(target.code(tp))) || b + 1 >= n;
    if (!blocked) {
        const uint8_t unitNext = c.phoneme(b + 1).code;
        // An identical next phoneme blocks the extension unless it is a pause; one that is merely
        // interchangeable does not.
        blocked = (unitNext == following && !isPauseCode(unitNext)) || !interchangeable(target, unitNext, following);
    }
    const bool extend = !blocked || (b + 2 == n && isPauseCode(target.code(tp + 1)));
    const uint32_t rightHalf = 2 * (c.record().firstPhoneme + b) + 1;
    if (extend && !isEmpty(c.db->demiphones[rightHalf])) ++item.length;
}

}  // namespace

bool selectDemiphone(const SelectionTarget& target, Databases databases, uint32_t t, const PreviousChoice& previous,
                     const SelectionRules& rules, SelectedItem* item, ScoreParts* parts) {
    Best best;
    const uint8_t code = target.code(t / 2);
    for (uint32_t d = databases.count; d-- > 0;) {
        const dbunita* db = databases.list[d];
        if (!db || !db->candidates || code >= db->codeCount) continue;
        const CatCandidateList& list = db->candidates[code];
        for (uint32_t e = 0; e < list.count; ++e) {
            const Candidate c{db, list.entries[e].unit, list.entries[e].position, t};
            consider(target, c, static_cast<uint8_t>(d), previous, rules, &best);
        }
        const uint32_t phonemes = best.score >= 0 ? best.candidate.record().phonemeCount : 0;
        // A phrase score is multiplied by at least 5, so even 2500000 passes the threshold. The
        // run leaves out two phonemes' worth of demiphones: 6 phonemes give 8. Databases earlier
        // in the list are then not searched.
        if (best.score > kPhraseUnitThreshold && phonemes > 2) {
            best.item.length = static_cast<uint16_t>(2 * phonemes - 4);
            break;
        }
    }
    if (best.score < 0) return false;
    if (rules.parityExtension) extendToParity(target, t, &best);
    *item = best.item;
    *parts = best.parts;
    return true;
}

}  // namespace cat
