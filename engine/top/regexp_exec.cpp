// Running a compiled expression over a text, and putting a match into the
// replacement.
#include <cstring>
#include <new>
#include "top/regexp.h"
#include "top/regexp_program.h"

namespace {

using namespace top;

// A pattern written to backtrack without end, or to recurse deeper than a
// thread's stack allows, is given up: the search then finds no match. Both
// limits lie far beyond what a match of at most 512 characters needs.
constexpr long kMostSteps = 4'000'000;
constexpr int kMostDepth = 6'000;

constexpr char kGrave = '`';
constexpr char kApostrophe = '\'';

class Matcher {
public:
    Matcher(const TopRegExp& expression, const char* text)
        : program_(expression.program), graphemes_(expression.graphemes), beginning_(text) {}

    // Whether the program matches at at; the groups are then set.
    bool tryAt(const char* at) {
        input_ = at;
        for (int g = 0; g < TOP_REGEXP_GROUPS; ++g) start_[g] = end_[g] = nullptr;
        if (!match(1)) return false;
        start_[0] = at;
        end_[0] = input_;
        return true;
    }

    bool gaveUp() const { return gaveUp_; }
    const char* start(int group) const { return start_[group]; }
    const char* end(int group) const { return end_[group]; }

private:
    uint32_t flags(char c) const { return graphemes_ ? graphemes_[static_cast<uint8_t>(c)].flags : 0; }
    bool isWordCharacter(char c) const { return c == '_' || (flags(c) & SNV_GRAPHEME_ASCII_ALNUM); }
    bool isLetter(char c) const { return c == kGrave || (flags(c) & SNV_GRAPHEME_LETTER); }
    bool atBeginning() const { return input_ == beginning_; }

    bool giveUp() {
        gaveUp_ = true;
        return false;
    }

    // Matches the chain of nodes from node at the input; recursion keeps the
    // input of each choice so that it can be taken back.
    bool match(size_t node) {
        if (gaveUp_ || depth_ >= kMostDepth) return giveUp();
        struct Depth {
            int& depth;
            explicit Depth(int& d) : depth(d) { ++depth; }
            ~Depth() { --depth; }
        } guard(depth_);
        for (size_t scan = node; scan != kNoNode;) {
            if (++steps_ > kMostSteps) return giveUp();
            size_t next = nextNode(program_, scan);
            const uint8_t op = opcode(program_, scan);
            switch (op) {
                case kEnd: return true;
                case kBeginning:
                    if (!atBeginning()) return false;
                    break;
                case kEnding:
                    if (*input_ != '\0') return false;
                    break;
                case kAny:
                case kAnyOf:
                case kAnyBut:
                    if (!single(scan, *input_)) return false;
                    ++input_;
                    break;
                case kLiteral: {
                    const char* literal = operandText(program_, scan);
                    const size_t length = std::strlen(literal);
                    if (std::strncmp(literal, input_, length) != 0) return false;
                    input_ += length;
                    break;
                }
                case kNothing:
                case kBack: break;
                case kWordStart:
                    if (!isWordCharacter(*input_) || (!atBeginning() && isWordCharacter(input_[-1]))) return false;
                    break;
                case kWordEnd:
                    if (isWordCharacter(*input_)) return false;
                    break;
                case kLetterRunStart:
                    if (!isLetter(*input_) || (!atBeginning() && isLetter(input_[-1]))) return false;
                    break;
                case kLetterRunEnd:
                    if (isLetter(*input_) || *input_ == kApostrophe) return false;
                    break;
                case kAlternative:
                    if (opcode(program_, next) != kAlternative) {
                        next = operand(scan);  // no choice: no need to recurse
                        break;
                    }
                    return alternatives(scan);
                case kStar:
                case kPlus: return closure(scan, next, op == kStar ? 0 : 1);
                default:
                    if (op > kOpen && op < kOpen + TOP_REGEXP_GROUPS) return group(start_[op - kOpen], next);
                    if (op > kClose && op < kClose + TOP_REGEXP_GROUPS) return group(end_[op - kClose], next);
                    return false;
            }
            scan = next;
        }
        return false;
    }

    // Each alternative in turn from the same input; the first that leads to
    // a match wins.
    bool alternatives(size_t scan) {
        const char* saved = input_;
        for (; scan != kNoNode && opcode(program_, scan) == kAlternative; scan = nextNode(program_, scan)) {
            if (match(operand(scan))) return true;
            input_ = saved;
            if (gaveUp_) return false;
        }
        return false;
    }

    // Marks where a group opens or closes once the rest has matched; a
    // later pass through the same group (inside a loop) has set it already.
    bool group(const char*& mark, size_t next) {
        const char* saved = input_;
        if (!match(next)) return false;
        if (!mark) mark = saved;
        return true;
    }

