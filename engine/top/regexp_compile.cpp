// Compiling a regular expression into its node program. The parser runs
// twice over the pattern: once to learn the program's size, once to write
// it, so the program is allocated once.
#include <cstring>
#include <new>
#include "top/regexp.h"
#include "top/regexp_program.h"

namespace {

using namespace top;

// What the parser knows of a piece of pattern.
enum PieceFlags : int {
    // Promises nothing: the piece may match the empty text, and a closure of it needs the general
    // loop.
    kWorst = 0,
    kHasWidth = 1,           // never matches the empty text
    // Lets piece() put a single kStar or kPlus node before the operand instead of building a loop
    // out of alternatives.
    kSimple = 2,             // one character: a closure can count it
    kStartsWithClosure = 4,  // begins with '*' or '+' (a required literal is then worth finding)
};

// Has to agree with the cases of atom(): literal() stops at these characters, and one missing from
// the switch there would give a literal of length zero.
constexpr const char* kMetaCharacters = "^$.[()|?+*\\";
// The largest link that fits the two offset bytes of a node.
constexpr size_t kMostOffset = 0xFFFF;

bool isClosure(char c) { return c == '*' || c == '+' || c == '?'; }

// Recursive descent over the pattern: alternatives() calls branch(), branch() calls piece(),
// piece() calls atom(), and atom() calls alternatives() again for a group. Each returns the
// position of its first node and reports what it learnt through flags. Nodes are an opcode and a
// two-byte relative link, zero until tail() fills it in. The sizing pass runs the same code with
// code_ null, so both passes must count the same bytes. The pattern is held by reference and must
// outlive the compiler.
class Compiler {
public:
    explicit Compiler(const std::string& pattern) : pattern_(pattern) {}

    // The program, or false for a malformed pattern. flags receives the
    // whole pattern's flags.
    bool compile(std::vector<uint8_t>& program, int& flags) {
        // The sizing pass finds every syntax error. The second can still fail, because link
        // offsets are measured only once there is code. The program must come in empty, as node
        // positions count from its start.
        if (!pass(nullptr, flags)) return false;
        program.reserve(size_);
        return pass(&program, flags);
    }

private:
    bool pass(std::vector<uint8_t>* code, int& flags) {
        code_ = code;
        size_ = 0;
        // Numbering starts at 1 because group 0 stands for the whole match.
        groups_ = 1;
        failed_ = false;
        parse_ = pattern_.c_str();
        // The marker takes position 0, so the first node is at 1; findHints() and
        // consumableCharacters() rely on that.
        emit(kProgramMarker);
        alternatives(false, flags);
        return !failed_;
    }

    size_t fail() {
        failed_ = true;
        return kNoNode;
    }

    void emit(uint8_t byte) {
        if (code_) code_->push_back(byte);
        // Counted in both passes, so size_ is the position of the next byte even when nothing is
        // stored.
        ++size_;
    }

    size_t node(uint8_t op) {
        const size_t at = size_;
        emit(op);
        emit(0);
        emit(0);
        return at;
    }

    // Puts a node in front of the operand that starts at at.
    void insert(uint8_t op, size_t at) {
        // No link needs correcting after the shift: links inside the operand are relative and move
        // with it, and nothing outside points past at yet. In "a*" the literal starts at 4;
        // afterwards kStar is at 4 and the literal at 7.
        size_ += kNodeSize;
        if (!code_) return;
        const uint8_t bytes[kNodeSize] = {op, 0, 0};
        code_->insert(code_->begin() + static_cast<std::ptrdiff_t>(at), bytes, bytes + kNodeSize);
    }

