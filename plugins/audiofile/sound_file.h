// One file of samples: raw (the bytes as given) or WAV (a RIFF file whose
// "data" chunk holds them).
#pragma once
#include <cstdint>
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
    bool isOpen() const { return raw_ >= 0 || wav_; }
    // 0, kCannotWrite, or kFileTooLarge when a WAV file would pass what its
    // header can say (the file keeps what it had). A WAV header is brought
    // up to date at least once a second while samples come, so that a
    // program killed mid-speech leaves a file that reads whole up to then.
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

    int raw_ = -1;
    plat::RiffFile wav_ = nullptr;
    uint64_t syncedAt_ = 0;  // when the WAV header was last brought up to date (ms)
    plat::RiffChunk riff_;
    plat::RiffChunk data_;
};

}  // namespace audiofile
