// Applying an automaton to a word: each symbol is classified by the longest
// pair of left and right contexts the automaton accepts, walking from state
// 0 over the symbol and its context symbols taken alternately. Everything
// lives in the work area: applying allocates nothing.
#include <cstring>
#include "automa_internal.h"

namespace snv::automa {

bool findTransition(SNVAutoma* a, uint32_t state, unsigned symbol, Transition* found) {
    if (state >= a->second.stateCount) return false;
    if (a->mode == kDense) {
        if (symbol >= a->tableColumns) return false;
        const DenseEntry& cell = a->table[size_t(state) * a->tableColumns + symbol];
        if (!cell.present) return false;
        *found = {cell.final != 0, cell.target, cell.final ? cell.finalClass : cell.outputClass};
        return true;
    }
    const uint8_t* row = a->mode == kMapped
                             ? a->stateRows + size_t(state) * kRecordSize
                             : static_cast<const uint8_t*>(SNVBinGetBuffer(
                                   a->bin, a->stateRowsOffset + size_t(state) * kRecordSize, kRecordSize, 1));
    if (!row) return false;
    const size_t offset = be24(row);
    const size_t count = row[3];
    if (count == 0) return false;
    const uint8_t* list =
        a->mode == kMapped
            ? a->lists + offset
            : static_cast<const uint8_t*>(SNVBinGetBuffer(a->bin, a->listsOffset + offset, count * kRecordSize, 1));
    if (!list) return false;
    for (size_t t = 0; t < count; ++t) {
        const uint8_t* r = list + t * kRecordSize;
        if ((r[0] & 0x7Fu) != symbol) continue;
        *found = decodeTransition(r);
        return true;
    }
    return false;
}

}  // namespace snv::automa

