// The prerecorded items of the main voice: "<first database>.epd" lists them
// ("Items=<count>", then "<number> <name>" a line) and "<first database>.eps"
// holds them as complete PCM WAVE files one after the other; an item's number
// is the offset of its "RIFF" in the ".eps" file.
#include <string>
#include "mkvoice.h"

namespace mkvoice {

namespace {

struct Item {
    const char* name;
    uint32_t rate;
    double pitch;
    uint16_t formatSize;  // 16, or 18 with an extra size of 0
};

constexpr Item kItems[] = {
    {"jingle16", 16000, 330.0, 16},
    {"jingle08", 8000, 495.0, 18},
};
constexpr double kItemSeconds = 0.25;

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Mono 16-bit PCM.
std::string waveFile(const std::string& samples, uint32_t rate, uint16_t formatSize) {
    std::string out = "RIFF";
    put32(out, static_cast<uint32_t>(4 + 8 + formatSize + 8 + samples.size()));
    out += "WAVEfmt ";
    put32(out, formatSize);
    put16(out, 1);  // PCM
    put16(out, 1);  // channels
    put32(out, rate);
    put32(out, rate * 2);  // bytes a second
    put16(out, 2);         // block align
    put16(out, 16);        // bits a sample
    if (formatSize > 16) put16(out, 0);
    out += "data";
    put32(out, static_cast<uint32_t>(samples.size()));
    return out + samples;
}

}  // namespace

bool writePrerecordedItems(const std::filesystem::path& folder, const Database& main) {
    std::string list = "Items=" + std::to_string(std::size(kItems)) + "\n";
    std::string samples;
    for (const Item& item : kItems) {
        list += std::to_string(samples.size()) + " " + item.name + "\n";
        samples += waveFile(littleEndian(toneOf(item.pitch, item.rate, kItemSeconds)), item.rate, item.formatSize);
    }
    return writeFile(folder / (main.name + ".epd"), list) && writeFile(folder / (main.name + ".eps"), samples);
}

}  // namespace mkvoice
