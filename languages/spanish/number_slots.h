// The slots of a number-reading record as the module's token readers call
// them. The readers never name the Spanish routines: every word comes through
// the record the sentence holds, so they speak whatever the record was filled
// with. A missing record or an empty slot gives no words (slot 7: no date).
#pragma once

#include <cstdint>
#include <cstring>
#include "snv/numbers.h"

namespace spanish {

class NumberSlots {
public:
    explicit NumberSlots(const LesNumberOpsType* ops) : ops_(ops) {}

    const LesNumberOpsType* record() const { return ops_; }

    // Slot 0.
    const char* word(int32_t code) const {
        const char* w = ops_ && ops_->numberWord ? ops_->numberWord(code) : nullptr;
        return w ? w : "";
    }
    void appendWord(char* out, int32_t code) const { std::strcat(out, word(code)); }
    void joinWord(char* out, int32_t code) const { SNVAppendWord(out, word(code)); }

    // Slot 1, written at the end of out.
    void appendTelephone(char* out, const char* digits, bool pairsOnly) const {
        if (ops_ && ops_->telephone) ops_->telephone(ops_, end(out), digits, pairsOnly);
    }
    // Slot 2, written at the end of out.
    void appendCardinal(char* out, const char* digits) const {
        if (ops_ && ops_->cardinal) ops_->cardinal(end(out), digits);
    }
    // Slot 3.
    void appendDigitWord(char* out, char digit) const {
        const char* w = ops_ && ops_->digitWord ? ops_->digitWord(digit) : nullptr;
        if (w) std::strcat(out, w);
    }
    // Slot 5.
    void appendCurrencyName(char* out, const char* amount, const char* symbol, bool cents) const {
        if (ops_ && ops_->currencyName) ops_->currencyName(out, amount, symbol, cents);
    }
    // Slot 6; the long flag.
    bool appendLeadingZeros(char* out, const char* digits, bool force) const {
        return ops_ && ops_->leadingZeros && ops_->leadingZeros(out, digits, force);
    }
    // Slot 7.
    bool checkDate(const char* order, const char* text, uint32_t* day, uint32_t* month, uint32_t* year) const {
        return ops_ && ops_->dateCheck && ops_->dateCheck(order, text, day, month, year);
    }

    // The kit's digit-string reader with this record; the long flag.
    bool appendNumber(char* out, const char* digits, bool force) const {
        return SNVReadNumber(out, digits, force, ops_);
    }

private:
    static char* end(char* out) { return out + std::strlen(out); }

    const LesNumberOpsType* ops_;
};

}  // namespace spanish
