// The sample files. A database's samples are one signal sampled at every
// rate: each half of a phoneme fills the time the index gives it with its
// sound, so one index serves every rate. Files in the coding letters are
// named in the compact form ("fixone16li.bin"), those of the decoder coding
// in the dotted form ("fixone.16000.be16.bin"), as the engine looks for them.
#include <cmath>
#include <numbers>
#include "core/descriptors/voice_file_name.h"
#include "mkvoice.h"

namespace mkvoice {

namespace {

constexpr uint32_t kRates[] = {16000, 8000};
constexpr const char* kCodings[] = {"l", "a", "u"};
// The decoder coding (the test decoder library of that name) is 16-bit
// big-endian.
constexpr uint32_t kDecoderRate = 16000;

constexpr double kVowelPeak = 8000.0;
constexpr double kVoicedPeak = 3000.0;
constexpr int32_t kNoisePeak = 1500;
constexpr uint32_t kNoiseSeed = 12345;

// What a text inserts with the audio tag: a short tone at every rate and coding.
constexpr double kInsertPitch = 440.0;
constexpr double kInsertSeconds = 0.1;

// Hundredths of a millisecond to a sample index; exact for whole milliseconds.
size_t sampleAt(uint32_t position, uint32_t rate) { return static_cast<size_t>(rate / 1000) * (position / 100); }

double harmonics(double pitch, double seconds, int count) {
    double value = 0, sum = 0;
    for (int k = 1; k <= count; ++k) {
        value += std::sin(2 * std::numbers::pi * k * pitch * seconds) / k;
        sum += 1.0 / k;
    }
    return value / sum;
}

// A generator of the same noise on every run (a linear congruential one).
class Noise {
public:
    int16_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int16_t>(static_cast<int32_t>((state_ >> 16) % (2 * kNoisePeak + 1)) - kNoisePeak);
    }

private:
    uint32_t state_ = kNoiseSeed;
};

// The samples of halves [first, last) at rate; time runs from 0 at the
// file's start, so periodic sounds keep their phase across halves.
std::vector<int16_t> signalOf(const std::vector<Half>& halves, size_t first, size_t last, uint32_t rate) {
    std::vector<int16_t> samples(sampleAt(halves[last - 1].start + halves[last - 1].duration, rate));
    Noise noise;
    for (size_t h = first; h < last; ++h) {
        const size_t end = sampleAt(halves[h].start + halves[h].duration, rate);
        for (size_t n = sampleAt(halves[h].start, rate); n < end; ++n) {
            const double t = static_cast<double>(n) / rate;
            switch (halves[h].sound) {
                case Sound::kVowel:
                    samples[n] = static_cast<int16_t>(std::lround(kVowelPeak * harmonics(kVowelPitch, t, 3)));
                    break;
                case Sound::kVoiced:
                    samples[n] = static_cast<int16_t>(std::lround(kVoicedPeak * harmonics(kConsonantPitch, t, 2)));
                    break;
                case Sound::kUnvoiced: samples[n] = noise.next(); break;
                case Sound::kPause:
                case Sound::kSilence: samples[n] = 0; break;
            }
        }
    }
    return samples;
}

std::string bigEndian(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t s : samples) {
        const auto u = static_cast<uint16_t>(s);
        bytes += static_cast<char>(u >> 8);
        bytes += static_cast<char>(u & 0xFF);
    }
    return bytes;
}

std::string encode(const std::vector<int16_t>& samples, const std::string& coding) {
    if (coding == kDecoderCoding) return bigEndian(samples);
    return voicefiles::encodeSamples(samples, coding[0]);
}

std::string fileName(const std::string& nameTemplate, uint32_t rate, const std::string& coding) {
    char name[256];
    return SNVFormatVoiceFileName(name, sizeof name, nameTemplate.c_str(), "", rate, coding.c_str());
}

// Every rate and coding of one signal, named by the template (and the
// decoder coding when a dotted template is given).
bool writeCodings(const std::filesystem::path& folder, const std::string& compactTemplate,
                  const std::string& dottedTemplate, const std::vector<int16_t>& at16k,
                  const std::vector<int16_t>& at8k) {
    for (uint32_t rate : kRates) {
        for (const char* coding : kCodings) {
            const std::vector<int16_t>& samples = rate == 8000 ? at8k : at16k;
            if (!writeFile(folder / fileName(compactTemplate, rate, coding), encode(samples, coding))) return false;
        }
    }
    return dottedTemplate.empty() ||
           writeFile(folder / fileName(dottedTemplate, kDecoderRate, kDecoderCoding), encode(at16k, kDecoderCoding));
}

// The database's samples at every rate and coding, and in the decoder coding
// when asked to.
bool writeDatabaseSamples(const std::filesystem::path& folder, const Database& db, bool decoderCoding) {
    const std::vector<Half> halves = db.halves();
    return writeCodings(folder, db.name + "%f%c%b.bin", decoderCoding ? db.name + ".%h.%C.bin" : "",
                        signalOf(halves, 0, halves.size(), 16000), signalOf(halves, 0, halves.size(), 8000));
}

// Each unit's own file at 16000 Hz linear; units that share a file hold the
// same phonemes. The database's sample file, which the catalogue and the
// voice test look for, holds the unit files one after the other.
bool writeUnitFiles(const std::filesystem::path& folder, const Database& db) {
    const std::vector<Half> halves = db.halves();
    std::string all;
    std::string previous;
    size_t first = 0;
    for (const Unit& unit : db.units) {
        const size_t last = first + 2 * unit.phones.size();
        if (unit.file != previous) {
            const std::string bytes = littleEndian(signalOf(halves, first, last, 16000));
            if (!writeFile(folder / unit.file, bytes)) return false;
            all += bytes;
            previous = unit.file;
        }
        first = last;
    }
    return writeFile(folder / fileName(db.name + "%f%c%b.bin", 16000, "l"), all);
}

}  // namespace

std::vector<int16_t> toneOf(double pitch, uint32_t rate, double seconds) {
    const auto count = static_cast<size_t>(rate * seconds);
    std::vector<int16_t> samples(count);
    for (size_t n = 0; n < count; ++n) {
        const double envelope = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / count);
        const double t = static_cast<double>(n) / rate;
        samples[n] = static_cast<int16_t>(std::lround(kVowelPeak * envelope * harmonics(pitch, t, 5)));
    }
    return samples;
}

bool writeSamples(const std::filesystem::path& folder, const Databases& databases, const TestPlugins& plugins) {
    if (!writeDatabaseSamples(folder, databases.main, plugins.decoder) ||
        !writeDatabaseSamples(folder, databases.compact, plugins.decoder) || !writeUnitFiles(folder, databases.files))
        return false;
    for (const Database& db : databases.dialectVoices) {
        if (!writeDatabaseSamples(folder, db, false)) return false;
    }
    return writeCodings(folder, "insert%f%c%b.raw", plugins.decoder ? "insert.%h.%C.raw" : "",
                        toneOf(kInsertPitch, 16000, kInsertSeconds), toneOf(kInsertPitch, 8000, kInsertSeconds));
}

}  // namespace mkvoice
