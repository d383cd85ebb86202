// The compiled program of a pattern: a magic cell, then a chain of nodes. A
// node is one opcode cell and a signed 4-byte little-endian offset from the
// node's first cell to the next node (0: none), followed by its operands. The
// compiler writes it, the matcher runs it; both read it through these helpers.
#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace outlook::regexpr {

enum Opcode : int {
    OpEnd = 0,
    OpBol = 1,
    OpEol = 2,
    OpAny = 3,
    OpAnyOf = 4,   // 16-bit unit: a zero-terminated character list
    OpAnyBut = 5,  // 16-bit unit
    OpBranch = 6,
    OpBack = 7,
    OpExactly = 8,
    OpNothing = 9,
    OpStar = 10,
    OpPlus = 11,
    OpAnyDigit = 12,
    OpNotDigit = 13,
    OpAnyLetter = 14,  // 16-bit unit: \w, tested against WordChars
    OpNotLetter = 15,  // 16-bit unit: \W
    OpAnySpace = 16,   // 16-bit unit: \s, tested against SpaceChars
    OpNotSpace = 17,   // 16-bit unit: \S
    OpBraces = 18,
    OpComment = 19,
    OpExactlyCI = 20,
    OpAnyOfCI = 21,   // 16-bit unit: a list, each character also in its other case
    OpAnyButCI = 22,  // 16-bit unit
    OpLoopEntry = 23,
    OpLoop = 24,
    OpAnyOfTiny = 25,
    OpAnyButTiny = 26,
    OpAnyOfFull = 27,
    OpBackRef = 28,
    OpBackRefCI = 29,
    OpStarLazy = 30,
    OpPlusLazy = 31,
    OpBracesLazy = 32,
    OpLoopLazy = 33,
    OpBolML = 34,
    OpEolML = 35,
    OpAnyML = 36,
    OpBound = 37,
    OpNotBound = 38,
    OpOpen = 39,   // + group number 1 to 14
    OpClose = 54,  // + group number 1 to 14
};

constexpr int kMagic = 216;
constexpr int kMaxGroups = 14;
constexpr int kMatchEntries = kMaxGroups + 1;  // the whole match and the groups
constexpr int32_t kUnlimited = 2147483646;     // an omitted upper count
constexpr size_t kTinySetSize = 3;
constexpr size_t kFullSetBytes = 32;
constexpr size_t kNone = SIZE_MAX;  // no node

// Modifier bits, in the order of their numbers 1 to 6.
constexpr unsigned kModI = 1, kModR = 2, kModS = 4, kModG = 8, kModM = 16, kModX = 32;
constexpr unsigned kDefaultModifiers = kModR | kModS | kModG;

template <class Cell>
struct Program {
    static constexpr size_t kIntCells = 4 / sizeof(Cell);
    static constexpr size_t kHeader = 1 + kIntCells;

    std::vector<Cell> code;
    unsigned modifiers = 0;  // in force when compiled
    int32_t regStart = -1;   // required first character, or -1
    bool anchored = false;   // the match can only start where the search starts
    size_t mustAt = 0;       // required literal: its first cell in code ...
    size_t mustLen = 0;      // ... and its length (0: none)
    std::bitset<256> firstChars;

    int op(size_t node) const { return code[node]; }
    size_t operand(size_t node) const { return node + kHeader; }
    int32_t intAt(size_t at) const { return readInt(&code[at]); }
    // The n-th 4-byte operand of a node.
    int32_t arg(size_t node, size_t n) const { return intAt(operand(node) + n * kIntCells); }
    size_t next(size_t node) const {
        const int32_t offset = intAt(node + 1);
        return offset == 0 ? kNone : static_cast<size_t>(static_cast<ptrdiff_t>(node) + offset);
    }

    static int32_t readInt(const Cell* at) {
        uint32_t value = 0;
        for (size_t i = 0; i < kIntCells; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * sizeof(Cell) * i);
        return static_cast<int32_t>(value);
    }
    static void writeInt(Cell* at, int32_t v) {
        const uint32_t value = static_cast<uint32_t>(v);
        for (size_t i = 0; i < kIntCells; ++i) at[i] = static_cast<Cell>(value >> (8 * sizeof(Cell) * i));
    }
};

// A failure of the compiler or the matcher: the code of the error table and,
// for the compiler, how many pattern characters it had consumed.
struct Failure {
    int code;
    int position;
};

}  // namespace outlook::regexpr
