// The error table of the engines: a code, the stage it belongs to and its
// text; the engine's name and the stage go before the text.
#include <string>
#include "regexpr.h"

namespace outlook::regexpr {

namespace {

struct ErrorRow {
    // The key of the lookup. The scan stops at the first row that matches, so a second row with
    // the same code would never be reached.
    int code;
    const char* stage;  // null: the text stands alone
    const char* text;
};

// Codes 103 and 104 share one text, so only the code tells an unclosed group, "(a", from a stray
// closing parenthesis, "a)". The numbering has gaps, and a code in a gap, such as 1013, is still
// raised as an error but has no text of its own here.
constexpr ErrorRow kErrors[] = {
    {0, nullptr, "No errors"},
    {100, "comp", "Null Argument"},
    {101, "comp", "Regexp Too Big"},
    {102, "comp", "ParseReg Too Many ()"},
    {103, "comp", "ParseReg Unmatched ()"},
    {104, "comp", "ParseReg Unmatched ()"},
    {105, "comp", "ParseReg Junk On End"},
    {106, "comp", "*+ Operand Could Be Empty"},
    {107, "comp", "Nested *?+"},
    {108, "comp", "Bad Hex Digit"},
    {109, "comp", "Invalid [] Range"},
    {110, "comp", "Parse Atom Trailing \\"},
    {111, "comp", "No Hex Code After \\x"},
    {112, "comp", "Hex Code After \\x Is Too Big"},
    {113, "comp", "Unmatched []"},
    {114, "comp", "Internal Urp"},
    {115, "comp", "?+*{ Follows Nothing"},
    {116, "comp", "Trailing \\"},
    {119, "comp", "RarseAtom Internal Disaster"},
    {122, "comp", "BRACES Argument Too Big"},
    {124, "comp", "BRACE Min Param Greater then Max"},
    {125, "comp", "Unclosed (?#Comment)"},
    {127, "comp", "Urecognized Modifier"},
    {128, "comp", "LinePairedSeparator must countain two different chars or no chars at all"},
    {1000, "exec", "RegRepeat Called Inappropriately"},
    {1001, "exec", "MatchPrim Memory Corruption"},
    {1002, "exec", "MatchPrim Corrupted Pointers"},
    {1003, "exec", "Not Assigned Expression Property"},
    {1004, "exec", "Corrupted Program"},
    {1005, "exec", "No Input String Specified"},
    {1006, "exec", "Offset Must Be Greater Then 0"},
    {1007, "exec", "ExecNext Without Exec[Pos]"},
    {1008, "exec", "GetInputString Without InputString"},
    {1011, "dump", "Corrupted Opcode"},
    {1014, "exec", "Loop Stack Exceeded"},
    {1015, "exec", "Loop Without LoopEntry !"},
    {2000, "misc", "Bad p-code imported"},
};

}  // namespace

// Scans the table from the top. For "TRegExpr" and 103 it builds "TRegExpr(comp): ParseReg
// Unmatched ()". Rows with a stage need a non-null engineName, since a std::string is built from
// it.
std::string errorText(const char* engineName, int code) {
    for (const ErrorRow& row : kErrors) {
        if (row.code != code) continue;
        if (!row.stage) return row.text;
        return std::string(engineName) + "(" + row.stage + "): " + row.text;
    }
    // An unlisted code gets this bare text, without engine name or stage, so the number itself is
    // lost from the message.
    return "Unknown error";
}

}  // namespace outlook::regexpr
