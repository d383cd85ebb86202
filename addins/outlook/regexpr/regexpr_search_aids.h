// What a search can know before running a program: the character every match
// starts with, whether it can only start where the search starts, a literal
// every match contains, and the characters at which a match may begin.
#pragma once
#include <bitset>
#include <string_view>
#include <vector>
#include "regexpr_program.h"

namespace outlook::regexpr {

// The characters at which a match may begin; the end of the text counts as
// code 0. The walk follows the chain from the first node with a list of
// places still to visit (a pattern of many optional pieces would nest too
// deep for recursion), and visits a node once, so links back end the walk.
template <class Traits>
std::bitset<256> firstCharacters(const Program<typename Traits::Cell>& code,
                                 std::basic_string_view<typename Traits::Char> lineSeparators,
                                 typename Traits::Cell pairFirst) {
    using Cell = typename Traits::Cell;
    std::bitset<256> set;
    auto addAllBut = [&set](auto&& excluded) {
        for (uint32_t c = 1; c < 256; ++c)
            if (!excluded(c)) set.set(c);
    };
    auto isDigit = [](uint32_t c) { return c >= '0' && c <= '9'; };
    std::vector<bool> seen(code.code.size(), false);
    std::vector<size_t> places{1};
    while (!places.empty()) {
        size_t node = places.back();
        places.pop_back();
        while (node < code.code.size() && !seen[node]) {
            seen[node] = true;
            const size_t operand = code.operand(node);
            size_t next = code.next(node);
            switch (code.op(node)) {
                case OpEnd:
                case OpAny:
                case OpAnyML:
                case OpBackRef:
                case OpBackRefCI:
                case OpAnyBut:  // the 16-bit unit's negated lists and sets of the settings
                case OpAnyButCI:
                case OpAnySpace:
                case OpNotSpace:
                case OpAnyLetter:
                case OpNotLetter: set.set(); return set;
                case OpAnyOf:
                case OpAnyOfCI:
                    for (size_t i = operand; code.code[i] != 0; ++i) {
                        set.set(code.code[i] & 0xFF);
                        set.set(Traits::invertCase(code.code[i]) & 0xFF);
                    }
                    next = kNone;
                    break;
                case OpEol:
                case OpEolML:
                    set.set(0);
                    if (code.modifiers & kModM) {
                        for (auto c : lineSeparators) set.set(static_cast<Cell>(c) & 0xFF);
                        set.set(pairFirst & 0xFF);
                    }
                    next = kNone;
                    break;
                case OpExactly: set.set(code.code[operand] & 0xFF), next = kNone; break;
                case OpExactlyCI:
                    set.set(code.code[operand] & 0xFF);
                    set.set(Traits::invertCase(code.code[operand]) & 0xFF);
                    next = kNone;
                    break;
                case OpAnyDigit:
                    for (uint32_t c = '0'; c <= '9'; ++c) set.set(c);
                    next = kNone;
                    break;
                case OpNotDigit: addAllBut(isDigit), next = kNone; break;
                case OpAnyOfTiny:
                    for (size_t i = 0; i < kTinySetSize; ++i) set.set(code.code[operand + i] & 0xFF);
                    next = kNone;
                    break;
                case OpAnyButTiny:
                    addAllBut([&](uint32_t c) {
                        for (size_t i = 0; i < kTinySetSize; ++i)
                            if (code.code[operand + i] == c) return true;
                        return false;
                    });
                    next = kNone;
                    break;
                case OpAnyOfFull:
                    for (uint32_t c = 0; c < 256; ++c)
                        if (code.code[operand + c / 8] & (1u << (c % 8))) set.set(c);
                    next = kNone;
                    break;
                case OpBranch:
                    if (next == kNone || code.op(next) != OpBranch) {
                        next = operand;
                        break;
                    }
                    for (size_t b = node; b != kNone && code.op(b) == OpBranch; b = code.next(b))
                        places.push_back(code.operand(b));
                    next = kNone;
                    break;
                case OpStar:
                case OpStarLazy: places.push_back(operand); break;
                case OpPlus:
                case OpPlusLazy: next = operand; break;
                case OpBraces:
                case OpBracesLazy:
                    places.push_back(operand + 2 * Program<Cell>::kIntCells);
                    if (code.arg(node, 0) > 0) next = kNone;
                    break;
                case OpLoop:
                case OpLoopLazy:
                    places.push_back(node - static_cast<size_t>(code.arg(node, 2)));
                    if (code.arg(node, 0) > 0) next = kNone;
                    break;
                default: break;  // assertions, links, groups and comments take no character
            }
            node = next;
        }
    }
    return set;
}

template <class Traits>
void findSearchAids(Program<typename Traits::Cell>& code, bool startsWithRepeat,
                    std::basic_string_view<typename Traits::Char> lineSeparators, typename Traits::Cell pairFirst) {
    const size_t top = 1;
    const size_t next = code.next(top);
    if (next != kNone && code.op(next) == OpEnd) {  // a single alternative
        const size_t first = code.operand(top);
        if (code.op(first) == OpExactly) code.regStart = code.code[code.operand(first)];
        else if (code.op(first) == OpBol) code.anchored = true;
        if (startsWithRepeat) {
            for (size_t node = first; node != kNone; node = code.next(node)) {
                if (code.op(node) != OpExactly) continue;
                size_t length = 0;
                while (code.code[code.operand(node) + length] != 0) ++length;
                if (length >= code.mustLen) code.mustAt = code.operand(node), code.mustLen = length;
            }
        }
    }
    code.firstChars = firstCharacters<Traits>(code, lineSeparators, pairFirst);
}

}  // namespace outlook::regexpr
