// Writes automaton files from a small description, so that no binary file
// is kept: symbols, classes with their output texts and attribute rows, and
// states with their transitions. The
// sections are packed one after the other (as mode R reads them), or placed
// at given offsets with filler bytes between them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace automa_fixture {

struct Arc {
    uint8_t symbol;
    bool final;
    uint16_t target;      // non-final arcs
    uint8_t classNumber;  // the output class, or the class of a final arc
};
// A step to another state that makes classNumber the best candidate.
inline Arc step(uint8_t symbol, uint16_t target, uint8_t outputClass) { return {symbol, false, target, outputClass}; }
// A final arc: accepts the pair when it reads the sequence's last symbol.
inline Arc accept(uint8_t symbol, uint8_t classNumber) { return {symbol, true, 0, classNumber}; }

struct OutputClass {
    std::string text;
    std::vector<uint8_t> attributes;  // written followed by 255, padded with 0 to the row length
};

struct Description {
    std::vector<std::string> symbols;  // N symbol texts
    std::vector<OutputClass> classes;  // M classes; the last is the default
    std::vector<std::vector<Arc>> states;
    int leftEnd = -1;    // B; default 2N + 1
    int columns = -1;    // C; default 2N + 2
    int rowLength = -1;  // R; default the longest attribute row plus its 255
};

// Where each section starts, in increasing order; 0 places it right after
// the one before.
struct Placement {
    size_t secondHeader = 0;
    size_t symbols = 0;
    size_t transitions = 0;
};

// The file and where its parts lie, for tests that damage a part.
struct Written {
    std::string bytes;
    size_t secondHeader, symbols, transitions, stateRows, lists, end;
    size_t symbolPool, outputPool, attributes;
};

namespace detail {
inline void put(std::string& out, uint32_t value, int bytes) {
    for (int b = bytes - 1; b >= 0; --b) out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}
inline void putAt(std::string& out, size_t at, uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out[at + b] = static_cast<char>((value >> (8 * (bytes - 1 - b))) & 0xFF);
}
inline std::string pool(const std::vector<std::string>& texts) {
    std::string p;
    for (const std::string& t : texts) {
        put(p, static_cast<uint32_t>(t.size()), 1);
        p += t;
        p.push_back('\0');
    }
    return p;
}
// Filler up to offset.
inline void moveTo(std::string& out, size_t offset) {
    if (offset > out.size()) out.append(offset - out.size(), '\xEE');
}
}  // namespace detail

inline std::string symbolSection(const Description& d, size_t* symbolPool, size_t* outputPool, size_t* attributes) {
    using detail::put;
    const int n = static_cast<int>(d.symbols.size());
    size_t longest = 0;
    std::vector<std::string> texts;
    for (const OutputClass& c : d.classes) {
        longest = std::max(longest, c.attributes.size());
        texts.push_back(c.text);
    }
    const size_t rowLength = d.rowLength >= 0 ? size_t(d.rowLength) : longest + 1;
    std::string s = "\x07\x08\x09";  // kept
    put(s, 0, 2);                    // the length, below
    put(s, d.leftEnd >= 0 ? d.leftEnd : 2 * n + 1, 1);
    s += "\x0A\x0B\x0C";  // kept
    const std::string symbols = detail::pool(d.symbols);
    put(s, static_cast<uint32_t>(symbols.size()), 2);
    *symbolPool = s.size();
    s += symbols;
    const std::string outputs = detail::pool(texts);
    put(s, static_cast<uint32_t>(outputs.size()), 2);
    *outputPool = s.size();
    s += outputs;
    put(s, static_cast<uint32_t>(rowLength), 1);
    *attributes = s.size();
    for (const OutputClass& c : d.classes) {
        std::string row(c.attributes.begin(), c.attributes.end());
        row.push_back('\xFF');
        row.resize(rowLength, '\0');
        s += row;
    }
    detail::putAt(s, 3, static_cast<uint32_t>(s.size()), 2);
    return s;
}

inline std::string transitionSection(const Description& d) {
    using detail::put;
    std::string s = "\x0D\x0E\x0F";  // kept
    put(s, 4, 1);                    // W
    put(s, 4, 1);                    // T
    std::string lists;
    for (const auto& arcs : d.states) {
        put(s, static_cast<uint32_t>(lists.size()), 3);
        put(s, static_cast<uint32_t>(arcs.size()), 1);
        for (const Arc& a : arcs) {
            put(lists, a.symbol | (a.final ? 0x80u : 0u), 1);
            put(lists, a.final ? a.classNumber : a.target, 2);
            put(lists, a.final ? 0u : a.classNumber, 1);
        }
    }
    return s + lists;
}

inline Written write(const Description& d, const Placement& at = {}) {
    using detail::put;
    using detail::putAt;
    Written w{};
    std::string& f = w.bytes;
    f = "\x01\x02\x03";             // kept
    f.append(2 + 2 + 2 + 3, '\0');  // the offsets, below

    detail::moveTo(f, at.secondHeader ? at.secondHeader : f.size());
    w.secondHeader = f.size();
    f += "\x10\x11\x12\x13";  // kept
    put(f, 0x14151617, 4);    // kept
    put(f, 0x18191A1B, 4);    // kept
    put(f, 0x1C, 1);          // kept
    const int n = static_cast<int>(d.symbols.size());
    put(f, n, 1);
    f += "\x1D\x1E\x1F";  // kept
    put(f, d.columns >= 0 ? d.columns : 2 * n + 2, 2);
    put(f, static_cast<uint32_t>(d.classes.size()), 2);
    put(f, static_cast<uint32_t>(d.states.size()), 3);

    detail::moveTo(f, at.symbols ? at.symbols : f.size());
    w.symbols = f.size();
    size_t symbolPool = 0, outputPool = 0, attributes = 0;
    f += symbolSection(d, &symbolPool, &outputPool, &attributes);
    w.symbolPool = w.symbols + symbolPool;
    w.outputPool = w.symbols + outputPool;
    w.attributes = w.symbols + attributes;

    detail::moveTo(f, at.transitions ? at.transitions : f.size());
    w.transitions = f.size();
    w.stateRows = w.transitions + 5;
    w.lists = w.stateRows + 4 * d.states.size();
    f += transitionSection(d);
    w.end = f.size();

    putAt(f, 3, static_cast<uint32_t>(w.secondHeader), 2);
    putAt(f, 5, static_cast<uint32_t>(w.symbols), 2);
    putAt(f, 7, static_cast<uint32_t>(w.transitions), 2);
    putAt(f, 9, static_cast<uint32_t>(w.end), 3);
    return w;
}

}  // namespace automa_fixture
