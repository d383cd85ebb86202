// Loading an automaton file in its three modes. The file is untrusted: every
// offset, size, text and list is checked against the file and its section
// before anything is read through it, so that applying can follow the lists
// without checking them again.
#include <cstring>
#include "automa_internal.h"
#include "plat/files.h"
#include "snv/portable.h"

namespace {

using namespace snv::automa;

constexpr size_t kHeaderSize = 12;
constexpr size_t kSecondHeaderSize = 24;
constexpr size_t kSectionHeadSize = 5;  // three kept bytes and a 16-bit length, or W and T

// Where the sections come from. Mode R reads the file from start to end
// (the sections follow one another, offsets are not used); modes M and D
// read each range at its offset and refuse one past the end of the file.
// What fetch answers stays valid until the next fetch (in mode M for as long
// as the file is mapped).
class Source {
public:
    Source(SNVAutoma* a, FILE* stream, size_t fileSize) : a_(a), stream_(stream), fileSize_(fileSize) {}
    ~Source() {
        SNVFree(buffer_);
        if (stream_) SNVFileClose(stream_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // The length bytes at offset, or null (noMemory() says whether memory ran out).
    const uint8_t* fetch(size_t offset, size_t length) {
        static const uint8_t kNothing = 0;
        if (a_->mode == kDense) return readNext(length);
        if (offset > fileSize_ || length > fileSize_ - offset) return nullptr;
        if (length == 0) return &kNothing;
        if (a_->mode == kMapped) return static_cast<const uint8_t*>(a_->mapped->view) + offset;
        return static_cast<const uint8_t*>(SNVBinGetBuffer(a_->bin, offset, length, 1));
    }
    bool noMemory() const { return noMemory_; }
    size_t fileSize() const { return fileSize_; }

private:
    const uint8_t* readNext(size_t length) {
        if (length > capacity_) {
            void* grown = SNVRealloc(buffer_, length);
            if (!grown) {
                noMemory_ = true;
                return nullptr;
            }
            buffer_ = static_cast<uint8_t*>(grown);
            capacity_ = length;
        }
        if (length && SNVFileRead(buffer_, 1, length, stream_) != length) return nullptr;
        return buffer_ ? buffer_ : reinterpret_cast<const uint8_t*>("");
    }

    SNVAutoma* a_;
    FILE* stream_;
    size_t fileSize_;
    uint8_t* buffer_ = nullptr;
    size_t capacity_ = 0;
    bool noMemory_ = false;
};

// Reads big-endian fields from a range; past its end every read gives 0 and
// ok turns false.
struct Fields {
    const uint8_t* at;
    size_t left;
    bool ok = true;

    const uint8_t* take(size_t n) {
        if (!ok || n > left) {
            ok = false;
            return nullptr;
        }
        const uint8_t* p = at;
        at += n;
        left -= n;
        return p;
    }
    uint32_t number(size_t bytes) {
        const uint8_t* p = take(bytes);
        uint32_t v = 0;
        for (size_t i = 0; p && i < bytes; ++i) v = (v << 8) | p[i];
        return v;
    }
    uint8_t u8() { return static_cast<uint8_t>(number(1)); }
    void copy(uint8_t* to, size_t n) {
        if (const uint8_t* p = take(n)) std::memcpy(to, p, n);
    }
};

SNVResult fetchFailed(const Source& source) { return source.noMemory() ? SNV_ERR_NO_MEMORY : SNV_ERR_DATA_FILE; }

template <typename T>
T* allocate(size_t count) {
    void* p = SNVMalloc(count ? count * sizeof(T) : 1);
    if (p) std::memset(p, 0, count ? count * sizeof(T) : 1);
    return static_cast<T*>(p);
}

SNVResult readHeaders(SNVAutoma* a, Source& source) {
    const uint8_t* h = source.fetch(0, kHeaderSize);
    if (!h) return fetchFailed(source);
    Fields f{h, kHeaderSize};
    Header& header = a->header;
    f.copy(header.kept, 3);
    header.secondHeaderOffset = static_cast<uint16_t>(f.number(2));
    header.symbolOffset = static_cast<uint16_t>(f.number(2));
    header.transitionOffset = static_cast<uint16_t>(f.number(2));
    header.transitionEnd = f.number(3);

    const uint8_t* s = source.fetch(header.secondHeaderOffset, kSecondHeaderSize);
    if (!s) return fetchFailed(source);
    Fields g{s, kSecondHeaderSize};
    SecondHeader& second = a->second;
    g.copy(second.kept, 4);
    second.keptWords[0] = g.number(4);
    second.keptWords[1] = g.number(4);
    second.keptByte = g.u8();
    second.symbolCount = g.u8();
    g.copy(second.keptTail, 3);
    second.columns = static_cast<uint16_t>(g.number(2));
    second.classCount = static_cast<uint16_t>(g.number(2));
    second.stateCount = g.number(3);
    // Symbols up to 2N must fit in 7 bits; state 0 is where every walk starts.
    if (second.symbolCount > kMaxInputSymbols || second.stateCount == 0) return SNV_ERR_DATA_FILE;
    a->defaultClass = int32_t(second.classCount) - 1;
    return SNV_OK;
}

// Copies a pool of count texts (u8 length, the characters, a zero byte) and
// notes where each text starts; every text must lie inside the pool. The
// copy ends each text with a zero whatever the file holds there.
bool readPool(Fields& f, uint32_t poolSize, uint32_t count, char** pool, OutputText* texts, bool* noMemory) {
    const uint8_t* bytes = f.take(poolSize);
    if (!bytes) return false;
    *pool = allocate<char>(poolSize + 1);
    if (!*pool) {
        *noMemory = true;
        return false;
    }
    std::memcpy(*pool, bytes, poolSize);
    size_t at = 0;
    for (uint32_t t = 0; t < count; ++t) {
        if (at >= poolSize) return false;
        const size_t length = static_cast<uint8_t>((*pool)[at]);
        if (length + 2 > poolSize - at) return false;
        texts[t] = {static_cast<uint32_t>(at + 1), static_cast<uint8_t>(length)};
        (*pool)[at + 1 + length] = '\0';
        at += length + 2;
    }
    return true;
}

// For each character, the first symbol whose text is that one character.
void mapSymbols(SNVAutoma* a, const OutputText* texts) {
    for (int16_t& s : a->symbolOf) s = kNoSymbol;
    for (uint32_t t = 0; t < a->second.symbolCount; ++t) {
        if (texts[t].length != 1) continue;
        const auto c = static_cast<uint8_t>(a->symbolPool[texts[t].offset]);
        if (a->symbolOf[c] == kNoSymbol) a->symbolOf[c] = static_cast<int16_t>(t);
    }
}

// The attribute rows, each of which must hold its ending byte 255.
SNVResult readAttributes(SNVAutoma* a, Fields& f) {
    const uint32_t rows = a->second.classCount;
    const size_t rowLength = a->symbols.rowLength;
    const uint8_t* bytes = f.take(rows * rowLength);
    if (!bytes) return SNV_ERR_DATA_FILE;
    a->attributes = allocate<uint8_t>(rows * rowLength);
    a->attributeLengths = allocate<uint8_t>(rows);
    if (!a->attributes || !a->attributeLengths) return SNV_ERR_NO_MEMORY;
    std::memcpy(a->attributes, bytes, rows * rowLength);
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* row = a->attributes + r * rowLength;
        const void* end = std::memchr(row, 255, rowLength);
        if (!end) return SNV_ERR_DATA_FILE;
        a->attributeLengths[r] = static_cast<uint8_t>(static_cast<const uint8_t*>(end) - row);
    }
    return SNV_OK;
}

SNVResult readSymbolSection(SNVAutoma* a, Source& source) {
    const size_t offset = a->header.symbolOffset;
    const uint8_t* head = source.fetch(offset, kSectionHeadSize);
    if (!head) return fetchFailed(source);
    SymbolHeader& sh = a->symbols;
    std::memcpy(sh.kept, head, 3);
    sh.length = static_cast<uint16_t>(be16(head + 3));
    if (sh.length < kSectionHeadSize) return SNV_ERR_DATA_FILE;
    const uint8_t* body = source.fetch(offset + kSectionHeadSize, sh.length - kSectionHeadSize);
    if (!body) return fetchFailed(source);

    Fields f{body, sh.length - kSectionHeadSize};
    sh.leftEnd = f.u8();
    f.copy(sh.keptTail, 3);
    sh.symbolPoolSize = static_cast<uint16_t>(f.number(2));
    OutputText symbolTexts[kMaxInputSymbols];
    bool noMemory = false;
    if (!f.ok || !readPool(f, sh.symbolPoolSize, a->second.symbolCount, &a->symbolPool, symbolTexts, &noMemory)) {
        return noMemory ? SNV_ERR_NO_MEMORY : SNV_ERR_DATA_FILE;
    }
    mapSymbols(a, symbolTexts);
    sh.outputPoolSize = static_cast<uint16_t>(f.number(2));
    a->outputs = allocate<OutputText>(a->second.classCount);
    if (!a->outputs) return SNV_ERR_NO_MEMORY;
    if (!f.ok || !readPool(f, sh.outputPoolSize, a->second.classCount, &a->outputPool, a->outputs, &noMemory)) {
        return noMemory ? SNV_ERR_NO_MEMORY : SNV_ERR_DATA_FILE;
    }
    sh.rowLength = f.u8();
    if (!f.ok || sh.leftEnd >= kSymbolLimit) return SNV_ERR_DATA_FILE;
    return readAttributes(a, f);
}

// Whether a state's list lies inside the list area and holds only symbols
// below C and targets below S.
bool listFits(const SNVAutoma* a, const uint8_t* row, size_t* listOffset, size_t* count) {
    *listOffset = be24(row);
    *count = row[3];
    return *listOffset <= a->listsSize && *count * kRecordSize <= a->listsSize - *listOffset;
}

bool transitionsValid(const SNVAutoma* a, const uint8_t* list, size_t count) {
    for (size_t t = 0; t < count; ++t) {
        const uint8_t* r = list + t * kRecordSize;
        if ((r[0] & 0x7Fu) >= a->second.columns) return false;
        const Transition tr = decodeTransition(r);
        if (!tr.final && tr.target >= a->second.stateCount) return false;
    }
    return true;
}

// Mode R: the dense table of S x min(C, 128) cells (no symbol reaches a
// column from 128 on). The first transition of a symbol in a list wins, as
// in the list search of the other modes.
SNVResult buildDenseTable(SNVAutoma* a, const uint8_t* rows, const uint8_t* lists) {
    const uint32_t states = a->second.stateCount;
    a->tableColumns = a->second.columns < kSymbolLimit ? a->second.columns : kSymbolLimit;
    size_t cells = 0;
    size_t bytes = 0;
    if (__builtin_mul_overflow(size_t(states), size_t(a->tableColumns), &cells) ||
        __builtin_mul_overflow(cells, sizeof(DenseEntry), &bytes) || bytes > PTRDIFF_MAX) {
        return SNV_ERR_DATA_FILE;
    }
    a->table = allocate<DenseEntry>(cells);
    if (!a->table) return SNV_ERR_NO_MEMORY;
    for (uint32_t s = 0; s < states; ++s) {
        size_t offset = 0, count = 0;
        const uint8_t* row = rows + size_t(s) * kRecordSize;
        if (!listFits(a, row, &offset, &count) || !transitionsValid(a, lists + offset, count)) return SNV_ERR_DATA_FILE;
        for (size_t t = 0; t < count; ++t) {
            const uint8_t* r = lists + offset + t * kRecordSize;
            DenseEntry& cell = a->table[size_t(s) * a->tableColumns + (r[0] & 0x7Fu)];
            if (cell.present) continue;
            const Transition tr = decodeTransition(r);
            cell = {tr.target, tr.final ? tr.classNumber : UINT32_MAX, tr.final ? 0u : tr.classNumber,
                    uint8_t(tr.final), 1};
        }
    }
    return SNV_OK;
}

// Modes M and D: every state's list checked where it lies in the file.
SNVResult checkLists(SNVAutoma* a, Source& source) {
    for (uint32_t s = 0; s < a->second.stateCount; ++s) {
        const uint8_t* row = source.fetch(a->stateRowsOffset + size_t(s) * kRecordSize, kRecordSize);
        if (!row) return fetchFailed(source);
        size_t offset = 0, count = 0;
        if (!listFits(a, row, &offset, &count)) return SNV_ERR_DATA_FILE;
        const uint8_t* list = source.fetch(a->listsOffset + offset, count * kRecordSize);
        if (!list) return fetchFailed(source);
        if (!transitionsValid(a, list, count)) return SNV_ERR_DATA_FILE;
    }
    return SNV_OK;
}

SNVResult readTransitionSection(SNVAutoma* a, Source& source) {
    const size_t offset = a->header.transitionOffset;
    const size_t end = a->header.transitionEnd;
    if (end < offset + kSectionHeadSize) return SNV_ERR_DATA_FILE;
    if (a->mode != kDense && end > source.fileSize()) return SNV_ERR_DATA_FILE;
    const uint8_t* head = source.fetch(offset, kSectionHeadSize);
    if (!head) return fetchFailed(source);
    TransitionHeader& th = a->transitions;
    std::memcpy(th.kept, head, 3);
    th.stateRowSize = head[3];
    th.transitionSize = head[4];
    if (th.stateRowSize != kRecordSize || th.transitionSize != kRecordSize) return SNV_ERR_DATA_FILE;

    const size_t body = end - offset - kSectionHeadSize;
    const size_t rowBytes = size_t(a->second.stateCount) * kRecordSize;
    if (rowBytes > body) return SNV_ERR_DATA_FILE;
    a->stateRowsOffset = offset + kSectionHeadSize;
    a->listsOffset = a->stateRowsOffset + rowBytes;
    a->listsSize = body - rowBytes;
    if (a->mode == kDisk) return checkLists(a, source);

    const uint8_t* bytes = source.fetch(a->stateRowsOffset, body);
    if (!bytes) return fetchFailed(source);
    if (a->mode == kDense) return buildDenseTable(a, bytes, bytes + rowBytes);
    a->stateRows = bytes;
    a->lists = bytes + rowBytes;
    return checkLists(a, source);
}

// Opens the file as the mode says; the stream (mode R) or the size of the
// file (modes M and D) goes to the caller.
SNVResult openFile(SNVAutoma* a, const char* file, SNVLogContext* log, FILE** stream, size_t* size) {
    bool opened = false;
    switch (a->mode) {
        case kDense: opened = (*stream = plat::openRegularFile(file, "rb")) != nullptr; break;
        case kMapped:
            opened = SNVMappedFileOpenRead(file, 0, &a->mapped, log) != nullptr;
            if (opened) *size = SNVMappedFileSize(a->mapped);
            break;
        default:
            opened = SNVBinOpen(&a->bin, 'd', log, file, nullptr) == SNV_OK;
            if (opened) *size = SNVBinSize(a->bin, 1);
            break;
    }
    if (opened) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, log, "Error opening file: %s\n", file);
    return SNV_ERR_DATA_FILE;
}

// The whole load after the name was accepted; what it built stays in the
// record for the caller to free.
SNVResult loadInto(SNVAutoma* a, const char* file, SNVLogContext* log) {
    FILE* stream = nullptr;
    size_t size = 0;
    if (SNVResult r = openFile(a, file, log, &stream, &size)) return r;
    Source source(a, stream, size);
    SNVResult r = readHeaders(a, source);
    if (r == SNV_OK) r = readSymbolSection(a, source);
    if (r == SNV_OK) r = readTransitionSection(a, source);
    if (r != SNV_OK) SNVReport(SNV_LOG_ERROR, log, "Syntax error in file: %s\n", file);
    return r;
}

int modeOf(char letter) {
    switch (letter) {
        case 'R':
        case 'r': return kDense;
        case 'M':
        case 'm': return kMapped;
        case 'D':
        case 'd': return kDisk;
        default: return -1;
    }
}

// The record of a loaded automaton, not its holder.
void freeAutoma(SNVAutoma* a) {
    if (!a) return;
    if (a->mapped) SNVMappedFileClose(a->mapped);
    if (a->bin) SNVBinClose(a->bin);
    SNVFree(a->symbolPool);
    SNVFree(a->outputPool);
    SNVFree(a->outputs);
    SNVFree(a->attributes);
    SNVFree(a->attributeLengths);
    SNVFree(a->table);
    SNVFree(a);  // with its work area, when it was loaded with one
}

// The record with its work area in one block.
struct AutomaWithWork {
    SNVAutoma automa;
    SNVAutomaWork work;
};

}  // namespace