namespace {

using namespace snv::automa;

constexpr uint8_t kNoFailure = 0xFF;
constexpr int32_t kNoAnswer = -1;

// How the walk of one pair ended: accepted on its last symbol, given up (a
// final transition before the end, or the end without one), failed on a
// missing transition of a context symbol, or failed on the symbol itself,
// which no other pair of the position can get past either.
enum class Walk { accepted, givenUp, failed, noStart };
enum class Side { current, left, right };

// The best class found so far for one position, and how far into a
// sequence the step that gave it reached.
struct Candidate {
    int32_t classNumber = kNoAnswer;
    unsigned depth = 0;
};

// The sequences of position k of a word of n symbols.
void buildSequences(const SNVAutoma* a, SNVAutomaWork* w, unsigned n, unsigned k) {
    const unsigned inputs = a->second.symbolCount;
    w->left[0] = w->right[0] = w->word[k];
    for (unsigned m = 1; m <= k; ++m) w->left[m] = w->word[k - m];
    w->left[k + 1] = a->symbols.leftEnd;
    for (unsigned m = 1; k + m < n; ++m) w->right[m] = static_cast<uint8_t>(w->word[k + m] + inputs);
    w->right[n - k] = static_cast<uint8_t>(2 * inputs);
}

// Whether an earlier pair of this position failed on a symbol that the pair
// (i, j) would read again after the same context.
bool skipped(const SNVAutomaWork* w, unsigned i, unsigned j) {
    return (w->leftFailure[j] != kNoFailure && i > w->leftFailure[j]) ||
           (w->rightFailure[i] != kNoFailure && j > w->rightFailure[i]);
}

void recordFailure(SNVAutomaWork* w, Side side, unsigned p, unsigned q) {
    uint8_t& fewest = side == Side::left ? w->leftFailure[q] : w->rightFailure[p];
    const uint8_t count = static_cast<uint8_t>(side == Side::left ? p : q);
    if (fewest == kNoFailure || count < fewest) fewest = count;
}

// Walks the sequence of pair (i, j): the symbol, then i left and j right
// context symbols taken alternately, left first.
Walk walkPair(SNVAutoma* a, SNVAutomaWork* w, unsigned i, unsigned j, Candidate* best, int32_t* answer) {
    const unsigned length = 1 + i + j;
    unsigned p = 0, q = 0;
    uint32_t state = 0;
    for (unsigned step = 0; step < length; ++step) {
        Side side = Side::current;
        unsigned symbol = w->left[0];
        if (step > 0) {
            side = p < i && (q >= j || p <= q) ? Side::left : Side::right;
            symbol = side == Side::left ? w->left[++p] : w->right[++q];
        }
        Transition t{};
        if (!findTransition(a, state, symbol, &t)) {
            if (side == Side::current) return Walk::noStart;
            recordFailure(w, side, p, q);
            return Walk::failed;
        }
        if (step > best->depth) *best = {int32_t(t.classNumber), step};
        if (t.final) {
            if (step + 1 < length) return Walk::givenUp;
            *answer = int32_t(t.classNumber);
            return Walk::accepted;
        }
        state = t.target;
    }
    return Walk::givenUp;
}

// The class of the symbol at position k: the longest accepted pair, tried
// from the largest sum of contexts down, else the best candidate, else the
// default class.
int32_t classify(SNVAutoma* a, SNVAutomaWork* w, unsigned n, unsigned k) {
    buildSequences(a, w, n, k);
    std::memset(w->leftFailure, kNoFailure, sizeof w->leftFailure);
    std::memset(w->rightFailure, kNoFailure, sizeof w->rightFailure);
    const unsigned maxLeft = k + 1;   // left context symbols, B included
    const unsigned maxRight = n - k;  // right context symbols, 2N included
    Candidate best;
    for (unsigned sum = maxLeft + maxRight; sum >= 1; --sum) {
        const unsigned iHigh = sum < maxLeft ? sum : maxLeft;
        for (unsigned i = iHigh + 1; i-- > 0;) {
            const unsigned j = sum - i;
            if (j > maxRight) break;
            if (skipped(w, i, j)) continue;
            int32_t answer = kNoAnswer;
            const Walk walk = walkPair(a, w, i, j, &best, &answer);
            if (walk == Walk::accepted) return answer;
            if (walk == Walk::noStart) return a->defaultClass;
        }
    }
    return best.classNumber != kNoAnswer ? best.classNumber : a->defaultClass;
}

// Maps the input's characters to symbols into the work area; symbols after
// the first 64 are dropped and reported.
unsigned readWord(SNVAutoma* a, SNVAutomaWork* w, const char* input, const char* routine) {
    unsigned n = 0;
    bool cut = false;
    for (const char* c = input; *c; ++c) {
        const int16_t symbol = a->symbolOf[static_cast<uint8_t>(*c)];
        if (symbol == kNoSymbol) continue;
        if (n == SNV_AUTOMA_MAX_SYMBOLS) {
            cut = true;
            break;
        }
        w->word[n++] = static_cast<uint8_t>(symbol);
    }
    if (cut) {
        SNVReport(SNV_LOG_RESERVED, a->log, "%s: more than %d symbols in \"%s\": the rest is not classified.\n",
                  routine, SNV_AUTOMA_MAX_SYMBOLS, input);
    }
    return n;
}

// The answers of the word's symbols that name a class of the automaton.
unsigned classifyWord(SNVAutoma* a, SNVAutomaWork* w, const char* input, const char* routine) {
    const unsigned n = readWord(a, w, input, routine);
    unsigned kept = 0;
    for (unsigned k = 0; k < n; ++k) {
        const int32_t answer = classify(a, w, n, k);
        if (answer >= 0 && answer < int32_t(a->second.classCount)) w->answers[kept++] = answer;
    }
    return kept;
}

// The output texts of the answers, with a blank after each but the last in
// the two-output form.
void writeTexts(const SNVAutoma* a, const SNVAutomaWork* w, unsigned answers, bool separated, char* out) {
    char* at = out;
    for (unsigned k = 0; k < answers; ++k) {
        const OutputText& text = a->outputs[w->answers[k]];
        if (separated && k > 0) *at++ = ' ';
        std::memcpy(at, a->outputPool + text.offset, text.length);
        at += text.length;
    }
    *at = '\0';
    if (!separated) return;
    for (char* c = out; c < at; ++c)
        if (*c == '+') *c = ' ';
}

void writeAttributes(const SNVAutoma* a, const SNVAutomaWork* w, unsigned answers, uint8_t* out) {
    for (unsigned k = 0; k < answers; ++k) {
        const size_t length = a->attributeLengths[w->answers[k]];
        std::memcpy(out, a->attributes + size_t(w->answers[k]) * a->symbols.rowLength, length);
        out += length;
    }
    *out = 0;
}

// Empty outputs and a report when something the routine needs is missing.
size_t refuse(SNVLogContext* log, const char* routine, const char* what, const char* input, char* outputText,
              uint8_t* outputBytes) {
    SNVReport(SNV_LOG_RESERVED, log, "%s: %s.\n", routine, what);
    if (outputText) *outputText = '\0';
    if (outputBytes) *outputBytes = 0;
    return input ? std::strlen(input) : 0;
}

// The checks every apply routine makes; the missing part, or null.
const char* missingPart(const SNVAutomaHolder* holder, const SNVAutomaWork* work, const char* input,
                        const char* outputText, bool wantsBytes, const uint8_t* outputBytes) {
    if (!holder || !holder->automa) return "NULL automaton";
    if (!work) return "no work area (the automaton was not loaded with one)";
    if (!input) return "NULL input text";
    if (!outputText || (wantsBytes && !outputBytes)) return "NULL output";
    return nullptr;
}

size_t apply(SNVAutomaHolder* holder, SNVAutomaWork* work, const char* input, char* outputText, uint8_t* outputBytes,
             bool twoOutputs, const char* routine) {
    SNVAutoma* a = holder ? holder->automa : nullptr;
    if (const char* missing = missingPart(holder, work, input, outputText, twoOutputs, outputBytes)) {
        return refuse(a ? a->log : nullptr, routine, missing, input, outputText, outputBytes);
    }
    const unsigned answers = classifyWord(a, work, input, routine);
    writeTexts(a, work, answers, twoOutputs, outputText);
    if (twoOutputs) writeAttributes(a, work, answers, outputBytes);
    return std::strlen(input);
}

SNVAutomaWork* ownWork(const SNVAutomaHolder* holder) {
    return holder && holder->automa ? holder->automa->work : nullptr;
}

}  // namespace

extern "C" SNV_API size_t SNVAutomaApply2Work(SNVAutomaHolder* holder, SNVAutomaWork* work, const char* input,
                                              char* outputText, uint8_t* outputBytes) {
    return apply(holder, work, input, outputText, outputBytes, true, "SNVAutomaApply2Work");
}

extern "C" SNV_API size_t SNVAutomaApply2(SNVAutomaHolder* holder, const char* input, char* outputText,
                                          uint8_t* outputBytes) {
    return apply(holder, ownWork(holder), input, outputText, outputBytes, true, "SNVAutomaApply2");
}

extern "C" SNV_API size_t SNVAutomaApply1Work(SNVAutomaHolder* holder, SNVAutomaWork* work, const char* input,
                                              char* outputText) {
    return apply(holder, work, input, outputText, nullptr, false, "SNVAutomaApply1Work");
}

extern "C" SNV_API size_t SNVAutomaApply1(SNVAutomaHolder* holder, const char* input, char* outputText) {
    return apply(holder, ownWork(holder), input, outputText, nullptr, false, "SNVAutomaApply1");
}
