// Data-file handles. An owner holds the data (the loaded bytes, the mapped
// view, or for disk mode nothing but its name); clones share it and only own
// their cursor. Every range a reader asks for is checked against the bytes
// left from its position, because offsets and counts come from data files.
#include "snv/bin.h"
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr char kMarker[] = SNV_BIN_SCRAMBLED_MARKER;
static_assert(sizeof kMarker == SNV_BIN_MARKER_SIZE + 1, "the marker is 32 bytes");

bool knownAccess(uint8_t access) { return access == 'd' || access == 'm' || access == 'r'; }

SNVBinCursor* newCursor() {
    auto* c = static_cast<SNVBinCursor*>(SNVMalloc(sizeof(SNVBinCursor)));
    if (c) std::memset(c, 0, sizeof *c);
    return c;
}

void closeDisk(SNVBinCursor* c) {
    if (c->stream) SNVFileClose(c->stream);
    SNVFree(c->cache);
    c->stream = nullptr;
    c->cache = nullptr;
    c->cacheOffset = 0;
    c->cacheFill = 0;
}

// Frees what a cursor holds of its own (never the shared data).
void emptyCursor(SNVBinCursor* c) {
    SNVFree(c->buffer);
    c->buffer = nullptr;
    c->bufferSize = 0;
    closeDisk(c);
}

// Gives a disk cursor its stream on the file and a cache filled from the
// file's start.
SNVResult openDisk(SNVBinCursor* c, FILE* stream, SNVLogContext* log) {
    c->stream = stream;
    c->cache = static_cast<uint8_t*>(SNVMalloc(SNV_BIN_CACHE_SIZE));
    if (c->cache) {
        c->cacheOffset = 0;
        c->cacheFill = SNVFileRead(c->cache, 1, SNV_BIN_CACHE_SIZE, stream);
    }
    if (!c->cache || std::ferror(stream)) {
        SNVReport(SNV_LOG_ERROR, log, "SNVBinOpen: Init DiskCache error.\n");
        return SNV_ERR_NO_MEMORY;
    }
    return SNV_OK;
}

SNVResult reopenDisk(SNVBinCursor* c, const char* name, SNVLogContext* log) {
    FILE* stream = SNVFileOpen(name, "rb");
    if (!stream) {
        SNVReport(SNV_LOG_ERROR, log, "Error opening file %s .\n", name);
        return SNV_ERR_DATA_FILE;
    }
    return openDisk(c, stream, log);
}

// Whether the file's first bytes (head, of which avail could be read) are the
// scrambled marker. Files shorter than the marker are never tested.
bool hasMarker(const uint8_t* head, size_t avail, size_t size, SNVLogContext* log) {
    if (size < SNV_BIN_MARKER_SIZE) return false;
    if (avail < SNV_BIN_MARKER_SIZE) {
        SNVReport(SNV_LOG_RESERVED, log, "IsCryptingHeaderPresent: Error reading header.\n");
        return false;
    }
    return std::memcmp(head, kMarker, SNV_BIN_MARKER_SIZE) == 0;
}

// Frees the handle, its cursor and, for an owner, its data.
void release(SNVBin* bin) {
    if (SNVBinCursor* c = bin->cursor) {
        emptyCursor(c);
        if (!bin->notOwner) SNVMappedFileClose(c->mapped);
        SNVFree(c);
    }
    if (!bin->notOwner && bin->access == 'r') SNVFree(bin->data);
    SNVFree(bin);
}

// Loads the data of a new owner from its open stream by access type; the
// stream is the cursor's ('d') or closed here.
SNVResult load(SNVBin* bin, FILE* stream, size_t size) {
    SNVBinCursor* c = bin->cursor;
    switch (bin->access) {
        case 'd': return openDisk(c, stream, bin->log);
        case 'm':
            SNVFileClose(stream);
            if (!SNVMappedFileOpenRead(bin->name, 0, &c->mapped, bin->log)) {
                SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinOpen: Error opening in MMF %s.\n", bin->name);
                return SNV_ERR_DATA_FILE;
            }
            bin->data = static_cast<uint8_t*>(c->mapped->view);
            return SNV_OK;
        default: {  // 'r'
            bin->data = static_cast<uint8_t*>(SNVMalloc(size ? size : 1));
            bool whole = bin->data && SNVFileRead(bin->data, 1, size, stream) == size;
            SNVFileClose(stream);
            if (!whole) {
                SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinOpen: Error reading %s file.\n", bin->name);
                return SNV_ERR_NO_MEMORY;
            }
            return SNV_OK;
        }
    }
}

