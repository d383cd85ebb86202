// What the opening, reading and header parsing of audio sources share (not
// exported).
#pragma once
#include <cstdint>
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

}  // namespace snv::mixer
