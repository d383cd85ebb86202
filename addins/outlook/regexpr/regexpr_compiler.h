// The compiler: parses a pattern twice over the same parser, first adding up
// the program's size, then writing the program into a block of that size, and
// works out the search aids the matcher uses to skip start positions.
#pragma once
#include <bitset>
#include <initializer_list>
#include <string_view>
#include "regexpr_program.h"
#include "regexpr_search_aids.h"

namespace outlook::regexpr {

template <class Traits>
class Compiler {
public:
    using Char = typename Traits::Char;
    using Cell = typename Traits::Cell;
    using View = std::basic_string_view<Char>;
    using Code = Program<Cell>;

    struct Settings {
        unsigned modifiers;
        View spaceChars;
        View wordChars;
        View lineSeparators;
        Cell pairFirst;  // the first character of the paired separator, 0 when none
    };

    Compiler(View pattern, const Settings& settings) : pattern_(pattern), settings_(settings) {}

    // Throws Failure.
    Code compile() {
        sizing_ = true;
        parseWhole();
        if (size_ > kMaxProgramCells) fail(101);
        sizing_ = false;
        code_.code.reserve(size_);
        parseWhole();
        if (code_.code.size() != size_) fail(114);
        code_.modifiers = settings_.modifiers;
        findSearchAids<Traits>(code_, topFlags_ & kSpStart, settings_.lineSeparators, settings_.pairFirst);
        return std::move(code_);
    }

private:
    // Flags of a parsed piece: it never matches the empty text; it is one
    // character wide (a repetition can count it in a tight loop); it begins
    // with a repetition.
    static constexpr int kHasWidth = 1, kSimple = 2, kSpStart = 4;
    static constexpr size_t kMaxProgramCells = 0x3FFFFFFF;
    static constexpr size_t kIntCells = Code::kIntCells;
    static constexpr size_t kHeader = Code::kHeader;
    static constexpr int kMaxCountDigits = 8;

    View pattern_;
    Settings settings_;
    bool sizing_ = true;
    size_t size_ = 0;
    Code code_;
    size_t at_ = 0;
    int groups_ = 0;
    unsigned mods_ = 0;
    int topFlags_ = 0;

    [[noreturn]] void fail(int code) const { throw Failure{code, static_cast<int>(at_)}; }

    Cell at(size_t i) const { return i < pattern_.size() ? static_cast<Cell>(pattern_[i]) : Cell(0); }
    Cell cur() const { return at(at_); }
    bool on(unsigned modifier) const { return mods_ & modifier; }
    // "^" and "$" take their line-aware forms with m on and separators defined.
    bool lineAware() const { return on(kModM) && (!settings_.lineSeparators.empty() || settings_.pairFirst); }

    // Emission. While sizing only the size grows and links are not made.
    size_t here() const { return sizing_ ? size_ : code_.code.size(); }
    void emitCell(uint32_t value) {
        if (sizing_) ++size_;
        else code_.code.push_back(static_cast<Cell>(value));
    }
    void emitInt(int32_t value) {
        if (sizing_) {
            size_ += kIntCells;
            return;
        }
        const size_t at = code_.code.size();
        code_.code.resize(at + kIntCells);
        Code::writeInt(&code_.code[at], value);
    }
    size_t emitNode(int op) {
        const size_t node = here();
        emitCell(op);
        emitInt(0);
        return node;
    }
    // Puts a node with the given 4-byte operands in front of the code from `at`.
    void insertNode(int op, size_t at, std::initializer_list<int32_t> args) {
        const size_t cells = kHeader + args.size() * kIntCells;
        if (sizing_) {
            size_ += cells;
            return;
        }
        std::vector<Cell> node(cells, 0);
        node[0] = static_cast<Cell>(op);
        size_t i = kHeader;
        for (int32_t arg : args) Code::writeInt(&node[i], arg), i += kIntCells;
        code_.code.insert(code_.code.begin() + static_cast<ptrdiff_t>(at), node.begin(), node.end());
    }
    size_t nextOf(size_t node) const { return sizing_ ? kNone : code_.next(node); }
    void setNext(size_t node, size_t target) {
        if (sizing_) return;
        Code::writeInt(&code_.code[node + 1], static_cast<int32_t>(static_cast<ptrdiff_t>(target) - node));
    }
    // Links the last node of the chain that starts at `node` to `target`.
    void tail(size_t node, size_t target) {
        if (sizing_) return;
        size_t last = node;
        for (size_t n = nextOf(last); n != kNone; n = nextOf(last)) last = n;
        setNext(last, target);
    }
    // Links the end of a branch's alternative to `target`.
    void branchTail(size_t node, size_t target) {
        if (sizing_ || node == kNone || code_.op(node) != OpBranch) return;
        tail(code_.operand(node), target);
    }

