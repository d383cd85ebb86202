// File-name templates of voice data and rate/coding texts.
#include "core/descriptors/voice_file_name.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Feeds templates with voice, rate, coding and buffer size through SNVFormatVoiceFileName and
// compares the text, then checks the rate and coding texts of SNVFreqCodingText. Each table row is
// independent, and a guard byte after the given size shows whether the expansion stayed inside it.
struct NameCase {
    const char* nameTemplate;
    const char* voice;
    uint32_t rate;
    const char* coding;
    size_t size;
    const char* expected;
};

// In the size 7 row only 6 characters fit: "Alpha" leaves one, "16" needs two, so it is left out
// and ".bin" is not tried either.
const NameCase kNames[] = {
    {"%f%c%b.bin", "Alpha", 8000, "a", 64, "08a.bin"},
    {"%f%c%b.bin", "Alpha", 16000, "l", 64, "16li.bin"},
    {"%f%c%b.bin", "Alpha", 16000, nullptr, 64, "16li.bin"},
    {"%f%c%b.bin", "Alpha", 16000, "L", 64, "16li.bin"},
    {"%f%c%b.bin", "Alpha", 8000, "alaw", 64, "08alaw.bin"},
    {".%h.%C.bin", "Alpha", 11025, "U", 64, ".11025.u.bin"},
    {"%f", "", 22050, "", 64, "22"},
    {"%v.vde", "*Alpha", 0, nullptr, 64, ""},
    {"db/%v.vde", "", 0, nullptr, 64, "db/.vde"},
    {"%v\033%f%c", "Alpha", 16000, "l", 64, "Alpha\03316l"},
    {"a%xb%", "Alpha", 0, nullptr, 64, "ab"},
    // the buffer: at most size - 1 characters, the voice name cut to fit,
    // other pieces whole or not at all, and nothing after a piece that failed
    {"%v.vde", "Alphabetical", 0, nullptr, 8, "Alphabe"},
    {"%v%f.bin", "Alpha", 16000, "l", 8, "Alpha16"},
    {"%v%f.bin", "Alpha", 16000, "l", 7, "Alpha"},
    {"%v%f.bin", "Alpha", 16000, "l", 1, ""},
};

TEST(VoiceFileName, ExpandsEveryDirective) {
    for (const NameCase& c : kNames) {
        // Must stay larger than the largest size in the table, 64, because out[c.size] is read
        // below.
        char out[80];
        std::memset(out, '#', sizeof out);
        SNVFormatVoiceFileName(out, c.size, c.nameTemplate, c.voice, c.rate, c.coding);
        EXPECT_STREQ(out, c.expected) << c.nameTemplate << " " << c.voice << " size " << c.size;
        EXPECT_EQ(out[c.size], '#') << "wrote past the buffer: " << c.nameTemplate;
    }
}

TEST(VoiceFileName, FrequencyAndCodingText) {
    EXPECT_EQ(SNVFreqCodingText(16000, "L"), "16000.l");
    // A missing coding reads "?" here, while a file name takes "l" for it.
    EXPECT_EQ(SNVFreqCodingText(16000, nullptr), "16000.?");
    EXPECT_EQ(SNVFreqCodingText(0, "A"), "?.a");
    EXPECT_EQ(SNVFreqCodingText(8000, "alaw"), "8000.alaw");
}

}  // namespace
