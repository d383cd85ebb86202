// Mixer command lines: the input is a line for the tag-command parser, read
// against the console's commands (as a mixer registers them) and against a
// parser of every argument kind with a small arena and another separator.
// Then each line of the input is carried out by the console on a mixer whose
// path is a folder of small tracks this process writes, and blocks of voice
// are mixed with whatever the line started, paused, faded or recorded.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "snv/mixer.h"
#include "snv/portable.h"
#include "testsupport/wave.h"

namespace fuzz {

namespace {

using testsupport::Samples;

constexpr uint32_t kRate = 16000;
constexpr uint32_t kBlockFrames = 1600;  // 100 ms
constexpr int kBlocksPerLine = 4;
// Blocks of one input in all: a few seconds, so that an input of many lines
// stays quick.
constexpr int kBlocksPerInput = 24;
constexpr uint32_t kArea = 8 * kBlockFrames;

void parseWithSmallArena(const std::string& line) {
    SNVGenParser* parser = nullptr;
    if (SNVIniGenParser(&parser, 4, ",", 96, quietLog()) != SNV_OK) return;
    SNVRegGenParser(parser, "", "%d:%f:%s", 1, 0);
    SNVRegGenParser(parser, "t", "=%s%d", 2, SNV_PARSER_TOLERANT);
    SNVRegGenParser(parser, "r", "(%f)", 3, SNV_PARSER_REQUIRED);
    SNVRunGenParser(parser, line.c_str());
    SNVFreeGenParser(parser);
}

void parseAsConsole(const std::string& line) {
    SNVMixer* mixer = nullptr;
    if (SNVMixerInit(&mixer, kRate, 1, 2, "l", quietLog(), nullptr) == SNV_OK) {
        SNVRunGenParser(mixer->parser, line.c_str());
        SNVMixerDestroy(mixer);
    }
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The tracks a line can name: WAVE files at the output's rate and at another
// rate with two channels, one with a blank in its name, a longer one, and raw
// samples in the output format. Written once per process.
const std::string& trackFolder() {
    static const std::string folder = [] {
        const std::filesystem::path path = workFile("tracks");
        std::filesystem::create_directories(path);
        using testsupport::tone;
        writeBytes(path / "tone.wav", testsupport::waveBytes(kRate, 1, tone(440, kRate, 4800)));
        writeBytes(path / "my song.wav", testsupport::waveBytes(kRate, 1, tone(220, kRate, 1600)));
        writeBytes(path / "long.wav", testsupport::waveBytes(kRate, 1, tone(330, kRate, 3 * kRate)));
        writeBytes(path / "stereo.wav", testsupport::waveBytes(11025, 2, tone(550, 11025, 2 * 3000)));
        writeBytes(path / "tone.raw", testsupport::bytesOf(tone(660, kRate, 4800)));
        return path.string();
    }();
    return folder;
}

// A voice block through the mixer and the mixed blocks out again, into the
// recording while one runs.
void mixVoiceBlock(SNVMixer* mixer, const Samples& voice) {
    Samples in = voice;
    AcuBlockType put{};
    put.samples = reinterpret_cast<uint8_t*>(in.data());
    put.bytes = static_cast<uint32_t>(in.size() * 2);
    put.capacity = put.bytes;
    uint8_t ready = 0;
    if (SNVMixerPutEvent(mixer, &put, nullptr, &ready) != SNV_OK || !ready) return;
    Samples out(2 * kBlockFrames);
    uint8_t more = 1;
    while (more) {
        AcuBlockType got{};
        got.samples = reinterpret_cast<uint8_t*>(out.data());
        got.capacity = static_cast<uint32_t>(out.size() * 2);
        if (SNVMixerGetEvent(mixer, &got, &more) != SNV_OK) return;
        if (SNVMixerIsRecording(mixer)) SNVMixerRecorder(mixer, &got);
    }
}

// Every line of the input as a console line ("(" added when it has none),
// each followed by a few blocks of voice while the input's share lasts. The mixer a line makes (the first,
// or the next after "close") starts with its path at the tracks.
void runConsole(const std::string& input) {
    static const Samples voice = testsupport::tone(150, kRate, kBlockFrames, 3000);
    SNVMixer* mixer = nullptr;
    uint8_t* area = nullptr;
    const std::string path = "(path=" + trackFolder() + ")";
    std::istringstream lines(input);
    int blocksLeft = kBlocksPerInput;
    for (std::string line; std::getline(lines, line);) {
        if (!mixer) SNVMixerConsole(&mixer, &area, kRate, 1, 2, "l", quietLog(), path.c_str(), 1, nullptr, kArea);
        if (line.empty() || line[0] != '(') line = "(" + line + ")";
        SNVMixerConsole(&mixer, &area, kRate, 1, 2, "l", quietLog(), line.c_str(), 1, nullptr, kArea);
        for (int b = 0; mixer && b < kBlocksPerLine && blocksLeft > 0; ++b, --blocksLeft) mixVoiceBlock(mixer, voice);
    }
    SNVMixerDestroy(mixer);
    SNVFree(area);
}

}  // namespace

int mixerCommands(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    parseAsConsole(line);
    parseWithSmallArena(line);
    runConsole(textOf(data, size));
    return 0;
}

}  // namespace fuzz
