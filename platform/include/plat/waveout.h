// Wave-out: a sound device that plays the buffers written to it, in order, and
// hands each one back through a completion callback once it has played. The
// callback runs on the device's own thread (or, for the buffers a reset or a
// close drops, on the thread that called them); it must only note the return
// (post a message, count) and never call the device.
//
// The device is chosen per process by the environment variable STTS_WAVEOUT:
// "null" gives the null device (below); any other text names the ALSA device
// to play on. Unset, device -1 is ALSA's "default" and device n "plughw:n".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "plat/export.h"

namespace plat {

enum class WaveFormatTag : uint16_t { Pcm = 1, ALaw = 6, MuLaw = 7 };

struct WaveFormat {
    uint16_t tag = 0;  // a WaveFormatTag value
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// One channel at rate: 16-bit linear, or 8-bit A-law or mu-law.
PLAT_API WaveFormat monoWaveFormat(WaveFormatTag tag, uint32_t rate);

// A buffer written to a device. Its bytes must stay as they are until the
// header comes back through the callback.
struct WaveHeader {
    const void* data = nullptr;
    uint32_t length = 0;
    uintptr_t user = 0;  // the writer's own
};

enum class WaveOutResult {
    Ok,
    BadFormat,  // a format the device cannot play
    Busy,       // the device is in use
    NoDevice,   // no such device: no sound card, or a name the sound library does not know
    NoMemory,
    Failed,  // the device refused the request
};

using WaveDoneCallback = std::function<void(WaveHeader& header)>;

class WaveOut {
public:
    // Closing drops what is queued and not played yet (its headers come back
    // through the callback) and lets the device play out what it already has.
    // Never from within the callback.
    virtual ~WaveOut() = default;
    virtual WaveOutResult write(WaveHeader& header) = 0;
    // Holds the playing where it is; restart goes on from there.
    virtual WaveOutResult pause() = 0;
    virtual WaveOutResult restart() = 0;
    // Stops at once: every queued header comes back through the callback
    // before reset returns, and the device is no longer paused.
    virtual WaveOutResult reset() = 0;
};

// Opens the process's device (see above) for the format.
PLAT_API std::unique_ptr<WaveOut> openWaveOut(int device, const WaveFormat& format, WaveDoneCallback done,
                                              WaveOutResult& result);
// Opens the named ALSA device, whatever STTS_WAVEOUT says.
PLAT_API std::unique_ptr<WaveOut> openAlsaWaveOut(const std::string& name, const WaveFormat& format,
                                                  WaveDoneCallback done, WaveOutResult& result);

// What the sound library said while this thread last opened an ALSA device
// (one line per message, empty when it said nothing). Its messages never go
// to standard error: they are kept for the opener to report, and go to the
// debugger output (plat/sink.h).
PLAT_API std::string soundLibraryMessages();

// The null device plays nothing: it keeps the bytes and hands each buffer back
// after the time it would take to play it, or at once when not paced.
PLAT_API std::unique_ptr<WaveOut> openNullWaveOut(const WaveFormat& format, WaveDoneCallback done,
                                                  WaveOutResult& result);
// Paced (the default) or at once, for the null devices opened from now on.
PLAT_API void setNullWaveOutPaced(bool paced);
// The bytes the null devices of this process played since the last clear,
// the latest kNullWaveOutKeptBytes of them: a process may play for hours.
constexpr size_t kNullWaveOutKeptBytes = 4 * 1024 * 1024;
PLAT_API std::vector<uint8_t> nullWaveOutPlayed();
PLAT_API void clearNullWaveOutPlayed();

}  // namespace plat