// Opens the file, loads it and places the cursor at its start.
SNVResult openOwner(SNVBin* bin) {
    // Only a regular file has a size to trust: a folder opens for reading
    // on this system and reports any size.
    std::error_code ec;
    FILE* stream = std::filesystem::is_regular_file(bin->name, ec) ? SNVFileOpen(bin->name, "rb") : nullptr;
    long size = stream ? SNVFileSize(stream) : -1;
    if (size < 0) {
        if (stream) SNVFileClose(stream);
        SNVReport(SNV_LOG_ERROR, bin->log, "Error opening file %s .\n", bin->name);
        return SNV_ERR_DATA_FILE;
    }
    SNVResult r = load(bin, stream, static_cast<size_t>(size));
    if (r != SNV_OK) return r;
    SNVBinCursor* c = bin->cursor;
    size_t total = bin->access == 'm' ? SNVMappedFileSize(c->mapped) : static_cast<size_t>(size);
    bool disk = bin->access == 'd';
    if (hasMarker(disk ? c->cache : bin->data, disk ? c->cacheFill : total, total, bin->log)) {
        // The deciphering step is not available: refuse rather than hand out
        // scrambled bytes as samples.
        SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinOpen: %s is stored scrambled and cannot be read.\n", bin->name);
        return SNV_ERR_DATA_FILE;
    }
    c->position = 0;
    c->remaining = total;
    return SNV_OK;
}

// The byte count of count elements, or false when it overflows.
bool byteCount(size_t count, size_t elementSize, size_t* bytes) {
    return !__builtin_mul_overflow(count, elementSize, bytes);
}

bool growBuffer(SNVBinCursor* c, size_t n) {
    size_t want = n > SNV_BIN_MIN_BUFFER ? n : SNV_BIN_MIN_BUFFER;
    if (c->bufferSize >= want) return true;
    void* grown = SNVRealloc(c->buffer, want);
    if (!grown) return false;
    c->buffer = static_cast<uint8_t*>(grown);
    c->bufferSize = want;
    return true;
}

// Fills the cursor's buffer with n bytes at file offset start, from the cache
// when it holds them, else from the file (which then refills the cache).
bool readDisk(SNVBinCursor* c, size_t start, size_t n) {
    if (start >= c->cacheOffset && start - c->cacheOffset <= c->cacheFill &&
        n <= c->cacheFill - (start - c->cacheOffset)) {
        std::memcpy(c->buffer, c->cache + (start - c->cacheOffset), n);
        return true;
    }
    if (SNVFileSeek(c->stream, static_cast<long>(start), SEEK_SET) != 0) return false;
    if (n <= SNV_BIN_CACHE_SIZE) {
        c->cacheOffset = start;
        c->cacheFill = SNVFileRead(c->cache, 1, SNV_BIN_CACHE_SIZE, c->stream);
        if (c->cacheFill < n) return false;
        std::memcpy(c->buffer, c->cache, n);
        return true;
    }
    if (SNVFileRead(c->buffer, 1, n, c->stream) != n) return false;
    std::memcpy(c->cache, c->buffer, SNV_BIN_CACHE_SIZE);
    c->cacheOffset = start;
    c->cacheFill = SNV_BIN_CACHE_SIZE;
    return true;
}

}  // namespace