    // Makes the last node of the chain from node point at target.
    void tail(size_t chain, size_t target) {
        if (!code_ || failed_) return;
        std::vector<uint8_t>& program = *code_;
        size_t last = chain;
        // Follows the links to the node that has none yet; that one is the open end of the chain.
        for (size_t next = nextNode(program, last); next != kNoNode; next = nextNode(program, last)) last = next;
        // kBack is the one node whose link runs towards the start, so its distance is taken the
        // other way round to stay positive.
        const size_t offset = opcode(program, last) == kBack ? last - target : target - last;
        if (offset > kMostOffset) {
            failed_ = true;
            return;
        }
        // Low byte first.
        program[last + 1] = static_cast<uint8_t>(offset & 0xFF);
        program[last + 2] = static_cast<uint8_t>(offset >> 8);
    }

    // tail() on the operand of an alternative node.
    void operandTail(size_t alternative, size_t target) {
        // Other nodes are passed over, which lets alternatives() call this for every node of its
        // chain, the group's opening and closing nodes included.
        if (!code_ || failed_ || opcode(*code_, alternative) != kAlternative) return;
        tail(operand(alternative), target);
    }

    // The body of the pattern or of a group: alternatives separated by '|'.
    size_t alternatives(bool group, int& flags) {
        // Assumes width until some branch proves able to match the empty text.
        flags = kHasWidth;
        size_t start = kNoNode;
        int number = 0;
        if (group) {
            // groups_ is the next number to give out, so a tenth group is refused.
            if (groups_ >= TOP_REGEXP_GROUPS) return fail();
            number = groups_++;
            start = node(static_cast<uint8_t>(kOpen + number));
        }
        int branchFlags = 0;
        size_t first = branch(branchFlags);
        if (failed_) return kNoNode;
        if (start != kNoNode) tail(start, first);
        else start = first;
        addBranchFlags(flags, branchFlags);
        while (*parse_ == '|') {
            ++parse_;
            size_t next = branch(branchFlags);
            if (failed_) return kNoNode;
            tail(start, next);
            addBranchFlags(flags, branchFlags);
        }
        const size_t ender = node(group ? static_cast<uint8_t>(kClose + number) : static_cast<uint8_t>(kEnd));
        tail(start, ender);
        // Each branch ends in an open link of its own; all are led to the closing node, so that
        // whichever branch matched, matching goes on after the group.
        if (code_ && !failed_)
            for (size_t b = start; b != kNoNode; b = nextNode(*code_, b)) operandTail(b, ender);
        if (group) {
            if (*parse_ != ')') return fail();
            ++parse_;
        } else if (*parse_ != '\0') {
            return fail();  // an unmatched ')'
        }
        return start;
    }

    static void addBranchFlags(int& flags, int branchFlags) {
        // One branch that can be empty makes the whole possibly empty: "a|b*" loses kHasWidth.
        if (!(branchFlags & kHasWidth)) flags &= ~kHasWidth;
        flags |= branchFlags & kStartsWithClosure;
    }

    // One alternative: a sequence of pieces.
    size_t branch(int& flags) {
        flags = kWorst;
        const size_t start = node(kAlternative);
        size_t chain = kNoNode;
        while (*parse_ != '\0' && *parse_ != '|' && *parse_ != ')') {
            int pieceFlags = 0;
            const size_t latest = piece(pieceFlags);
            if (failed_) return kNoNode;
            // One piece with width is enough to give the whole sequence width.
            flags |= pieceFlags & kHasWidth;
            // Just the first piece decides how the branch starts; later ones are linked behind the
            // piece before them.
            if (chain == kNoNode) flags |= pieceFlags & kStartsWithClosure;
            else tail(chain, latest);
            chain = latest;
        }
        // An empty branch, as in "a|" or "()", still needs a node to match, and it matches the
        // empty text.
        if (chain == kNoNode) node(kNothing);
        return start;
    }