    int parseWhole() {
        at_ = 0;
        groups_ = 0;
        mods_ = settings_.modifiers;
        emitCell(kMagic);
        parseReg(false, topFlags_);
        return topFlags_;
    }

    // An alternation; in parentheses a capturing group.
    size_t parseReg(bool paren, int& flags) {
        flags = kHasWidth;
        const unsigned outerMods = mods_;
        size_t ret = kNone;
        int group = 0;
        if (paren) {
            if (groups_ >= kMaxGroups) fail(102);
            group = ++groups_;
            ret = emitNode(OpOpen + group);
        }
        for (bool first = true;; first = false) {
            if (!first) ++at_;  // past "|"
            int branchFlags = 0;
            const size_t branch = parseBranch(branchFlags);
            if (ret == kNone) ret = branch;
            else tail(ret, branch);
            if (!(branchFlags & kHasWidth)) flags &= ~kHasWidth;
            flags |= branchFlags & kSpStart;
            if (cur() != '|') break;
        }
        const size_t ender = emitNode(paren ? OpClose + group : OpEnd);
        tail(ret, ender);
        for (size_t node = ret; node != kNone; node = nextOf(node)) branchTail(node, ender);
        if (paren) {
            if (cur() != ')') fail(103);
            ++at_;
            mods_ = outerMods;
        } else if (at_ < pattern_.size()) {
            fail(cur() == ')' ? 104 : 105);
        }
        return ret;
    }

    // One alternative: a sequence of pieces (none: it matches the empty text).
    size_t parseBranch(int& flags) {
        flags = 0;
        const size_t ret = emitNode(OpBranch);
        size_t chain = kNone;
        while (cur() != 0 && cur() != '|' && cur() != ')') {
            int pieceFlags = 0;
            const size_t piece = parsePiece(pieceFlags);
            flags |= pieceFlags & kHasWidth;
            if (chain == kNone) flags |= pieceFlags & kSpStart;
            else tail(chain, piece);
            chain = piece;
        }
        if (chain == kNone) emitNode(OpNothing);
        return ret;
    }