    // A simple closure: the longest repetition first, then shorter ones, each
    // tried only where the literal that follows can begin.
    bool closure(size_t scan, size_t next, int least) {
        const char nextCharacter = opcode(program_, next) == kLiteral ? operandText(program_, next)[0] : '\0';
        const char* saved = input_;
        for (long count = repeat(operand(scan)); count >= least; --count) {
            input_ = saved + count;
            if ((nextCharacter == '\0' || *input_ == nextCharacter) && match(next)) return true;
            if (gaveUp_) return false;
        }
        return false;
    }

    bool single(size_t node, char c) const {
        if (c == '\0') return false;
        switch (opcode(program_, node)) {
            case kAny: return true;
            case kLiteral: return operandText(program_, node)[0] == c;
            case kAnyOf: return std::strchr(operandText(program_, node), c) != nullptr;
            case kAnyBut: return std::strchr(operandText(program_, node), c) == nullptr;
            default: return false;
        }
    }

    // How many times the simple node matches from the input on.
    long repeat(size_t node) const {
        const char* p = input_;
        while (single(node, *p)) ++p;
        return p - input_;
    }

    const std::vector<uint8_t>& program_;
    const SNVGraphemeRow* graphemes_;
    const char* beginning_;
    const char* input_ = nullptr;
    const char* start_[TOP_REGEXP_GROUPS] = {};
    const char* end_[TOP_REGEXP_GROUPS] = {};
    long steps_ = 0;
    int depth_ = 0;
    bool gaveUp_ = false;
};

// Where the expression first matches in text, or null.
const char* search(const TopRegExp& expression, const char* text, Matcher& matcher) {
    if (!expression.required.empty() && !std::strstr(text, expression.required.c_str())) return nullptr;
    if (expression.anchored) return matcher.tryAt(text) ? text : nullptr;
    if (expression.firstCharacter) {
        for (const char* s = std::strchr(text, expression.firstCharacter); s && !matcher.gaveUp();
             s = std::strchr(s + 1, expression.firstCharacter))
            if (matcher.tryAt(s)) return s;
        return nullptr;
    }
    const char* s = text;
    do {
        if (matcher.tryAt(s)) return s;
    } while (*s++ != '\0' && !matcher.gaveUp());
    return nullptr;
}

void forget(TopRegExp& expression) {
    expression.matched = 0;
    expression.abandoned = 0;
    expression.match[0] = '\0';
    for (int g = 0; g < TOP_REGEXP_GROUPS; ++g) expression.groupStart[g] = expression.groupEnd[g] = -1;
}

// The replacement with the last match put in, or null when too long.
const char* substitute(TopRegExp& expression) {
    std::string out;
    const std::string& replacement = expression.replacement;
    for (size_t i = 0; i < replacement.size(); ++i) {
        char c = replacement[i];
        const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        int group = -1;
        if (c == '&') {
            group = 0;
        } else if (c == '\\' && next >= '0' && next <= '9') {
            group = next - '0';
            ++i;
        }
        if (group < 0) {
            if (c == '\\' && (next == '\\' || next == '&')) {
                c = next;
                ++i;
            }
            out += c;
        } else if (expression.groupStart[group] >= 0 && expression.groupEnd[group] >= expression.groupStart[group]) {
            const int32_t from = expression.groupStart[group] - expression.groupStart[0];
            out.append(expression.match + from,
                       static_cast<size_t>(expression.groupEnd[group] - expression.groupStart[group]));
        }
        if (out.size() > static_cast<size_t>(expression.sizeLimit)) return nullptr;
    }
    std::memcpy(expression.substituted, out.c_str(), out.size() + 1);
    return expression.substituted;
}

}  // namespace

int32_t RegExpExec(TopRegExp* expression, const char* text) {
    if (!expression || !text || expression->program.empty()) return -1;
    forget(*expression);
    Matcher matcher(*expression, text);
    const char* found = search(*expression, text, matcher);
    if (!found) {
        expression->abandoned = matcher.gaveUp();
        return -1;
    }
    const long length = matcher.end(0) - matcher.start(0);
    if (length > expression->sizeLimit) {
        expression->abandoned = 1;
        return -1;
    }
    for (int g = 0; g < TOP_REGEXP_GROUPS; ++g) {
        if (!matcher.start(g) || !matcher.end(g)) continue;
        expression->groupStart[g] = static_cast<int32_t>(matcher.start(g) - text);
        expression->groupEnd[g] = static_cast<int32_t>(matcher.end(g) - text);
    }
    std::memcpy(expression->match, found, static_cast<size_t>(length));
    expression->match[length] = '\0';
    expression->matched = 1;
    return static_cast<int32_t>(found - text);
}

const char* RegExpSubstitute(TopRegExp* expression) {
    if (!expression || !expression->matched) return nullptr;
    try {
        return substitute(*expression);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
