// Choosing one demiphone of a phrase: a best-first walk over the candidate
// lists of every database, scored by context, continuation and join.
#pragma once

#include <cstdint>
#include "cat/scoring.h"

namespace cat {

// The selection switches a phoneme's tags turn on and off.
struct SelectionRules {
    bool joinCost = true;          // CC / Cc
    bool continuation = true;      // CX / Cx
    bool parityExtension = false;  // CE / Ce
};

// A chosen run of demiphones of one unit.
struct SelectedItem {
    uint32_t unit;
    uint32_t firstDemiphone;  // index into the database's demiphones
    uint16_t length;          // demiphones: 1 or 2, more for a whole-phrase unit
    uint16_t target;          // the target phoneme it starts at
    uint8_t database;
};

// The parts of the winning score, for the selection trace.
struct ScoreParts {
    int64_t score;
    int64_t similarity;
    int64_t label;
    int64_t join;
    int64_t multiplier;
};

struct Databases {
    const dbunita* const* list;
    uint32_t count;
};

// Chooses the demiphone for target position t (t / 2 is the phoneme, odd t
// its right half). False when no database holds a candidate.
bool selectDemiphone(const SelectionTarget& target, Databases databases, uint32_t t, const PreviousChoice& previous,
                     const SelectionRules& rules, SelectedItem* item, ScoreParts* parts);

}  // namespace cat