    // An atom and the closure after it.
    size_t piece(int& flags) {
        int atomFlags = 0;
        const size_t start = atom(atomFlags);
        if (failed_) return kNoNode;
        const char op = *parse_;
        if (!isClosure(op)) {
            flags = atomFlags;
            return start;
        }
        // Repeating something that can match nothing, as in "(a*)*", could loop without moving on
        // in the text. '?' tries its operand at most once, so it is allowed.
        if (!(atomFlags & kHasWidth) && op != '?') return fail();  // a repeated empty match
        flags = kWorst;
        if (op != '?') flags |= kStartsWithClosure;
        if (op == '+') flags |= kHasWidth;
        if (op == '*' && (atomFlags & kSimple)) {
            insert(kStar, start);
        } else if (op == '*') {
            // x* is (x loop | nothing)
            insert(kAlternative, start);
            // In order: the end of x goes to the kBack node, kBack returns to the first
            // alternative for another round, and the second alternative leads to kNothing, the way
            // out of the loop. The order matters, since tail() always extends whatever end the
            // chain has at that moment.
            operandTail(start, node(kBack));
            operandTail(start, start);
            tail(start, node(kAlternative));
            tail(start, node(kNothing));
        } else if (op == '+' && (atomFlags & kSimple)) {
            insert(kPlus, start);
        } else if (op == '+') {
            // x+ is x (loop | nothing)
            const size_t next = node(kAlternative);
            // x comes first and is matched once before any choice; only then does the alternative
            // either jump back to x or leave through kNothing.
            tail(start, next);
            tail(node(kBack), start);
            tail(next, node(kAlternative));
            tail(start, node(kNothing));
        } else {
            // x? is (x | nothing)
            insert(kAlternative, start);
            tail(start, node(kAlternative));
            const size_t nothing = node(kNothing);
            tail(start, nothing);
            // The end of x joins the same kNothing as the empty choice, so both ways continue at
            // one node.
            operandTail(start, nothing);
        }
        ++parse_;
        if (isClosure(*parse_)) return fail();  // a closure of a closure
        return start;
    }

    size_t atom(int& flags) {
        flags = kWorst;
        const char c = *parse_++;
        switch (c) {
            case '^': return node(kBeginning);
            case '$': return node(kEnding);
            case '.': flags |= kHasWidth | kSimple; return node(kAny);
            case '[': flags |= kHasWidth | kSimple; return characterClass();
            case '(': {
                int groupFlags = 0;
                const size_t start = alternatives(true, groupFlags);
                // A group is never passed on as simple, so "(a)*" is built as the general loop
                // although "a*" is a single kStar.
                flags |= groupFlags & (kHasWidth | kStartsWithClosure);
                return start;
            }
            case '\0':
            case '|':
            case ')':
            case '?':
            case '+':
            case '*': return fail();  // nothing to repeat, or an empty group
            case '\\': return escaped(flags);
            // Steps back so that literal() can take the whole run, this character included.
            default: --parse_; return literal(flags);
        }
    }

    // Members of a class are bytes; a range walks them in signed order, so
    // that 0x80 to 0xFF come before the ASCII characters.
    size_t characterClass() {
        size_t start;
        if (*parse_ == '^') {
            start = node(kAnyBut);
            ++parse_;
        } else {
            start = node(kAnyOf);
        }
        // Taken literally in first place, as in "[]a]" or "[-a]". This also ensures that a later
        // '-' has a member before it to serve as the start of a range.
        if (*parse_ == ']' || *parse_ == '-') emit(static_cast<uint8_t>(*parse_++));
        while (*parse_ != '\0' && *parse_ != ']') {
            if (*parse_ != '-') {
                emit(static_cast<uint8_t>(*parse_++));
                continue;
            }
            ++parse_;
            // A '-' in last place is an ordinary member.
            if (*parse_ == ']' || *parse_ == '\0') {
                emit('-');
                continue;
            }
            // The character before the '-', which is already in the list, so the loop adds the
            // rest: "a-d" emits 'a' first, then 'b', 'c' and 'd'.
            const int from = static_cast<int8_t>(parse_[-2]);
            const int to = static_cast<int8_t>(*parse_);
            if (from > to) return fail();
            // Zero is left out of a range that crosses it, because a zero byte ends the member
            // list.
            for (int b = from + 1; b <= to; ++b)
                if (b != 0) emit(static_cast<uint8_t>(b));
            ++parse_;
        }
        emit(0);
        if (*parse_ != ']') return fail();
        ++parse_;
        return start;
    }

