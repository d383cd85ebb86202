// The compiled form of a regular expression, shared by the compiler and the
// matcher. A program is a marker byte followed by nodes of three bytes:
// {opcode, offset of the next node (16 bits, low byte first)}; a literal or a
// class carries its characters after the node, ended by a zero. The offset of
// a back node counts backwards; an offset of 0 means no next node.
#pragma once

#include <cstdint>
#include <vector>

namespace top {

constexpr uint8_t kProgramMarker = 0x9C;

enum RegExpOpcode : uint8_t {
    kEnd = 0,          // end of the program: a match
    kBeginning = 1,    // beginning of the text
    kEnding = 2,       // end of the text
    kAny = 3,          // any character
    kAnyOf = 4,        // any character of the operand
    kAnyBut = 5,       // any character not in the operand
    kAlternative = 6,  // try the operand node, else the next alternative
    kBack = 7,         // loop back
    kLiteral = 8,      // the operand
    kNothing = 9,      // matches the empty text
    kStar = 10,        // the simple operand node, zero or more times
    kPlus = 11,        // the simple operand node, one or more times
    kWordStart = 12,
    kWordEnd = 13,
    kLetterRunStart = 14,
    kLetterRunEnd = 15,
    kOpen = 20,   // 21 to 29 open group 1 to 9
    kClose = 30,  // 31 to 39 close group 1 to 9
};

constexpr size_t kNodeSize = 3;
constexpr size_t kNoNode = 0;  // node positions start after the marker, so 0 is never a node

inline uint8_t opcode(const std::vector<uint8_t>& program, size_t node) { return program[node]; }

inline size_t nextOffset(const std::vector<uint8_t>& program, size_t node) {
    return program[node + 1] | (program[node + 2] << 8);
}

// The node after this one, or kNoNode.
inline size_t nextNode(const std::vector<uint8_t>& program, size_t node) {
    const size_t offset = nextOffset(program, node);
    if (offset == 0) return kNoNode;
    return opcode(program, node) == kBack ? node - offset : node + offset;
}

// Where the node's operand (characters or a node) begins.
inline size_t operand(size_t node) { return node + kNodeSize; }

inline const char* operandText(const std::vector<uint8_t>& program, size_t node) {
    return reinterpret_cast<const char*>(program.data() + operand(node));
}

}  // namespace top
