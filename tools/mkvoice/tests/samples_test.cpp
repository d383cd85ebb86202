// The sample files of the test voices: G.711 codings against a reference
// expansion, one signal at both rates, the raw inserts, and the prerecorded
// items as WAVE files at the offsets their list gives.
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include "voice_files.h"

namespace {

// The G.711 expansions as the recommendation tabulates them: the middle of
// each code's interval, and the interval's width.
struct Expanded {
    int value;
    int step;
};

Expanded expandALaw(uint8_t code) {
    const int a = code ^ 0x55;
    const int segment = (a & 0x70) >> 4;
    int value = ((a & 0x0F) << 4) + 8;
    int step = 16;
    if (segment > 0) {
        value = (value + 0x100) << (segment - 1);
        step <<= segment - 1;
    }
    return {(a & 0x80) ? value : -value, step};
}

Expanded expandMuLaw(uint8_t code) {
    const int u = ~code & 0xFF;
    const int segment = (u & 0x70) >> 4;
    const int value = ((((u & 0x0F) << 3) + 0x84) << segment) - 0x84;
    return {(u & 0x80) ? -value : value, 8 << segment};
}

TEST(SamplesTest, TheReferenceExpansionsGiveTheTabulatedValues) {
    EXPECT_EQ(expandALaw(0xD5).value, 8);
    EXPECT_EQ(expandALaw(0x55).value, -8);
    EXPECT_EQ(expandALaw(0xAA).value, 32256);
    EXPECT_EQ(expandMuLaw(0xFF).value, 0);
    EXPECT_EQ(expandMuLaw(0x80).value, 32124);
    EXPECT_EQ(expandMuLaw(0x00).value, -32124);
}

struct Signal {
    const char* prefix;  // the file names up to the rate
    const char* suffix;
};
const Signal kSignals[] = {
    {"fixone", ".bin"}, {"fixtwo", ".bin"}, {"Lucia", ".bin"}, {"Jorge", ".bin"}, {"insert", ".raw"}};

std::string fileOf(const Signal& s, const char* form) { return std::string(s.prefix) + form + s.suffix; }

// Every coded sample's interval holds the linear sample it codes.
TEST(SamplesTest, ALawAndMuLawCodeTheLinearSamples) {
    for (const Signal& s : kSignals) {
        for (const char* rate : {"08", "16"}) {
            SCOPED_TRACE(std::string(s.prefix) + rate);
            const std::vector<int16_t> linear =
                voicetest::linearSamples(voicetest::readVoiceFile(fileOf(s, (std::string(rate) + "li").c_str())));
            const std::string a = voicetest::readVoiceFile(fileOf(s, (std::string(rate) + "a").c_str()));
            const std::string u = voicetest::readVoiceFile(fileOf(s, (std::string(rate) + "u").c_str()));
            ASSERT_FALSE(linear.empty());
            ASSERT_EQ(a.size(), linear.size());
            ASSERT_EQ(u.size(), linear.size());
            int wrong = 0;
            for (size_t n = 0; n < linear.size(); ++n) {
                // A-law codes 13 bits of a sample, mu-law 14 (the lower bits dropped toward minus infinity).
                const int aInput = (linear[n] >> 3) * 8;
                const int uInput = (linear[n] >> 2) * 4;
                const Expanded ea = expandALaw(static_cast<uint8_t>(a[n]));
                const Expanded eu = expandMuLaw(static_cast<uint8_t>(u[n]));
                if (std::abs(ea.value - aInput) > ea.step / 2 || std::abs(eu.value - uInput) > eu.step / 2) ++wrong;
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// One index serves both rates: the 16 kHz file is twice as long in samples,
// and a periodic sound has the same value at the same time in both.
TEST(SamplesTest, BothRatesHoldOneSignal) {
    for (const Signal& s : kSignals) {
        SCOPED_TRACE(s.prefix);
        EXPECT_EQ(voicetest::readVoiceFile(fileOf(s, "16li")).size(),
                  4 * voicetest::readVoiceFile(fileOf(s, "08a")).size());
    }
    const voicetest::Index index = voicetest::readVoiceIndex("fixone");
    const auto at16 = voicetest::linearSamples(voicetest::readVoiceFile("fixone16li.bin"));
    const auto at8 = voicetest::linearSamples(voicetest::readVoiceFile("fixone08li.bin"));
    int compared = 0;
    for (const voicetest::IndexUnit& unit : index.units) {
        for (const voicetest::IndexHalf& half : unit.halves) {
            if (half.pitch == 0) continue;
            for (uint32_t n = half.start * 8 / 100; n < (half.start + half.duration) * 8 / 100; ++n, ++compared)
                ASSERT_EQ(at16[2 * n], at8[n]) << unit.names.front() << " at sample " << n;
        }
    }
    EXPECT_GT(compared, 0);
}

// The decoder coding holds the 16 kHz signal as big-endian words.
TEST(SamplesTest, TheDecoderCodingHoldsTheLinearSignal) {
    for (const char* db : {"fixone", "fixtwo"}) {
        std::string swapped = voicetest::readVoiceFile(std::string(db) + ".16000.be16.bin");
        for (size_t n = 0; n + 1 < swapped.size(); n += 2) std::swap(swapped[n], swapped[n + 1]);
        EXPECT_EQ(swapped, voicetest::readVoiceFile(std::string(db) + "16li.bin")) << db;
    }
}

// A little-endian number of size bytes.
uint32_t little(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int k = size - 1; k >= 0; --k) value = value << 8 | static_cast<uint8_t>(bytes[at + k]);
    return value;
}
uint32_t le16(const std::string& bytes, size_t at) { return little(bytes, at, 2); }
uint32_t le32(const std::string& bytes, size_t at) { return little(bytes, at, 4); }

// Each item is a complete mono 16-bit PCM WAVE file at its offset, and the
// items follow each other to the end of the file.
TEST(PrerecordedItemsTest, ItemsAreWaveFilesAtTheirOffsets) {
    std::istringstream list(voicetest::readVoiceFile("fixone.epd"));
    std::string countLine;
    std::getline(list, countLine);
    ASSERT_EQ(countLine, "Items=2");
    const std::string eps = voicetest::readVoiceFile("fixone.eps");
    const std::pair<const char*, uint32_t> expected[] = {{"jingle16", 16000}, {"jingle08", 8000}};
    size_t next = 0;
    for (const auto& [name, rate] : expected) {
        SCOPED_TRACE(name);
        size_t offset = 0;
        std::string itemName;
        ASSERT_TRUE(list >> offset >> itemName);
        EXPECT_EQ(itemName, name);
        EXPECT_EQ(offset, next);
        ASSERT_LE(offset + 44, eps.size());
        EXPECT_EQ(eps.substr(offset, 4), "RIFF");
        EXPECT_EQ(eps.substr(offset + 8, 8), "WAVEfmt ");
        const uint32_t formatSize = le32(eps, offset + 16);
        EXPECT_EQ(le16(eps, offset + 20), 1u) << "PCM";
        EXPECT_EQ(le16(eps, offset + 22), 1u) << "mono";
        EXPECT_EQ(le32(eps, offset + 24), rate);
        EXPECT_EQ(le16(eps, offset + 34), 16u);
        const size_t data = offset + 20 + formatSize;
        EXPECT_EQ(eps.substr(data, 4), "data");
        EXPECT_EQ(le32(eps, data + 4), static_cast<uint32_t>(rate / 4 * 2)) << "a quarter of a second";
        next = offset + 8 + le32(eps, offset + 4);
        EXPECT_EQ(next, data + 8 + le32(eps, data + 4));
    }
    EXPECT_EQ(next, eps.size());
    std::string rest;
    EXPECT_FALSE(list >> rest) << "exactly the counted lines";
}

}  // namespace
