// One file of samples: raw (the bytes as given) or WAV (a RIFF file whose
// "data" chunk holds them).
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include "plat/riff.h"

namespace audiofile {

// The mono format of a WAV file; none for a coding a WAV file cannot say.
struct WaveFormat {
    uint16_t tag = 0;
    uint32_t rate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};
std::optional<WaveFormat> waveFormatOf(const std::string& coding, uint32_t rate);

class SoundFile {
public:
    SoundFile() = default;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile() { close(); }

    // 0, kCannotOpenFile, or kUnknownCoding for a WAV file.
    uint32_t open(const std::string& path, bool raw, const std::string& coding, uint32_t rate);
    bool isOpen() const { return raw_ || wav_; }
    // 0, kCannotWrite, or kFileTooLarge when a WAV file would pass what its
    // header can say (the file keeps what it had).
    uint32_t write(const void* samples, uint32_t bytes);
    // Makes the file whole as it is now: what was written reaches the disk,
    // and a WAV header says the sizes so far. False when bytes written did
    // not reach the disk.
    bool sync();
    // Completes the file (a WAV file gets its sizes, also after a failed
    // write, so that it reads as what it holds); false when bytes written to
    // it did not reach the disk. Closing a closed file succeeds.
    bool close();

private:
    uint32_t openWav(const std::string& path, const WaveFormat& format);

    FILE* raw_ = nullptr;
    plat::RiffFile wav_ = nullptr;
    plat::RiffChunk riff_;
    plat::RiffChunk data_;
};

}  // namespace audiofile
