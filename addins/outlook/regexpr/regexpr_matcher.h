// The matcher: runs a compiled program over a text by backtracking, from one
// start position, and records the whole match and the groups.
#pragma once
#include <algorithm>
#include <array>
#include <string_view>
#include "regexpr_program.h"

namespace outlook::regexpr {

// Start and end (0-based, end exclusive) of the whole match and of each
// group; -1 while unset.
struct MatchEntry {
    ptrdiff_t start = -1;
    ptrdiff_t end = -1;
    bool set() const { return start >= 0 && end >= start; }
};
using MatchTable = std::array<MatchEntry, kMatchEntries>;

template <class Traits>
class Matcher {
public:
    using Char = typename Traits::Char;
    using Cell = typename Traits::Cell;
    using View = std::basic_string_view<Char>;
    using Code = Program<Cell>;

    struct Settings {
        View spaceChars;
        View wordChars;
        View lineSeparators;
        Cell pairFirst;  // the paired separator, both 0 when none
        Cell pairSecond;
    };

    // Nested calls the matcher makes at most before it gives up with error
    // 1014: each repetition of a longer atom and each loop turn costs a few,
    // and this many fit in a 1 MB stack.
    static constexpr int kMaxDepth = 3000;
    static constexpr int kLoopStackSize = 10;
    // Steps (nested calls made) one search may take, per character of the
    // text and at least: nested repetitions such as "([a-z]+)*!" try
    // exponentially many ways to split a text that does not match, and the
    // search gives up with error 1014 as a match too deep does, rather than
    // hold the reading for hours. An ordinary search takes a few steps a
    // character.
    static constexpr uint64_t kStepsPerCharacter = 1000;
    static constexpr uint64_t kMinSteps = 100000;

    // `input` ends with a zero cell at input[length].
    Matcher(const Code& code, const Cell* input, size_t length, const Settings& settings, MatchTable& matches)
        : code_(code),
          input_(input),
          length_(length),
          settings_(settings),
          matches_(matches),
          stepsLeft_(std::max<uint64_t>(kMinSteps, kStepsPerCharacter * (uint64_t{length} + 1))) {}

    // Tries a match at `start`; on success entry 0 holds it. Throws Failure.
    bool tryAt(size_t start) {
        loops_ = LoopStack{};
        depth_ = 0;
        pos_ = start;
        if (!matchChain(1)) return false;
        matches_[0] = {static_cast<ptrdiff_t>(start), static_cast<ptrdiff_t>(pos_)};
        return true;
    }

private:
    struct LoopStack {
        std::array<int32_t, kLoopStackSize> counts{};
        int level = 0;
    };

    const Code& code_;
    const Cell* input_;
    size_t length_;
    const Settings& settings_;
    MatchTable& matches_;
    LoopStack loops_;
    int depth_ = 0;
    size_t pos_ = 0;
    uint64_t stepsLeft_;  // over every start position of the search

    [[noreturn]] static void fail(int code) { throw Failure{code, 0}; }

    struct DepthGuard {
        int& depth;
        DepthGuard(int& d, uint64_t& stepsLeft) : depth(d) {
            if (stepsLeft == 0) fail(1014);
            --stepsLeft;
            if (++depth > kMaxDepth) fail(1014);
        }
        ~DepthGuard() { --depth; }
    };

    static bool contains(View chars, Cell c) {
        for (Char x : chars)
            if (static_cast<Cell>(x) == c) return true;
        return false;
    }
    bool isWord(size_t at) const { return at < length_ && contains(settings_.wordChars, input_[at]); }
    bool isSeparator(size_t at) const { return at < length_ && contains(settings_.lineSeparators, input_[at]); }
    bool pairAt(size_t at) const {
        return settings_.pairFirst && at < length_ && input_[at] == settings_.pairFirst &&
               input_[at + 1] == settings_.pairSecond;
    }
    // The start and the end of the text count as non-word characters.
    bool atWordBound() const { return (pos_ > 0 && isWord(pos_ - 1)) != isWord(pos_); }
    bool lineBreakAt(size_t at) const { return at >= length_ || isSeparator(at) || pairAt(at); }
    bool atLineStart() const {
        if (pos_ == 0) return true;
        if (pos_ >= 2 && pairAt(pos_ - 2)) return true;
        return isSeparator(pos_ - 1) && !pairAt(pos_ - 1);
    }
    bool atLineEnd() const {
        if (pos_ == length_ || pairAt(pos_)) return true;
        return isSeparator(pos_) && !(pos_ > 0 && pairAt(pos_ - 1));
    }
    static bool isDigit(Cell c) { return c >= '0' && c <= '9'; }
    static bool sameLetter(Cell c, Cell wanted) { return c == wanted || c == Traits::invertCase(wanted); }

    // Whether a zero-terminated character list (16-bit unit) holds c.
    bool inList(size_t list, Cell c) const {
        for (size_t i = list; code_.code[i] != 0; ++i)
            if (code_.code[i] == c) return true;
        return false;
    }

