// The loaded automaton and the work area, shared by the loader and the apply
// routines. Both are plain records: the loader moves an automaton into one
// block with its work area by copying it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "snv/automa.h"
#include "snv/bin.h"

namespace snv::automa {

enum Mode : uint8_t { kDense = 0, kMapped = 1, kDisk = 2 };

// Symbols are 7-bit numbers: the input symbols 0 to N - 1, the right context
// up to 2N, the left end B.
constexpr unsigned kSymbolLimit = 128;
constexpr unsigned kMaxInputSymbols = 63;  // 2N must stay below kSymbolLimit
constexpr unsigned kRecordSize = 4;        // a state row and a transition record
constexpr int kNoSymbol = -1;

// Left sequence: the symbol, the symbols before it, B; right sequence: the
// symbol, the symbols after it (plus N), 2N.
constexpr unsigned kMaxSequence = SNV_AUTOMA_MAX_SYMBOLS + 1;

// The header values as the file holds them; those the apply routines do not
// use are kept as they are.
struct Header {
    uint8_t kept[3];
    uint16_t secondHeaderOffset;
    uint16_t symbolOffset;
    uint16_t transitionOffset;
    uint32_t transitionEnd;
};
struct SecondHeader {
    uint8_t kept[4];
    uint32_t keptWords[2];
    uint8_t keptByte;
    uint8_t symbolCount;  // N
    uint8_t keptTail[3];
    uint16_t columns;     // C
    uint16_t classCount;  // M
    uint32_t stateCount;  // S
};
struct SymbolHeader {
    uint8_t kept[3];
    uint16_t length;
    uint8_t leftEnd;  // B
    uint8_t keptTail[3];
    uint16_t symbolPoolSize;
    uint16_t outputPoolSize;
    uint8_t rowLength;  // R
};
struct TransitionHeader {
    uint8_t kept[3];
    uint8_t stateRowSize;    // W
    uint8_t transitionSize;  // T
};

// One cell of the dense table of mode R.
struct DenseEntry {
    uint32_t target;
    uint32_t finalClass;  // UINT32_MAX unless final
    uint32_t outputClass;
    uint8_t final;
    uint8_t present;
};

struct OutputText {
    uint32_t offset;  // of its first character in the output pool
    uint8_t length;
};

// What a walk step found for a symbol in a state.
struct Transition {
    bool final;
    uint32_t target;
    uint32_t classNumber;  // the output class, or the class of a final transition
};

}  // namespace snv::automa

struct SNVAutoma {
    snv::automa::Header header;
    snv::automa::SecondHeader second;
    snv::automa::SymbolHeader symbols;
    snv::automa::TransitionHeader transitions;
    uint8_t mode;
    SNVMappedFile* mapped;  // M
    SNVBin* bin;            // D
    SNVLogContext* log;

    char* symbolPool;  // copies of the file's pools, every text ended by a zero
    char* outputPool;
    snv::automa::OutputText* outputs;  // M
    uint8_t* attributes;               // M rows of R bytes
    uint8_t* attributeLengths;         // M: the bytes before each row's 255
    int16_t symbolOf[256];             // per character, the first symbol whose text it is, or kNoSymbol

    snv::automa::DenseEntry* table;  // R: S x columns
    uint32_t tableColumns;
    const uint8_t* stateRows;  // M: inside the view
    const uint8_t* lists;
    size_t stateRowsOffset;  // M and D: file offsets of the state rows and the list area
    size_t listsOffset;
    size_t listsSize;

    int32_t defaultClass;  // M - 1
    SNVAutomaWork* work;   // behind the record when loaded with work, else null
};

struct SNVAutomaWork {
    uint8_t word[SNV_AUTOMA_MAX_SYMBOLS];
    uint8_t left[snv::automa::kMaxSequence + 1];
    uint8_t right[snv::automa::kMaxSequence + 1];
    int32_t answers[SNV_AUTOMA_MAX_SYMBOLS];
    // Failed pairs of the current position: per right count q, the fewest
    // left symbols after which a walk failed on a left symbol; per left count
    // p, the fewest right symbols after which one failed on a right symbol.
    uint8_t leftFailure[snv::automa::kMaxSequence + 1];
    uint8_t rightFailure[snv::automa::kMaxSequence + 1];
};

namespace snv::automa {

// The transition of state on symbol, when there is one. The lists were
// checked at load.
bool findTransition(SNVAutoma* a, uint32_t state, unsigned symbol, Transition* found);

// Decodes one 4-byte transition record.
inline Transition decodeTransition(const uint8_t* r) {
    const bool final = (r[0] & 0x80u) != 0;
    const uint32_t target = (uint32_t(r[1]) << 8) | r[2];
    return {final, final ? 0u : target, final ? uint32_t(r[2]) : uint32_t(r[3])};
}

inline uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline uint32_t be24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }

}  // namespace snv::automa