    size_t escaped(int& flags) {
        const char c = *parse_;
        if (c == '\0') return fail();
        ++parse_;
        switch (c) {
            // The four position tests take in no character and leave the flags alone, so piece()
            // refuses '*' or '+' after them.
            case '<': return node(kWordStart);
            case '>': return node(kWordEnd);
            case '{': return node(kLetterRunStart);
            case '}': return node(kLetterRunEnd);
            default: {
                // An escaped character is a literal node of its own, never joined to the ordinary
                // characters beside it.
                flags |= kHasWidth | kSimple;
                const size_t start = node(kLiteral);
                emit(static_cast<uint8_t>(c));
                emit(0);
                return start;
            }
        }
    }

    // A run of ordinary characters; before a closure its last character is
    // left to be the closure's operand.
    size_t literal(int& flags) {
        size_t length = std::strcspn(parse_, kMetaCharacters);
        // "abc*" gives the literal "ab" now and leaves "c" for the next atom, so that the star
        // repeats "c" alone.
        if (length > 1 && isClosure(parse_[length])) --length;
        flags |= kHasWidth;
        if (length == 1) flags |= kSimple;
        const size_t start = node(kLiteral);
        for (; length > 0; --length) emit(static_cast<uint8_t>(*parse_++));
        emit(0);
        return start;
    }

    const std::string& pattern_;
    const char* parse_ = nullptr;
    std::vector<uint8_t>* code_ = nullptr;
    size_t size_ = 0;
    int groups_ = 1;
    bool failed_ = false;
};

// The first character, the anchor and the required literal, known only when
// the pattern has one top-level alternative.
void findHints(TopRegExp& expression, int flags) {
    const std::vector<uint8_t>& program = expression.program;
    const size_t first = 1;
    // With a single branch the first alternative links straight to kEnd. With more, no one
    // character or literal need be in every match, so the hints stay unset.
    if (opcode(program, nextNode(program, first)) != kEnd) return;
    size_t scan = operand(first);
    // A letter with two case forms is a class by now when folding is on, so it never ends up here
    // as the character to look for.
    if (opcode(program, scan) == kLiteral) expression.firstCharacter = operandText(program, scan)[0];
    else if (opcode(program, scan) == kBeginning) expression.anchored = 1;
    if (!(flags & kStartsWithClosure)) return;
    const char* longest = nullptr;
    size_t longestLength = 0;
    for (; scan != kNoNode; scan = nextNode(program, scan)) {
        if (opcode(program, scan) != kLiteral) continue;
        const size_t length = std::strlen(operandText(program, scan));
        // On equal length the later literal wins: "a*foo.bar" requires "bar". The walk keeps to
        // the top-level chain and does not enter groups or closures, whose literals may be absent
        // from a match.
        if (length >= longestLength) {
            longest = operandText(program, scan);
            longestLength = length;
        }
    }
    if (longest) expression.required = longest;
}

// Every character that a node of the program may take in.
std::bitset<256> consumableCharacters(const std::vector<uint8_t>& program) {
    std::bitset<256> characters;
    // Goes through the program byte by byte instead of along the links, so that the operands of
    // closures and alternatives are covered as well.
    for (size_t node = 1; node < program.size();) {
        const uint8_t op = opcode(program, node);
        node = operand(node);
        if (op == kAny) characters.set();
        if (op != kAnyOf && op != kAnyBut && op != kLiteral) continue;
        std::bitset<256> listed;
        const char* text = operandText(program, node - kNodeSize);
        for (const char* c = text; *c; ++c) listed.set(static_cast<uint8_t>(*c));
        characters |= op == kAnyBut ? ~listed : listed;
        // Skips the zero-terminated characters; without this they would be read as nodes.
        node += std::strlen(text) + 1;
    }
    // A zero byte ends the text, so no match can take it in, though kAny and a complemented class
    // have just put it in the set.
    return characters.reset(0);
}

std::string caseClass(uint8_t c, const SNVGraphemeRow& row) {
    // A letter without two distinct case forms stands for itself; otherwise 'a' becomes "[Aa]".
    if (row.upper == row.lower || row.upper == 0 || row.lower == 0) return std::string(1, static_cast<char>(c));
    return std::string{'[', static_cast<char>(row.upper), static_cast<char>(row.lower), ']'};
}

}  // namespace

