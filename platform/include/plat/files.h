// Files: memory-mapped files, named shared mappings and the temporary folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include "plat/export.h"

namespace plat {

// A whole file mapped into memory, read-only or read-write. The pages are the
// file's own (shared), so writes reach the file and every process that maps
// the file sees the same bytes. An empty file gives a valid view of size 0
// with no data.
struct MappedView {
    void* data = nullptr;
    size_t size = 0;
};
PLAT_API bool mapFile(const std::string& path, bool writable, MappedView* view, std::string* error = nullptr);
PLAT_API void unmapFile(MappedView* view);

// Opens a file for reading as std::fopen does with mode ("r", "rb", "r+b",
// ...), but only a regular file: a directory, device, FIFO or socket is
// refused without waiting for a writer or reading anything (NULL, errno
// EISDIR for a directory, ENODEV otherwise), and so is a file larger than
// maxBytes (errno EFBIG; 0: no bound). A file once opened cannot turn into
// another kind.
PLAT_API std::FILE* openRegularFile(const char* path, const char* mode, long maxBytes = 0);

// Opens a regular file for writing ("ab" or "wb"), creating it when missing:
// appended to, or emptied first when !append. Anything else is refused
// without waiting for a reader or emptying it (NULL, errno EISDIR for a
// directory, ENODEV otherwise).
PLAT_API std::FILE* openRegularFileForWriting(const char* path, bool append);

// Opens a program's output for writing: a regular file is created when
// missing (and emptied when truncate), a device is opened as it is, and a
// FIFO waits for its reader without blocking the thread in the open: it is
// tried again every kStopPollMs milliseconds (plat/process_stop.h) until a
// reader comes or a stop is requested (-1, errno EINTR). A FIFO's or
// device's descriptor stays non-blocking, for writeOutput. -1 with errno on
// failure; a directory gives EISDIR.
PLAT_API int openOutput(const char* path, bool truncate);

// Writes all bytes to a descriptor from openOutput. Where it would block (a
// pipe no one empties), it waits until it can go on, looking every
// kStopPollMs milliseconds whether a stop was requested, which ends it
// (errno EINTR). The count written: less than bytes, with errno, when not
// all could be written.
PLAT_API size_t writeOutput(int fd, const void* data, size_t bytes);

// File attributes: bits of fileAttributes. A file is read-only when its
// permissions let no one write it, whatever the caller's own rights.
constexpr uint32_t kFileAttributeReadOnly = 0x01;
constexpr uint32_t kFileAttributeDirectory = 0x10;
// The attributes of the file or folder path names; false when it cannot be
// examined.
PLAT_API bool fileAttributes(const char* path, uint32_t* attributes);

// What path names when it is not a regular file: "a directory", "a FIFO",
// "a device", "a socket", "a special file"; null for a regular file or a
// path that cannot be examined.
PLAT_API const char* irregularFileKind(const char* path);

// A name for a shared mapping of a file, derived from the file's device,
// inode and size, so different files never get the same name. Empty when the
// file cannot be examined or is not a regular file.
PLAT_API std::string sharedMappingName(const std::string& path);

// A named memory area shared between the processes of one user, of a fixed
// size (0 gives a name without memory), zero-filled when created. The name is
// a short text without '/'. *created is true when no other handle of the name
// is open in any process: the area is then new and zeroed, even where a
// process that died left the name behind. An existing area must be opened
// with its own size. The last close removes the name. A handle belongs to the
// process that opened it; a child made by fork() opens its own.
//
// To share a file between processes, map it with mapFile and hold
// sharedOpen(sharedMappingName(path), 0, &created) beside the view: the
// pages are the file's, and !created says that the file was already mapped
// under that name.
using SharedHandle = struct SharedRec*;
PLAT_API SharedHandle sharedOpen(const std::string& name, size_t size, bool* created, std::string* error = nullptr);
PLAT_API void* sharedData(SharedHandle h);
PLAT_API size_t sharedSize(SharedHandle h);
PLAT_API void sharedClose(SharedHandle h);

// The temporary folder: the first of TMP, TEMP, TMPDIR that is set and not
// empty, else /tmp; without a final '/'.
PLAT_API std::string tempDir();

}  // namespace plat
