// Raw and WAV files of samples. Both are opened and written through the
// platform's outputs, so that a FIFO without a reader or a pipe no one
// empties holds the writer only until the program is asked to stop.
#include "sound_file.h"
#include <unistd.h>
#include "audio_file.h"
#include "plat/files.h"
#include "plat/thread.h"

namespace audiofile {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagALaw = 6;
constexpr uint16_t kTagMuLaw = 7;
constexpr size_t kFormatBytes = 18;  // the format record with its (empty) extra size
constexpr uint64_t kHeaderIntervalMs = 1000;

// The format record as a WAV file stores it: little-endian, one channel, no
// extra bytes.
void storeFormat(const WaveFormat& f, unsigned char* out) {
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) *out++ = static_cast<unsigned char>(value >> (8 * i));
    };
    put(f.tag, 2);
    put(1, 2);
    put(f.rate, 4);
    put(f.bytesPerSecond, 4);
    put(f.blockAlign, 2);
    put(f.bitsPerSample, 2);
    put(0, 2);
}

}  // namespace

std::optional<WaveFormat> waveFormatOf(const std::string& coding, uint32_t rate) {
    char first = coding.empty() ? 'l' : coding[0];
    switch (first) {
        case 'l':
        case 'L': return WaveFormat{kTagPcm, rate, 2 * rate, 2, 16};
        case 'a':
        case 'A': return WaveFormat{kTagALaw, rate, rate, 1, 8};
        case 'u':
        case 'U': return WaveFormat{kTagMuLaw, rate, rate, 1, 8};
        default: return std::nullopt;
    }
}

uint32_t SoundFile::open(const std::string& path, bool raw, const std::string& coding, uint32_t rate) {
    close();
    if (raw) {
        raw_ = plat::openOutput(path.c_str(), true);
        return raw_ >= 0 ? 0 : kCannotOpenFile;
    }
    std::optional<WaveFormat> format = waveFormatOf(coding, rate);
    return format ? openWav(path, *format) : kUnknownCoding;
}

uint32_t SoundFile::openWav(const std::string& path, const WaveFormat& format) {
    wav_ = plat::riffCreate(path);
    if (!wav_) return kCannotOpenFile;
    unsigned char record[kFormatBytes];
    storeFormat(format, record);
    plat::RiffChunk fmt;
    bool ok = plat::riffBeginForm(wav_, plat::fourCC('W', 'A', 'V', 'E'), &riff_) &&
              plat::riffBeginChunk(wav_, plat::fourCC('f', 'm', 't', ' '), &fmt) &&
              plat::riffWrite(wav_, record, sizeof record) == sizeof record && plat::riffAscend(wav_, &fmt) &&
              plat::riffBeginChunk(wav_, plat::fourCC('d', 'a', 't', 'a'), &data_);
    syncedAt_ = plat::clockMs();
    if (ok) return 0;
    plat::riffClose(wav_);
    wav_ = nullptr;
    return kCannotOpenFile;
}

uint32_t SoundFile::write(const void* samples, uint32_t bytes) {
    if (raw_ >= 0) return plat::writeOutput(raw_, samples, bytes) == bytes ? 0 : kCannotWrite;
    if (!wav_ || plat::riffWrite(wav_, samples, bytes) != bytes)
        return plat::riffFull(wav_) ? kFileTooLarge : kCannotWrite;
    if (plat::clockMs() - syncedAt_ < kHeaderIntervalMs) return 0;
    return sync() ? 0 : kCannotWrite;
}

bool SoundFile::sync() {
    if (!wav_) return true;
    syncedAt_ = plat::clockMs();
    const bool data = plat::riffUpdate(wav_, &data_);
    return plat::riffUpdate(wav_, &riff_) && data;
}

bool SoundFile::close() {
    bool ok = true;
    if (raw_ >= 0) ok = ::close(raw_) == 0;
    if (wav_) {
        const bool data = plat::riffAscend(wav_, &data_);
        ok = plat::riffAscend(wav_, &riff_) && data;
        ok = plat::riffClose(wav_) && ok;
    }
    raw_ = -1;
    wav_ = nullptr;
    return ok;
}

}  // namespace audiofile