extern "C" SNV_API SNVResult SNVBinCreate(SNVBin** bin) {
    if (!bin) return SNV_ERR_NULL_HANDLE;
    *bin = static_cast<SNVBin*>(SNVMalloc(sizeof(SNVBin)));
    if (!*bin) return SNV_ERR_NO_MEMORY;
    std::memset(*bin, 0, sizeof **bin);
    (*bin)->notOwner = 1;
    (*bin)->access = 's';
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVBinOpen(SNVBin** bin, char access, SNVLogContext* log, const char* name, void* user) {
    if (!bin) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVBinOpen: NULL bin pointer error.\n");
        return SNV_ERR_NULL_HANDLE;
    }
    *bin = nullptr;
    if (!name) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVBinOpen: Filename NULL.\n");
        return SNV_ERR_ARGUMENT;
    }
    if (!knownAccess(static_cast<uint8_t>(access))) {
        SNVReport(SNV_LOG_ERROR, log, "SNVBinOpen: bin access type <%c> unknown.\n", access);
        return SNV_ERR_ARGUMENT;
    }
    // Clones open the file again by the name kept here, so a name that does
    // not fit is refused rather than cut.
    if (std::strlen(name) >= SNV_BIN_NAME_SIZE) {
        SNVReport(SNV_LOG_ERROR, log, "Error opening file %s .\n", name);
        return SNV_ERR_DATA_FILE;
    }
    auto* b = static_cast<SNVBin*>(SNVMalloc(sizeof(SNVBin)));
    SNVBinCursor* c = newCursor();
    if (!b || !c) {
        SNVFree(b);
        SNVFree(c);
        SNVReport(SNV_LOG_ERROR, log, "SNVBinOpen: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memset(b, 0, sizeof *b);
    b->access = static_cast<uint8_t>(access);
    b->cursor = c;
    b->log = log;
    b->user = user;
    std::strcpy(b->name, name);
    SNVResult r = openOwner(b);
    if (r != SNV_OK) {
        release(b);
        return r;
    }
    *bin = b;
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVBinClone(SNVBin* destination, const SNVBin* source) {
    if (!destination || !source) return SNV_ERR_NULL_HANDLE;
    SNVLogContext* log = destination->log ? destination->log : source->log;
    if (!knownAccess(source->access) || !source->cursor) {
        SNVReport(SNV_LOG_ERROR, log, "SNVBinClone: bin access type <%c> unknown.\n", source->access);
        return SNV_ERR_ARGUMENT;
    }
    // An owner would lose its data (and leak it) by becoming a clone.
    if (!destination->notOwner) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVBinClone: destination owns its data.\n");
        return SNV_ERR_ARGUMENT;
    }
    size_t position = source->cursor->position;
    size_t remaining = source->cursor->remaining;
    SNVBinCursor* c = destination->cursor;
    if (c) {
        emptyCursor(c);
        std::memset(c, 0, sizeof *c);
    } else if (!(c = newCursor())) {
        SNVReport(SNV_LOG_ERROR, log, "SNVBinClone: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    destination->cursor = c;
    if (destination != source) std::memcpy(destination->name, source->name, sizeof destination->name);
    SNVResult r = source->access == 'd' ? reopenDisk(c, destination->name, log) : SNV_OK;
    if (r != SNV_OK) {
        // Back to an empty handle.
        emptyCursor(c);
        SNVFree(c);
        destination->cursor = nullptr;
        destination->access = 's';
        destination->data = nullptr;
        return r;
    }
    c->position = position;
    c->remaining = remaining;
    destination->data = source->data;
    destination->access = source->access;
    destination->marker = source->marker;
    destination->user = source->user;
    destination->log = log;
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVBinClose(SNVBin* bin) {
    if (!bin) return SNV_OK;
    if (!knownAccess(bin->access) && bin->access != 's') {
        SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinClose: bin access type <%c> unknown.\n", bin->access);
        return SNV_ERR_ARGUMENT;
    }
    release(bin);
    return SNV_OK;
}

extern "C" SNV_API size_t SNVBinSize(const SNVBin* bin, size_t elementSize) {
    if (!bin || !elementSize || !knownAccess(bin->access) || !bin->cursor) return 0;
    return bin->cursor->remaining / elementSize;
}

extern "C" SNV_API void* SNVBinGetBuffer(SNVBin* bin, size_t offset, size_t count, size_t elementSize) {
    if (!bin || !knownAccess(bin->access) || !bin->cursor) return nullptr;
    if (!elementSize) {
        SNVReport(SNV_LOG_RESERVED, bin->log, "SNVBinGetBuffer: cast value error.\n");
        return nullptr;
    }
    if (!count) return nullptr;
    SNVBinCursor* c = bin->cursor;
    size_t skip, n;
    if (!byteCount(offset, elementSize, &skip) || !byteCount(count, elementSize, &n) || skip > c->remaining ||
        n > c->remaining - skip) {
        SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinGetBuffer: range outside the data of %s.\n", bin->name);
        return nullptr;
    }
    if (!growBuffer(c, n)) {
        SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinGetBuffer: Out of memory.\n");
        return nullptr;
    }
    size_t start = c->position + skip;
    if (bin->access != 'd') {
        std::memcpy(c->buffer, bin->data + start, n);
    } else if (!readDisk(c, start, n)) {
        SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinGetBuffer: Read error.\n");
        return nullptr;
    }
    return c->buffer;
}

extern "C" SNV_API SNVResult SNVBinAssign(SNVBin* bin, size_t count, size_t elementSize) {
    if (!bin) return SNV_ERR_ARGUMENT;
    if (!elementSize) {
        SNVReport(SNV_LOG_RESERVED, bin->log, "SNVBinAssign: cast value error.\n");
        return SNV_ERR_ARGUMENT;
    }
    if (!knownAccess(bin->access) || !bin->cursor) {
        SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinAssign: bin access type <%c> unknown.\n", bin->access);
        return SNV_ERR_ARGUMENT;
    }
    SNVBinCursor* c = bin->cursor;
    size_t n;
    if (!byteCount(count, elementSize, &n) || n > c->remaining) {
        SNVReport(SNV_LOG_ERROR, bin->log, "SNVBinAssign: position beyond the end of %s.\n", bin->name);
        return SNV_ERR_ARGUMENT;
    }
    c->position += n;
    c->remaining -= n;
    return SNV_OK;
}
