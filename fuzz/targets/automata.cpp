// Context automaton files, loaded in each of the three modes and applied to
// a few words: short ones, one longer than the 64 symbols a word may hold,
// and one taken from the input's last bytes.
#include <string>
#include <vector>
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "snv/automa.h"

namespace fuzz {

namespace {

// Every printable ASCII character once: more than 64 symbols in any
// automaton whose symbols are letters.
std::string printable() {
    std::string s;
    for (char c = ' '; c < '\x7F'; ++c) s.push_back(c);
    return s;
}

void applyWords(SNVAutomaHolder* holder, SNVAutomaWork* work, const std::vector<std::string>& words) {
    static std::vector<char> text(SNV_AUTOMA_TEXT_SIZE);
    static std::vector<uint8_t> bytes(SNV_AUTOMA_BYTES_SIZE);
    for (const std::string& word : words) {
        SNVAutomaApply2Work(holder, work, word.c_str(), text.data(), bytes.data());
        SNVAutomaApply1(holder, word.c_str(), text.data());
        SNVAutomaApply2(holder, word.c_str(), text.data(), bytes.data());
    }
}

}  // namespace

int automata(const uint8_t* data, size_t size) {
    static SNVAutomaWork* work = nullptr;
    if (!work && SNVAutomaWorkCreate(&work) != SNV_OK) return 0;
    const std::string path = writeInput(data, size, ".fst");
    const size_t tail = size < 12 ? size : 12;
    const std::vector<std::string> words = {"a", "ab", "abcdef", printable(),
                                            tail ? textOf(data + size - tail, tail) : ""};
    // Mode R with and without its own work area, M and D.
    for (const char* mode : {"R", "M", "D", "r"}) {
        SNVAutomaHolder* holder = nullptr;
        const std::string name = mode + path;
        const SNVResult r = mode[0] == 'r' ? SNVAutomaLoadWithWork(&holder, name.c_str(), quietLog())
                                           : SNVAutomaLoad(&holder, name.c_str(), quietLog());
        if (r == SNV_OK) applyWords(holder, work, words);
        SNVAutomaFree(holder);
    }
    return 0;
}

}  // namespace fuzz