    // Whether the one-character node at `node` accepts the character at `at`.
    bool acceptsAt(size_t node, size_t at) const {
        if (at >= length_) return false;
        const Cell c = input_[at];
        const size_t operand = code_.operand(node);
        switch (code_.op(node)) {
            case OpAny: return true;
            case OpAnyML: return !lineBreakAt(at);
            case OpAnyDigit: return isDigit(c);
            case OpNotDigit: return !isDigit(c);
            case OpExactly: return c == code_.code[operand];
            case OpExactlyCI: return sameLetter(c, code_.code[operand]);
            case OpAnyOfTiny:
            case OpAnyButTiny: {
                bool in = false;
                for (size_t i = 0; i < kTinySetSize; ++i) in = in || code_.code[operand + i] == c;
                return in == (code_.op(node) == OpAnyOfTiny);
            }
            case OpAnyOfFull: return c < 256 && (code_.code[operand + c / 8] & (1u << (c % 8)));
            case OpAnySpace: return contains(settings_.spaceChars, c);
            case OpNotSpace: return !contains(settings_.spaceChars, c);
            case OpAnyLetter: return contains(settings_.wordChars, c);
            case OpNotLetter: return !contains(settings_.wordChars, c);
            case OpAnyOf: return inList(operand, c);
            case OpAnyBut: return !inList(operand, c);
            case OpAnyOfCI: return inList(operand, c) || inList(operand, Traits::invertCase(c));
            case OpAnyButCI: return !inList(operand, c) && !inList(operand, Traits::invertCase(c));
            default: fail(1000);
        }
    }

    // Whether group `group`'s text follows at pos_; its length in `length`.
    bool backReferenceAt(size_t at, int group, bool ignoreCase, size_t& length) const {
        if (group < 1 || group > kMaxGroups || !matches_[group].set()) return false;
        const MatchEntry& g = matches_[group];
        length = static_cast<size_t>(g.end - g.start);
        if (length > length_ - at) return false;
        for (size_t i = 0; i < length; ++i) {
            const Cell wanted = input_[g.start + i], c = input_[at + i];
            if (ignoreCase ? !sameLetter(c, wanted) : c != wanted) return false;
        }
        return true;
    }

    // How often the one-character operand repeats from pos_, at most `max`
    // times; `unit` gets the width of one repetition (a back-reference's
    // text may be longer than one character, or empty).
    int32_t repeat(size_t operand, int32_t max, size_t& unit) const {
        unit = 1;
        const int op = code_.op(operand);
        if (op == OpBackRef || op == OpBackRefCI) {
            const int group = code_.code[code_.operand(operand)];
            if (group < 1 || group > kMaxGroups || !matches_[group].set()) return 0;
            unit = static_cast<size_t>(matches_[group].end - matches_[group].start);
            int32_t count = 0;
            size_t length = 0;
            if (unit == 0) return 0;
            while (count < max && backReferenceAt(pos_ + count * unit, group, op == OpBackRefCI, length)) ++count;
            return count;
        }
        if (op == OpAny) return static_cast<int32_t>(std::min<size_t>(max, length_ - pos_));
        int32_t count = 0;
        while (count < max && acceptsAt(operand, pos_ + count)) ++count;
        return count;
    }

    bool matchChain(size_t node) {
        DepthGuard guard(depth_, stepsLeft_);
        while (node != kNone) {
            size_t next = code_.next(node);
            const int op = code_.op(node);
            switch (op) {
                case OpEnd: return true;
                case OpBack:
                case OpNothing:
                case OpComment: break;
                case OpBol:
                    if (pos_ != 0) return false;
                    break;
                case OpEol:
                    if (pos_ != length_) return false;
                    break;
                case OpBolML:
                    if (!atLineStart()) return false;
                    break;
                case OpEolML:
                    if (!atLineEnd()) return false;
                    break;
                case OpBound:
                case OpNotBound:
                    if (atWordBound() != (op == OpBound)) return false;
                    break;
                case OpAny:
                case OpAnyML:
                case OpAnyDigit:
                case OpNotDigit:
                case OpAnyOfTiny:
                case OpAnyButTiny:
                case OpAnyOfFull:
                case OpAnyOf:
                case OpAnyBut:
                case OpAnyOfCI:
                case OpAnyButCI:
                case OpAnySpace:
                case OpNotSpace:
                case OpAnyLetter:
                case OpNotLetter:
                    if (!acceptsAt(node, pos_)) return false;
                    ++pos_;
                    break;
                case OpExactly:
                case OpExactlyCI:
                    if (!literalFollows(code_.operand(node), op == OpExactlyCI)) return false;
                    break;
                case OpBackRef:
                case OpBackRefCI: {
                    size_t length = 0;
                    if (!backReferenceAt(pos_, code_.code[code_.operand(node)], op == OpBackRefCI, length))
                        return false;
                    pos_ += length;
                    break;
                }
                case OpBranch:
                    if (next == kNone || code_.op(next) != OpBranch) {
                        next = code_.operand(node);
                        break;
                    }
                    return matchAlternatives(node);
                case OpStar:
                case OpStarLazy:
                case OpPlus:
                case OpPlusLazy:
                case OpBraces:
                case OpBracesLazy: return matchRepeat(node, next);
                case OpLoopEntry: return matchLoopEntry(next);
                case OpLoop:
                case OpLoopLazy: return matchLoop(node, next);
                default:
                    if (op > OpOpen && op <= OpOpen + kMaxGroups) return matchGroupEdge(op - OpOpen, true, next);
                    if (op > OpClose && op <= OpClose + kMaxGroups) return matchGroupEdge(op - OpClose, false, next);
                    fail(1001);
            }
            node = next;
        }
        fail(1002);
    }

