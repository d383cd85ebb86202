// RIFF files written through a buffered stream; the sizes of the chunks are
// patched into their headers when the chunks end.
#include "plat/riff.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

struct RiffRec {
    FILE* stream = nullptr;
    uint64_t end = 0;     // the file's length so far: every write goes here
    bool failed = false;  // a write or a seek went wrong since the create
};

namespace {

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text + ": " + std::strerror(errno);
    return false;
}

bool writeBytes(RiffFile f, const void* data, size_t bytes) {
    size_t written = std::fwrite(data, 1, bytes, f->stream);
    f->end += written;
    if (written != bytes) f->failed = true;
    return written == bytes;
}

bool writeWord(RiffFile f, uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return writeBytes(f, bytes, sizeof bytes);
}

bool seekTo(RiffFile f, uint64_t at) {
    if (std::fseek(f->stream, static_cast<long>(at), SEEK_SET) == 0) return true;
    f->failed = true;
    return false;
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
    FILE* stream = ok ? fdopen(fd, "wb") : nullptr;
    if (ok && !stream) fail(error, "cannot open a stream on " + path);
    if (!stream) {
        close(fd);
        return nullptr;
    }
    auto f = new RiffRec;
    f->stream = stream;
    return f;
}

bool riffBeginForm(RiffFile f, uint32_t form, RiffChunk* chunk) {
    return beginChunk(f, fourCC('R', 'I', 'F', 'F'), form, chunk);
}

bool riffBeginChunk(RiffFile f, uint32_t id, RiffChunk* chunk) { return beginChunk(f, id, 0, chunk); }

size_t riffWrite(RiffFile f, const void* data, size_t bytes) {
    if (!f || f->failed || (!data && bytes)) return 0;
    uint64_t before = f->end;
    writeBytes(f, data, bytes);
    return static_cast<size_t>(f->end - before);
}

bool riffAscend(RiffFile f, RiffChunk* chunk) {
    if (!f || !chunk || f->failed || chunk->dataStart < 8 || chunk->dataStart > f->end) return false;
    uint64_t size = f->end - chunk->dataStart;
    if (size > std::numeric_limits<uint32_t>::max()) {
        f->failed = true;
        return false;
    }
    chunk->size = static_cast<uint32_t>(size);
    const unsigned char pad = 0;
    if (size % 2 && !writeBytes(f, &pad, 1)) return false;
    uint64_t end = f->end;
    if (!seekTo(f, chunk->dataStart - 4) || !writeWord(f, chunk->size)) return false;
    f->end = end;
    return seekTo(f, end);
}

bool riffClose(RiffFile f) {
    if (!f) return true;
    bool ok = !f->failed;
    ok = std::fclose(f->stream) == 0 && ok;
    delete f;
    return ok;
}

}  // namespace plat
