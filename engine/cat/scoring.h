// The terms that score one candidate demiphone against the phrase: its
// context (how alike the phonemes and prosodic labels around it are), the
// continuation multiplier and the join with the previous choice.
#pragma once

#include <cstdint>
#include "cat/similarity.h"
#include "core/stage/stage_records.h"
#include "core/stage/unit_database.h"

namespace cat {

// The entry for a target label and a unit label (FonProsodicLabel, 15 none).
uint8_t labelAffinity(uint8_t target, uint8_t unit);
// Entries of 10 or more.
bool compatibleLabels(uint8_t target, uint8_t unit);

// The phrase being selected for, as scoring reads it. Positions before the
// phrase read as a pause without a label; positions from the end record on
// read as the end record.
struct SelectionTarget {
    const FonPhonemeType* phonemes;  // ended by code 0
    uint32_t count;                  // phonemes before the end record
    char modality;
    const TabellaFonemi* table;
    const CatSimilarityMatrix* similarity;

    uint8_t code(int64_t i) const;
    uint8_t label(int64_t i) const;
    uint8_t weight(uint8_t code) const;  // the row's class byte
    FonFeatureMask features(uint8_t code) const;
    uint8_t similar(uint8_t targetCode, uint8_t unitCode) const { return similarity->at(targetCode, unitCode); }
};

// One occurrence in a database, scored for target position t.
struct Candidate {
    const dbunita* db;
    uint32_t unit;
    uint16_t position;  // of the phoneme in its unit
    uint32_t t;         // target demiphone: 2 per phoneme, odd for a right half

    bool right() const { return t & 1; }
    uint32_t p() const { return t / 2; }
    const CatUnitRecord& record() const { return db->units[unit]; }
    const CatUnitPhoneme& phoneme(uint32_t k) const { return db->phonemes[record().firstPhoneme + k]; }
    uint32_t demiphone() const { return 2 * (record().firstPhoneme + position) + (right() ? 1 : 0); }
};

// The choice before: the last demiphone of the previous item.
struct PreviousChoice {
    bool valid = false;
    const dbunita* db = nullptr;
    uint32_t unit = 0;
    uint32_t lastDemiphone = 0;
    uint32_t end = 0;  // where that demiphone ends, 1/100 ms
};

constexpr int64_t CAT_WHOLE_PHRASE_SCORE = 5000000;
constexpr int64_t CAT_NEAR_PHRASE_SCORE = 2500000;

struct ContextScore {
    int64_t score;
    int64_t labelPart;  // the label term as the unit class weighs it
};

ContextScore contextScore(const SelectionTarget& target, const Candidate& c);
// 5 or 10, up to 17. length: the item's demiphones.
int64_t continuationMultiplier(const SelectionTarget& target, const Candidate& c, uint32_t length,
                               bool continuesPrevious);
// 0 to 700.
int64_t joinScore(const SelectionTarget& target, const Candidate& c, const PreviousChoice& previous);

bool interchangeable(const SelectionTarget& target, uint8_t a, uint8_t b);
bool voicedOrVowel(FonFeatureMask f);
inline bool isPauseCode(uint8_t code) { return code == FON_CODE_PAUSE || code == FON_CODE_FINAL_PAUSE; }
inline bool isEmpty(const CatDemiphone& d) { return d.start == 0 && d.durationPitch == 0; }

}  // namespace cat
