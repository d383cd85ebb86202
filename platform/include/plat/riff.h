// Writing RIFF files: a file created for one writer, chunks opened one inside
// the other, and on leaving a chunk its size written into its header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "plat/export.h"

namespace plat {

// A four-character chunk code as it is stored: the first character first.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24;
}

// A chunk being written: riffBeginForm and riffBeginChunk fill it, riffAscend
// reads it. dataStart is where the chunk's size counts from (for a form,
// its form code).
struct RiffChunk {
    uint32_t id = 0;
    uint32_t form = 0;  // the form code of a "RIFF" chunk, else 0
    uint64_t dataStart = 0;
    uint32_t size = 0;  // set by riffAscend
};

using RiffFile = struct RiffRec*;

// Creates the file for writing, emptying one that exists. While it is open
// no other writer of this layer can create it: a second create fails.
PLAT_API RiffFile riffCreate(const std::string& path, std::string* error = nullptr);
// Starts a "RIFF" chunk of the given form, or a plain chunk, at the current end.
PLAT_API bool riffBeginForm(RiffFile f, uint32_t form, RiffChunk* chunk);
PLAT_API bool riffBeginChunk(RiffFile f, uint32_t id, RiffChunk* chunk);
// Writes bytes at the end of the file; the count written (less on failure).
// Bytes that would make the file longer than the size limit are refused
// whole (0), and riffFull tells so: the file stays as it was.
PLAT_API size_t riffWrite(RiffFile f, const void* data, size_t bytes);
// True once a write was refused for the size limit.
PLAT_API bool riffFull(RiffFile f);
// Writes the size so far of a chunk that stays open into its header, so
// that the file reads whole as it is now. False when a write failed before.
PLAT_API bool riffUpdate(RiffFile f, const RiffChunk* chunk);
// Ends a chunk: its size goes into its header and odd data gets one pad byte,
// which the size does not count. Fails when the size passes 32 bits. After a
// failed write the size of what the file holds is still written, and the
// answer is false.
PLAT_API bool riffAscend(RiffFile f, RiffChunk* chunk);
// Closes; false when anything written since the create failed to reach the
// file. A null file is closed already.
PLAT_API bool riffClose(RiffFile f);

// The largest file this layer writes: by default the largest whose sizes a
// RIFF header can hold (4 GiB and a few bytes). Tests set a small one to
// reach the limit without writing gigabytes; 0 restores the default.
PLAT_API void riffSetSizeLimit(uint64_t bytes);

}  // namespace plat
