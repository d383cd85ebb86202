// The audio mixer's speed: a minute of 16 kHz voice blocks mixed with a
// 44.1 kHz stereo loop and a 16 kHz mono track, put and taken block by
// block as the engine's audio stage does; prints the real-time factor.
// Usage: mixer_bench [SECONDS]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>
#include "snv/mixer.h"

namespace {

constexpr uint32_t kVoiceRate = 16000;
// 4000 frames. The 250 ms appears again in main, as the block's duration and as four blocks to a
// second, so the three must change together.
constexpr uint32_t kBlockFrames = kVoiceRate / 4;  // 250 ms

// Lowest byte first, as WAVE stores its numbers; bytes of v beyond the count are dropped. 44100
// (0xAC44) in 4 bytes gives 44 AC 00 00.
void putLittleEndian(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAVE file of `seconds` of a tone in every channel.
std::string writeWave(const std::filesystem::path& path, uint32_t rate, uint16_t channels, double hz, double seconds) {
    std::string data;
    const auto frames = static_cast<uint32_t>(rate * seconds);
    // Each frame holds one sample per channel, the same in all. The peak of 8000 stays well inside
    // 16 bits, and the unsigned cast keeps the bits of negative samples: -1 becomes FF FF.
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            putLittleEndian(
                data, static_cast<uint16_t>(std::lround(8000 * std::sin(2 * std::numbers::pi * hz * i / rate))), 2);
    std::string header = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 44 of header less 8 is 36. The 3 s
    // stereo loop has 132300 frames of 4 bytes, so it gets 529200 + 36.
    putLittleEndian(header, 36 + static_cast<uint32_t>(data.size()), 4);
    header += "WAVEfmt ";
    putLittleEndian(header, 16, 4);
    putLittleEndian(header, 1, 2);
    putLittleEndian(header, channels, 2);
    putLittleEndian(header, rate, 4);
    putLittleEndian(header, rate * channels * 2, 4);
    putLittleEndian(header, channels * 2u, 2);
    putLittleEndian(header, 16, 2);
    header += "data";
    putLittleEndian(header, static_cast<uint32_t>(data.size()), 4);
    std::ofstream(path, std::ios::binary) << header << data;
    return path.string();
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "mixer_bench: SECONDS must be a positive whole number\n");
        return 2;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("mixer_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 220 Hz for 3 s is 660 whole periods, so the tone goes on without a jump where it starts
    // over.
    const std::string loop = writeWave(dir / "loop.wav", 44100, 2, 220, 3.0);
    // One second more than the voice, so that the track does not run out before the last block.
    const std::string track = writeWave(dir / "track.wav", kVoiceRate, 1, 660, seconds + 1.0);

    SNVLogContext log{};
    SNVLogInit(&log);
    SNVMixer* mixer = nullptr;
    // Stays 1 when a setup call fails, as the chain below stops at the first that does.
    int status = 1;
    if (SNVMixerInit(&mixer, kVoiceRate, 1, 2, "l", &log, nullptr) == SNV_OK &&
        SNVMixerSetVoice(mixer, kVoiceRate, 1, 2) == SNV_OK &&
        SNVMixerSetAudioSourceFromWavFile(mixer, loop.c_str(), 0, MIX_REPEAT_LOOP, 0, 0) == SNV_OK &&
        SNVMixerSetAudioSourceFromWavFile(mixer, track.c_str(), 0, 0, 0, 0) == SNV_OK) {
        std::vector<uint8_t> voice(kBlockFrames * 2), out(voice.size() * 2);
        for (size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<uint8_t>(i * 7);
        const int blocks = seconds * 4;
        // Started once the files and the mixer are ready, so that only putting and taking blocks
        // is timed.
        const auto start = std::chrono::steady_clock::now();
        status = 0;
        for (int b = 0; b < blocks && status == 0; ++b) {
            AcuBlockType block{};
            block.samples = voice.data();
            block.bytes = static_cast<uint32_t>(voice.size());
            block.duration = 250;
            uint8_t ready = 0;
            AcuBlockType mixed{};
            mixed.samples = out.data();
            mixed.capacity = static_cast<uint32_t>(out.size());
            if (SNVMixerPutEvent(mixer, &block, nullptr, &ready) != SNV_OK ||
                SNVMixerGetEvent(mixer, &mixed, nullptr) != SNV_OK)
                status = 1;
        }
        // A factor below 1 is faster than real time: 0.3 s for 60 s of voice prints 0.00500.
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status == 0)
            std::printf(
                "mixer: %d s of 16 kHz voice with a 44.1 kHz stereo loop and a 16 kHz track in %.3f s, "
                "real-time factor %.5f\n",
                seconds, elapsed, elapsed / seconds);
    }
    if (status != 0) std::fprintf(stderr, "mixer_bench: the mixer failed (see the message above)\n");
    SNVMixerDestroy(mixer);
    std::filesystem::remove_all(dir);
    return status;
}