extern "C" SNV_API SNVResult SNVAutomaLoad(SNVAutomaHolder** holder, const char* name, SNVLogContext* log) {
    if (!holder) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVAutomaLoad: NULL holder pointer.\n");
        return SNV_ERR_NULL_HANDLE;
    }
    *holder = nullptr;
    const int mode = name ? modeOf(name[0]) : -1;
    if (mode < 0) {
        SNVReport(SNV_LOG_ERROR, log, "SNVAutomaLoad: \"%s\" does not begin with the access mode M, R or D.\n",
                  name ? name : "(null)");
        return SNV_ERR_DATA_FILE;
    }
    auto* h = allocate<SNVAutomaHolder>(1);
    auto* a = allocate<SNVAutoma>(1);
    if (!h || !a) {
        SNVFree(h);
        SNVFree(a);
        SNVReport(SNV_LOG_ERROR, log, "SNVAutomaLoad: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::strncpy(h->name, name, sizeof h->name - 1);
    a->mode = static_cast<uint8_t>(mode);
    a->log = log;
    if (SNVResult r = loadInto(a, name + 1, log)) {
        freeAutoma(a);
        SNVFree(h);
        return r;
    }
    h->automa = a;
    *holder = h;
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVAutomaLoadWithWork(SNVAutomaHolder** holder, const char* name, SNVLogContext* log) {
    if (SNVResult r = SNVAutomaLoad(holder, name, log)) return r;
    auto* block = allocate<AutomaWithWork>(1);
    if (!block) {
        SNVAutomaFree(*holder);
        *holder = nullptr;
        SNVReport(SNV_LOG_ERROR, log, "SNVAutomaLoadWithWork: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memcpy(&block->automa, (*holder)->automa, sizeof(SNVAutoma));
    SNVFree((*holder)->automa);
    block->automa.work = &block->work;
    (*holder)->automa = &block->automa;
    return SNV_OK;
}

extern "C" SNV_API void SNVAutomaFree(SNVAutomaHolder* holder) {
    if (!holder) return;
    freeAutoma(holder->automa);
    SNVFree(holder);
}

// The same routine under its second name.
extern "C" SNV_API void SNVAutomaRelease(SNVAutomaHolder* holder) __attribute__((alias("SNVAutomaFree")));

extern "C" SNV_API SNVResult SNVAutomaWorkCreate(SNVAutomaWork** work) {
    if (!work) return SNV_ERR_NULL_HANDLE;
    *work = allocate<SNVAutomaWork>(1);
    return *work ? SNV_OK : SNV_ERR_NO_MEMORY;
}

extern "C" SNV_API void SNVAutomaWorkFree(SNVAutomaWork* work) { SNVFree(work); }
