// What the opening, reading and header parsing of audio sources share (not
// exported).
#pragma once
#include <cstdint>
#include <string>
#include "snv/mixer_source.h"

namespace snv::mixer {

// The bytes of the source from its start on: for a file the bytes after the
// start offset up to the end of the file (at most 4 GiB - 1), for memory the
// block.
uint32_t sourceSize(const MixAudioSource* source);

// count bytes of the source from offset on (both counted from the source's
// start, inside sourceSize), or null when they cannot be read. For a file
// the bytes lie in the data file's buffer, overwritten by the next call.
const uint8_t* sourceBytes(MixAudioSource* source, uint32_t offset, uint32_t count);

// What a source name opens. A path is opened as it stands. A "file://"
// address opens the path it holds: its query and fragment are no part of
// it and "%XX" stands for a byte, as the URL plug-in reads it; only the
// local host may hold it. Any other address is fetched over the network:
// path is its name without query and fragment. valid is false for a null
// name and for a file address that names no local file.
struct OpenedResource {
    std::string path;
    bool network = false;
    bool valid = false;
};
OpenedResource resourceOf(const char* name);

}  // namespace snv::mixer
