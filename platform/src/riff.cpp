// RIFF files written straight to their descriptor, so that the file's length
// is always what the file system took; the sizes of the chunks are patched
// into their headers when the chunks end (or on request while they are open).
// Each open file also has a slot that the forced exit of the process reads
// (plat/process_stop.h): its descriptor, its length and where its open
// chunks start, kept in atomics, so that the sizes can be written without a
// lock while another thread is writing.
#include "plat/riff.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include "exit_internal.h"
#include "plat/files.h"

namespace plat {

namespace {

constexpr int kExitSlots = 16;
constexpr int kOpenChunks = 4;
constexpr int kExitWaitSteps = 20;
constexpr long kExitWaitStepNs = 10 * 1000000L;

// kFilling: being set up by its writer; kTaken: the forced exit's.
enum SlotState : int { kFree, kFilling, kOpen, kTaken };

struct ExitSlot {
    std::atomic<int> state{kFree};
    std::atomic<int> fd{-1};
    std::atomic<uint64_t> end{0};
    std::atomic<uint64_t> chunkStarts[kOpenChunks] = {};  // 0: no chunk
};

ExitSlot exitSlots[kExitSlots];
std::atomic<bool> exiting{false};
std::atomic<int> writers{0};

// Counts a write under way; once the forced exit has begun, writes are refused.
class WriteTurn {
public:
    WriteTurn() : allowed_((writers.fetch_add(1), !exiting.load())) {}
    ~WriteTurn() { writers.fetch_sub(1); }
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;
    bool allowed() const { return allowed_; }

private:
    const bool allowed_;
};

ExitSlot* claimSlot(int fd) {
    for (ExitSlot& slot : exitSlots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        slot.fd.store(fd);
        slot.end.store(0);
        for (auto& start : slot.chunkStarts) start.store(0);
        slot.state.store(kOpen);
        return &slot;
    }
    return nullptr;
}

}  // namespace

struct RiffRec {
    int fd = -1;
    uint64_t end = 0;          // the file's length so far: every write goes here
    bool failed = false;       // a write went wrong since the create: nothing more is written
    bool full = false;         // a write was refused because the file would pass the size limit
    ExitSlot* slot = nullptr;  // none when every slot is taken
};

namespace {

constexpr uint64_t kChunkHeaderBytes = 8;
// A chunk's size is 32 bits and counts from after its header; one byte is
// kept for the pad that odd data takes when the chunk ends.
constexpr uint64_t kRiffLimit = kChunkHeaderBytes + std::numeric_limits<uint32_t>::max() - 1;

std::atomic<uint64_t> sizeLimit{kRiffLimit};

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text + ": " + std::strerror(errno);
    return false;
}

// Writes all bytes at the end; what the file system took counts, whatever failed.
bool writeBytes(RiffFile f, const void* data, size_t bytes) {
    const WriteTurn turn;
    const size_t written = turn.allowed() ? writeOutput(f->fd, data, bytes) : 0;
    f->end += written;
    if (f->slot) f->slot->end.store(f->end);
    if (written == bytes) return true;
    f->failed = true;
    return false;
}

void storeWord(unsigned char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool writeWord(RiffFile f, uint32_t value) {
    unsigned char bytes[4];
    storeWord(bytes, value);
    return writeBytes(f, bytes, sizeof bytes);
}

// Writes a size word over one already in the file; the end stays where it
// is. Async-signal-safe.
bool writeWordAt(int fd, uint64_t at, uint32_t value) {
    unsigned char bytes[4];
    storeWord(bytes, value);
    for (;;) {
        const ssize_t n = ::pwrite(fd, bytes, sizeof bytes, static_cast<off_t>(at));
        if (n == static_cast<ssize_t>(sizeof bytes)) return true;
        if (n >= 0 || errno != EINTR) return false;
    }
}

bool patchWord(RiffFile f, uint64_t at, uint32_t value) {
    const WriteTurn turn;
    if (turn.allowed() && writeWordAt(f->fd, at, value)) return true;
    f->failed = true;
    return false;
}

void noteChunkStart(RiffFile f, uint64_t start) {
    if (!f->slot) return;
    for (auto& slot : f->slot->chunkStarts) {
        uint64_t none = 0;
        if (slot.compare_exchange_strong(none, start)) return;
    }
}

void forgetChunkStart(RiffFile f, uint64_t start) {
    if (!f->slot) return;
    for (auto& slot : f->slot->chunkStarts) {
        uint64_t held = start;
        if (slot.compare_exchange_strong(held, 0)) return;
    }
}

bool isBegun(RiffFile f, const RiffChunk* chunk) {
    return f && chunk && chunk->dataStart >= kChunkHeaderBytes && chunk->dataStart <= f->end;
}

// The header of a chunk whose size is not known yet; the size is patched in
// by riffAscend.
bool beginChunk(RiffFile f, uint32_t id, uint32_t form, RiffChunk* chunk) {
    if (!f || !chunk || f->failed) return false;
    *chunk = RiffChunk{id, form, 0, 0};
    if (!writeWord(f, id) || !writeWord(f, 0)) return false;
    chunk->dataStart = f->end;
    noteChunkStart(f, chunk->dataStart);
    return form == 0 || writeWord(f, form);
}

}  // namespace

RiffFile riffCreate(const std::string& path, std::string* error) {
    int fd = openOutput(path.c_str(), false);
    if (fd < 0) {
        fail(error, "cannot create " + path);
        return nullptr;
    }
    // The lock comes before the truncation, so that a second writer never
    // empties the file under the first. A FIFO or device has nothing to empty.
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool ok = !regular || flock(fd, LOCK_EX | LOCK_NB) == 0 || fail(error, "cannot lock " + path);
    ok = ok && (!regular || ftruncate(fd, 0) == 0 || fail(error, "cannot empty " + path));
    if (!ok) {
        close(fd);
        return nullptr;
    }
    auto f = new RiffRec;
    f->fd = fd;
    f->slot = claimSlot(fd);
    return f;
}

bool riffBeginForm(RiffFile f, uint32_t form, RiffChunk* chunk) {
    return beginChunk(f, fourCC('R', 'I', 'F', 'F'), form, chunk);
}

bool riffBeginChunk(RiffFile f, uint32_t id, RiffChunk* chunk) { return beginChunk(f, id, 0, chunk); }

size_t riffWrite(RiffFile f, const void* data, size_t bytes) {
    if (!f || f->failed || f->full || (!data && bytes)) return 0;
    if (f->end + bytes > sizeLimit.load()) {
        f->full = true;
        return 0;
    }
    uint64_t before = f->end;
    writeBytes(f, data, bytes);
    return static_cast<size_t>(f->end - before);
}

bool riffFull(RiffFile f) { return f && f->full; }

bool riffUpdate(RiffFile f, const RiffChunk* chunk) {
    if (!isBegun(f, chunk)) return false;
    const bool whole = !f->failed;
    const uint64_t size = f->end - chunk->dataStart;
    if (size > std::numeric_limits<uint32_t>::max()) return false;
    return patchWord(f, chunk->dataStart - 4, static_cast<uint32_t>(size)) && whole;
}

// After a failed write the sizes still say what the file holds, so that it
// reads as what was written; the answer is false all the same.
bool riffAscend(RiffFile f, RiffChunk* chunk) {
    if (!isBegun(f, chunk)) return false;
    const bool whole = !f->failed;
    uint64_t size = f->end - chunk->dataStart;
    if (size > std::numeric_limits<uint32_t>::max()) {
        f->failed = true;
        return false;
    }
    chunk->size = static_cast<uint32_t>(size);
    const unsigned char pad = 0;
    if (size % 2 && whole) writeBytes(f, &pad, 1);
    // A size the forced exit refused is still the exit's to write.
    const bool patched = patchWord(f, chunk->dataStart - 4, chunk->size);
    if (patched) forgetChunkStart(f, chunk->dataStart);
    return patched && whole && !f->failed;
}

bool riffClose(RiffFile f) {
    if (!f) return true;
    bool ok = !f->failed;
    // Once the forced exit has begun, the writer's own last sizes were
    // refused: the slot and its descriptor stay for the exit to write them.
    // A slot the exit has taken keeps its descriptor too.
    int open = kOpen;
    if (!f->slot || (!exiting.load() && f->slot->state.compare_exchange_strong(open, kFree)))
        ok = close(f->fd) == 0 && ok;
    delete f;
    return ok;
}

void riffSetSizeLimit(uint64_t bytes) { sizeLimit.store(bytes && bytes < kRiffLimit ? bytes : kRiffLimit); }

void finishRiffFilesForExit() {
    exiting.store(true);
    timespec step{0, kExitWaitStepNs};
    // A write blocked on a pipe may never end: the wait has a bound.
    for (int i = 0; i < kExitWaitSteps && writers.load() != 0; ++i) nanosleep(&step, nullptr);
    for (ExitSlot& slot : exitSlots) {
        int open = kOpen;
        if (!slot.state.compare_exchange_strong(open, kTaken)) continue;
        const uint64_t end = slot.end.load();
        for (const auto& chunk : slot.chunkStarts) {
            const uint64_t start = chunk.load();
            if (start < kChunkHeaderBytes || start > end || end - start > std::numeric_limits<uint32_t>::max())
                continue;
            writeWordAt(slot.fd.load(), start - 4, static_cast<uint32_t>(end - start));
        }
    }
}

}  // namespace plat