    bool literalFollows(size_t literal, bool ignoreCase) {
        size_t i = 0;
        for (; code_.code[literal + i] != 0; ++i) {
            const Cell wanted = code_.code[literal + i], c = input_[pos_ + i];
            if (ignoreCase ? !sameLetter(c, wanted) : c != wanted) return false;
        }
        pos_ += i;
        return true;
    }

    // Sets the start (or end) of a group, matches the rest, and puts the
    // former value back when the rest fails.
    bool matchGroupEdge(int group, bool start, size_t next) {
        ptrdiff_t& edge = start ? matches_[group].start : matches_[group].end;
        const ptrdiff_t former = edge;
        edge = static_cast<ptrdiff_t>(pos_);
        if (matchChain(next)) return true;
        edge = former;
        return false;
    }

    bool matchAlternatives(size_t node) {
        const size_t save = pos_;
        for (size_t b = node; b != kNone && code_.op(b) == OpBranch; b = code_.next(b)) {
            pos_ = save;
            if (matchChain(code_.operand(b))) return true;
        }
        pos_ = save;
        return false;
    }

    // Counts the one-character operand in a tight loop, then tries the rest
    // after each count from the most (greedy) or the fewest (lazy) on.
    bool matchRepeat(size_t node, size_t next) {
        const int op = code_.op(node);
        const bool braces = op == OpBraces || op == OpBracesLazy;
        const bool lazy = op == OpStarLazy || op == OpPlusLazy || op == OpBracesLazy;
        const int32_t min = braces ? code_.arg(node, 0) : (op == OpPlus || op == OpPlusLazy ? 1 : 0);
        const int32_t max = braces ? code_.arg(node, 1) : kUnlimited;
        const size_t operand = code_.operand(node) + (braces ? 2 * Code::kIntCells : 0);
        const bool literalNext = next != kNone && code_.op(next) == OpExactly;
        const Cell follower = literalNext ? code_.code[code_.operand(next)] : Cell(0);
        const size_t save = pos_;
        size_t unit = 1;
        int32_t count = repeat(operand, max, unit);
        if (unit == 0) count = min;  // an empty back-reference repeats without moving
        if (count < min) return false;
        const LoopStack savedLoops = loops_;
        for (int32_t i = 0; i <= count - min; ++i) {
            const int32_t n = lazy ? min + i : count - i;
            pos_ = save + static_cast<size_t>(n) * unit;
            if (literalNext && input_[pos_] != follower) continue;
            if (matchChain(next)) return true;
            loops_ = savedLoops;
        }
        pos_ = save;
        return false;
    }

    bool matchLoopEntry(size_t loop) {
        if (loops_.level >= kLoopStackSize) fail(1014);
        const size_t save = pos_;
        const LoopStack saved = loops_;
        loops_.counts[loops_.level++] = 0;
        if (matchChain(loop)) return true;
        loops_ = saved;
        pos_ = save;
        return false;
    }

    // One turn of a loop: below the minimum the body must match again; then
    // a greedy loop tries the body before what follows, a lazy one after.
    bool matchLoop(size_t node, size_t next) {
        if (loops_.level == 0) fail(1015);
        const int32_t min = code_.arg(node, 0), max = code_.arg(node, 1);
        const size_t body = node - static_cast<size_t>(code_.arg(node, 2));
        const size_t save = pos_;
        const LoopStack saved = loops_;
        const int32_t count = loops_.counts[loops_.level - 1];
        auto restore = [&] {
            loops_ = saved;
            pos_ = save;
        };
        auto turn = [&] {
            loops_.counts[loops_.level - 1] = count + 1;
            if (matchChain(body)) return true;
            restore();
            return false;
        };
        auto leave = [&] {
            --loops_.level;
            if (matchChain(next)) return true;
            restore();
            return false;
        };
        if (count < min) return turn();
        if (code_.op(node) == OpLoop) return (count < max && turn()) || leave();
        return leave() || (count < max && turn());
    }
};

}  // namespace outlook::regexpr