std::string RegExpFoldCase(const std::string& pattern, const SNVGraphemeRow* graphemes) {
    if (!graphemes) return pattern;
    auto isLetter = [graphemes](char c) {
        return (graphemes[static_cast<uint8_t>(c)].flags & SNV_GRAPHEME_LETTER) != 0;
    };
    auto folded = [graphemes](char c) {
        return caseClass(static_cast<uint8_t>(c), graphemes[static_cast<uint8_t>(c)]);
    };
    std::string out;
    const size_t n = pattern.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = pattern[i];
        if (c == '[') {
            // A class is copied as written, up to its closing ']'.
            size_t end = i + 1;
            // Finds the end of the class by the rules of characterClass(), where a ']' in first
            // place is a member. The two must change together, or the rest of a class would be
            // folded as ordinary text.
            if (end < n && pattern[end] == '^') ++end;
            if (end < n && (pattern[end] == ']' || pattern[end] == '-')) ++end;
            while (end < n && pattern[end] != ']') ++end;
            if (end < n) ++end;
            out.append(pattern, i, end - i);
            // The loop's own increment then moves on to the character after the class.
            i = end - 1;
        } else if (c == '\\' && i + 1 < n) {
            const char next = pattern[++i];
            // The backslash goes when the letter becomes a class: kept, it would turn the '[' into
            // a literal. Before a non-letter it stays, so "\." keeps its meaning.
            if (isLetter(next)) out += folded(next);
            else out += {c, next};
        } else {
            out += isLetter(c) ? folded(c) : std::string(1, c);
        }
    }
    return out;
}

TopRegExp* RegExpCompile(int32_t sizeLimit, bool foldCase, const char* pattern, const SNVGraphemeRow* graphemes) {
    if (!pattern || sizeLimit <= 0 || sizeLimit > TOP_REGEXP_SIZE_LIMIT) return nullptr;
    // Measured before folding, which can make the source up to four times as long as the pattern.
    if (std::strlen(pattern) >= static_cast<size_t>(sizeLimit)) return nullptr;
    try {
        auto expression = std::make_unique<TopRegExp>();
        // The unfolded form is what is kept, and what saving a lexicon writes back.
        expression->pattern = pattern;
        expression->sizeLimit = sizeLimit;
        expression->folded = foldCase;
        expression->graphemes = graphemes;
        // Has to outlive the compiler below, which refers to it.
        const std::string source = foldCase ? RegExpFoldCase(pattern, graphemes) : std::string(pattern);
        int flags = 0;
        Compiler compiler(source);
        if (!compiler.compile(expression->program, flags)) return nullptr;
        findHints(*expression, flags);
        expression->consumable = consumableCharacters(expression->program);
        // Errs towards true: the flag says that the pattern was not proved to have width.
        expression->matchesEmpty = !(flags & kHasWidth);
        for (int g = 0; g < TOP_REGEXP_GROUPS; ++g) expression->groupStart[g] = expression->groupEnd[g] = -1;
        expression->match[0] = expression->substituted[0] = '\0';
        return expression.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void RegExpFree(TopRegExp* expression) { delete expression; }

bool RegExpSetReplacement(TopRegExp* expression, const char* text) {
    if (!expression) return false;
    try {
        // Null text counts as an empty replacement, which removes the matched text.
        expression->replacement = text ? text : "";
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