    static bool isDigit(Cell c) { return c >= '0' && c <= '9'; }
    static bool isBlank(Cell c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // Past the blanks and "#" comments of x mode.
    size_t skipExtended(size_t i) const {
        if (!on(kModX)) return i;
        for (;;) {
            if (isBlank(at(i))) ++i;
            else if (at(i) == '#')
                while (at(i) != 0 && at(i) != '\n' && at(i) != '\r') ++i;
            else return i;
        }
    }
    // Whether {n}, {n,} or {n,m} begins at i.
    bool countAt(size_t i) const {
        if (at(i) != '{' || !isDigit(at(i + 1))) return false;
        for (++i; isDigit(at(i));) ++i;
        if (at(i) == '}') return true;
        if (at(i) != ',') return false;
        for (++i; isDigit(at(i));) ++i;
        return at(i) == '}';
    }
    bool quantifierAt(size_t i) const {
        const Cell c = at(i);
        return c == '*' || c == '+' || c == '?' || countAt(i);
    }

    // An atom and its quantifier, if any.
    size_t parsePiece(int& flags) {
        int atomFlags = 0;
        const size_t atom = parseAtom(atomFlags);
        const size_t q = skipExtended(at_);
        if (!quantifierAt(q)) {
            flags = atomFlags;
            return atom;
        }
        at_ = q;
        const Cell op = cur();
        if (!(atomFlags & kHasWidth) && op != '?') fail(106);
        int32_t min = op == '+' ? 1 : 0;
        int32_t max = op == '?' ? 1 : kUnlimited;
        if (op == '{') readCount(min, max);
        else ++at_;
        bool lazy = !on(kModG);
        if (cur() == '?') lazy = true, ++at_;
        if (quantifierAt(at_)) fail(107);
        flags = kSpStart | (min > 0 ? kHasWidth : 0);
        if (atomFlags & kSimple) emitSimpleRepeat(op, lazy, atom, min, max);
        else if (!lazy && op != '{') emitBranchForm(op, atom);
        else emitLoop(atom, min, max, lazy);
        return atom;
    }

    void readCount(int32_t& min, int32_t& max) {
        ++at_;  // "{"
        min = readNumber();
        if (cur() == ',') {
            ++at_;
            max = isDigit(cur()) ? readNumber() : kUnlimited;
        } else {
            max = min;
        }
        ++at_;  // "}"
        if (min > max) fail(124);
    }
    int32_t readNumber() {
        int32_t value = 0;
        for (int digits = 0; isDigit(cur()); ++digits, ++at_) {
            if (digits == kMaxCountDigits) fail(122);
            value = value * 10 + (cur() - '0');
        }
        return value;
    }

    // A one-character operand is counted by its repetition node.
    void emitSimpleRepeat(Cell op, bool lazy, size_t atom, int32_t min, int32_t max) {
        switch (op) {
            case '*': insertNode(lazy ? OpStarLazy : OpStar, atom, {}); break;
            case '+': insertNode(lazy ? OpPlusLazy : OpPlus, atom, {}); break;
            case '?':
                if (lazy) insertNode(OpBracesLazy, atom, {0, 1});
                else emitBranchForm(op, atom);
                break;
            default: insertNode(lazy ? OpBracesLazy : OpBraces, atom, {min, max}); break;
        }
    }

    // Greedy repetition of a longer atom by branches: x? as (x|), x* as a
    // branch that matches x and links back, or nothing; x+ as x followed by
    // that loop.
    void emitBranchForm(Cell op, size_t atom) {
        if (op == '?') {
            insertNode(OpBranch, atom, {});
            tail(atom, emitNode(OpBranch));
            const size_t nothing = emitNode(OpNothing);
            tail(atom, nothing);
            branchTail(atom, nothing);
        } else if (op == '*') {
            insertNode(OpBranch, atom, {});
            branchTail(atom, emitNode(OpBack));
            branchTail(atom, atom);
            tail(atom, emitNode(OpBranch));
            tail(atom, emitNode(OpNothing));
        } else {
            const size_t branch = emitNode(OpBranch);
            tail(atom, branch);
            tail(emitNode(OpBack), atom);
            tail(branch, emitNode(OpBranch));
            tail(atom, emitNode(OpNothing));
        }
    }

    // Counted or lazy repetition of a longer atom: the entry node, the body,
    // and the loop node that decides each turn and leads back to the body.
    void emitLoop(size_t atom, int32_t min, int32_t max, bool lazy) {
        insertNode(OpLoopEntry, atom, {});
        const size_t body = atom + kHeader;
        const size_t loop = emitNode(lazy ? OpLoopLazy : OpLoop);
        emitInt(min);
        emitInt(max);
        emitInt(sizing_ ? 0 : static_cast<int32_t>(loop - body));
        tail(body, loop);
        setNext(atom, loop);
    }

    size_t parseAtom(int& flags) {
        flags = 0;
        const Cell c = cur();
        if (on(kModX) && (isBlank(c) || c == '#')) {
            at_ = skipExtended(at_);
            return emitNode(OpComment);
        }
        ++at_;
        switch (c) {
            case '^': return emitNode(on(kModM) && lineAware() ? OpBolML : OpBol);
            case '$': return emitNode(on(kModM) && lineAware() ? OpEolML : OpEol);
            case '.': flags = kHasWidth | kSimple; return emitNode(on(kModS) ? OpAny : OpAnyML);
            case '[': flags = kHasWidth | kSimple; return parseClass();
            case '(': return parseParen(flags);
            case 0:
            case '|':
            case ')': fail(114);
            case '?':
            case '+':
            case '*': --at_, fail(115);
            case ']':
            case '}': --at_, fail(119);
            case '\\': return parseEscape(flags);
            default: --at_; return parseLiteral(flags);
        }
    }

    // "(?#...)" comments, "(?imsx-...)" modifier switches, or a group.
    size_t parseParen(int& flags) {
        if (cur() != '?') {
            int groupFlags = 0;
            const size_t group = parseReg(true, groupFlags);
            flags |= groupFlags & (kHasWidth | kSpStart);
            return group;
        }
        ++at_;
        if (cur() == '#') {
            while (cur() != ')') {
                if (cur() == 0) fail(125);
                ++at_;
            }
        } else {
            for (bool set = true; cur() != ')'; ++at_) {
                const Cell letter = cur();
                if (letter == 0) fail(103);
                if (letter == '-') {
                    set = false;
                    continue;
                }
                const unsigned bit = modifierBit(letter);
                if (!bit) fail(127);
                mods_ = set ? (mods_ | bit) : (mods_ & ~bit);
            }
        }
        ++at_;  // ")"
        return emitNode(OpComment);
    }
    static unsigned modifierBit(Cell letter) {
        switch (letter | 0x20) {
            case 'i': return kModI;
            case 'r': return kModR;
            case 's': return kModS;
            case 'g': return kModG;
            case 'm': return kModM;
            case 'x': return kModX;
            default: return 0;
        }
    }

    // A run of ordinary characters; when a quantifier follows a longer run its
    // last character is left for the quantifier.
    size_t parseLiteral(int& flags) {
        const size_t start = at_;
        size_t end = start + 1;
        while (!endsLiteral(at(end))) ++end;
        size_t length = end - start;
        if (length > 1 && quantifierAt(skipExtended(end))) --length;
        at_ = start + length;
        flags = kHasWidth | (length == 1 ? kSimple : 0);
        const size_t node = emitNode(on(kModI) ? OpExactlyCI : OpExactly);
        for (size_t i = start; i < start + length; ++i) emitCell(at(i));
        emitCell(0);
        return node;
    }
    bool endsLiteral(Cell c) const {
        switch (c) {
            case 0:
            case '^':
            case '$':
            case '.':
            case '[':
            case '(':
            case ')':
            case '|':
            case '?':
            case '+':
            case '*':
            case '\\':
            case '{':
            case ']':
            case '}': return true;
            default: return on(kModX) && (isBlank(c) || c == '#');
        }
    }

    size_t parseEscape(int& flags) {
        const Cell c = cur();
        if (c == 0) fail(116);
        ++at_;
        flags = kHasWidth | kSimple;
        switch (c) {
            case 'd': return emitNode(OpAnyDigit);
            case 'D': return emitNode(OpNotDigit);
            case 's':
            case 'S':
                if constexpr (Traits::kListClasses) return emitNode(c == 'S' ? OpNotSpace : OpAnySpace);
                return emitSet(setOf(settings_.spaceChars), c == 'S');
            case 'w':
            case 'W':
                if constexpr (Traits::kListClasses) return emitNode(c == 'W' ? OpNotLetter : OpAnyLetter);
                return emitSet(setOf(settings_.wordChars), c == 'W');
            case 'b': flags = 0; return emitNode(OpBound);
            case 'B': flags = 0; return emitNode(OpNotBound);
            case 'A': flags = 0; return emitNode(OpBol);
            case 'Z': flags = 0; return emitNode(OpEol);
            default: break;
        }
        if (c >= '1' && c <= '9') {
            const size_t node = emitNode(on(kModI) ? OpBackRefCI : OpBackRef);
            emitCell(c - '0');
            return node;
        }
        const uint32_t value = escapeValue(c);
        // The text ends at its first zero, so a zero never matches: a set
        // that holds nothing says so, where a literal could not hold it.
        if (value == 0) return emitSet({}, false);
        const size_t node = emitNode(on(kModI) ? OpExactlyCI : OpExactly);
        emitCell(value);
        emitCell(0);
        return node;
    }

    // The value of an escaped character other than a class or an assertion.
    uint32_t escapeValue(Cell c) {
        switch (c) {
            case 'a': return 7;
            case 'e': return 27;
            case 'f': return 12;
            case 'n': return 10;
            case 'r': return 13;
            case 't': return 9;
            case 'x': return readHex();
            default: return c;
        }
    }
    uint32_t readHex() {
        uint32_t value = 0;
        if (cur() == '{') {
            for (++at_; cur() != '}'; ++at_) {
                value = value * 16 + hexDigit(cur());
                if (value > Traits::kMaxCode) fail(112);
            }
            ++at_;
            return value;
        }
        for (int i = 0; i < 2; ++i, ++at_) value = value * 16 + hexDigit(cur());
        return value;
    }
    uint32_t hexDigit(Cell c) const {
        if (c == 0) fail(111);
        if (c >= '0' && c <= '9') return c - '0';
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
        fail(108);
    }

    // Classes, and the sets of \s and \w, collect their characters here; with
    // i on both cases of every character enter (a list class leaves that to
    // its case-insensitive node).
    using CharSet = std::bitset<Traits::kMaxCode + 1>;
    void add(CharSet& set, uint32_t c) const {
        if (c > Traits::kMaxCode) return;
        set.set(c);
        if (on(kModI) && !Traits::kListClasses) set.set(Traits::invertCase(static_cast<Cell>(c)));
    }
    CharSet setOf(View chars) const {
        CharSet set;
        for (Char c : chars) add(set, static_cast<Cell>(c));
        return set;
    }
    static bool isSetLetter(Cell c) { return c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W'; }

    size_t parseClass() {
        bool negate = false;
        if (cur() == '^') negate = true, ++at_;
        CharSet set;
        for (bool first = true;; first = false) {
            const Cell c = cur();
            if (c == 0) fail(113);
            if (c == ']' && !first) break;
            uint32_t low = c;
            ++at_;
            if (c == '\\') {
                const Cell e = cur();
                if (e == 0) fail(110);
                ++at_;
                if (e == 'd')
                    for (uint32_t digit = '0'; digit <= '9'; ++digit) add(set, digit);
                if (e == 's') set |= setOf(settings_.spaceChars);
                if (e == 'w') set |= setOf(settings_.wordChars);
                if (e == 'd' || e == 's' || e == 'w') continue;
                low = (e == 'D' || e == 'S' || e == 'W') ? e : escapeValue(e);
            }
            if (cur() == '-' && rangeEndAt(at_ + 1)) {
                ++at_;
                const uint32_t high = classChar();
                if (high < low) fail(109);
                addRange(set, low, high);
            } else {
                add(set, low);
            }
        }
        ++at_;  // "]"
        return emitSet(set, negate);
    }
    bool rangeEndAt(size_t i) const {
        const Cell c = at(i);
        return c != 0 && c != ']' && !(c == '\\' && isSetLetter(at(i + 1)));
    }
    uint32_t classChar() {
        const Cell c = cur();
        ++at_;
        if (c != '\\') return c;
        const Cell e = cur();
        if (e == 0) fail(110);
        ++at_;
        return escapeValue(e);
    }
    // With r on, the ranges of the code-page-1251 letters also take their
    // letters outside the block: 224-255 the small yo (184), 192-223 the
    // capital (168), 192-255 both.
    void addRange(CharSet& set, uint32_t low, uint32_t high) const {
        for (uint32_t c = low; c <= high; ++c) add(set, c);
        if (!on(kModR)) return;
        const bool small = low == 224 && high == 255, capital = low == 192 && high == 223;
        const bool both = low == 192 && high == 255;
        if (small || both) add(set, 184);
        if (capital || both) add(set, 168);
    }

    // At most 3 characters as a tiny set (ascending, padded with the largest),
    // else a bit per character code, complemented when negated.
    size_t emitSet(const CharSet& set, bool negate) {
        if constexpr (Traits::kListClasses) return emitList(set, negate);
        else return emitBitSet(set, negate);
    }
    size_t emitBitSet(CharSet set, bool negate) {
        if (set.count() <= kTinySetSize) {
            const size_t node = emitNode(negate ? OpAnyButTiny : OpAnyOfTiny);
            uint32_t members[kTinySetSize] = {0, 0, 0};
            size_t n = 0;
            for (uint32_t c = 0; c < 256; ++c)
                if (set[c]) members[n++] = c;
            for (size_t i = 0; i < kTinySetSize; ++i) emitCell(i < n ? members[i] : (n ? members[n - 1] : 0));
            return node;
        }
        if (negate) set.flip();
        const size_t node = emitNode(OpAnyOfFull);
        for (size_t byte = 0; byte < kFullSetBytes; ++byte) {
            uint32_t bits = 0;
            for (size_t bit = 0; bit < 8; ++bit)
                if (set[byte * 8 + bit]) bits |= 1u << bit;
            emitCell(bits);
        }
        return node;
    }
    // The 16-bit unit: the characters ascending, ended by a zero (which a
    // text cannot hold, so leaving it out changes nothing); with i on the
    // node also takes each character's other case.
    size_t emitList(const CharSet& set, bool negate) {
        const int op = on(kModI) ? (negate ? OpAnyButCI : OpAnyOfCI) : (negate ? OpAnyBut : OpAnyOf);
        const size_t node = emitNode(op);
        for (uint32_t c = 1; c < set.size(); ++c)
            if (set[c]) emitCell(c);
        emitCell(0);
        return node;
    }
};

}  // namespace outlook::regexpr
