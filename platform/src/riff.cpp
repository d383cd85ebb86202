// RIFF files written straight to their descriptor, so that the file's length
// is always what the file system took; the sizes of the chunks are patched
// into their headers when the chunks end (or on request while they are open).
#include "plat/riff.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

struct RiffRec {
    int fd = -1;
    uint64_t end = 0;     // the file's length so far: every write goes here
    bool failed = false;  // a write went wrong since the create: nothing more is written
    bool full = false;    // a write was refused because the file would pass the size limit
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
    const auto* p = static_cast<const unsigned char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(f->fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            f->failed = true;
            return false;
        }
        f->end += static_cast<uint64_t>(n);
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

void storeWord(unsigned char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool writeWord(RiffFile f, uint32_t value) {
    unsigned char bytes[4];
    storeWord(bytes, value);
    return writeBytes(f, bytes, sizeof bytes);
}

// Overwrites a size field already in the file; the end stays where it is.
bool patchWord(RiffFile f, uint64_t at, uint32_t value) {
    unsigned char bytes[4];
    storeWord(bytes, value);
    for (;;) {
        const ssize_t n = ::pwrite(f->fd, bytes, sizeof bytes, static_cast<off_t>(at));
        if (n == static_cast<ssize_t>(sizeof bytes)) return true;
        if (n < 0 && errno == EINTR) continue;
        f->failed = true;
        return false;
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
    return form == 0 || writeWord(f, form);
}

}  // namespace

RiffFile riffCreate(const std::string& path, std::string* error) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(error, "cannot create " + path);
        return nullptr;
    }
    // The lock comes before the truncation, so that a second writer never
    // empties the file under the first.
    bool ok = flock(fd, LOCK_EX | LOCK_NB) == 0 || fail(error, "cannot lock " + path);
    ok = ok && (ftruncate(fd, 0) == 0 || fail(error, "cannot empty " + path));
    if (!ok) {
        close(fd);
        return nullptr;
    }
    auto f = new RiffRec;
    f->fd = fd;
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
    return patchWord(f, chunk->dataStart - 4, chunk->size) && whole && !f->failed;
}

bool riffClose(RiffFile f) {
    if (!f) return true;
    bool ok = !f->failed;
    ok = close(f->fd) == 0 && ok;
    delete f;
    return ok;
}

void riffSetSizeLimit(uint64_t bytes) { sizeLimit.store(bytes && bytes < kRiffLimit ? bytes : kRiffLimit); }

}  // namespace plat
