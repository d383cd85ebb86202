// ACU at the end of the whole pipeline, as an application hears it: fixvox
// reads a sentence through the C interface (a callback and a blocking read)
// while SIG's output is tapped to a file in the same read, so that the data
// events can be held against the samples SIG handed on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "snv/audio_block.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace speech_test {
namespace {

const char* const kSentence =
    "El tren de las ocho y media sali\xF3 de la estaci\xF3n con veinte minutos de retraso, "
    "y nadie sab\xED"
    "a a qu\xE9 hora llegar\xED"
    "an a Madrid.";

constexpr uint16_t kBlockMilliseconds = 250;

struct DataBlock {
    uint32_t bytes;
    uint16_t duration;
    bool phonemeStart;
    std::string tags;
};

// What the application's function saw of one read, in order.
struct Heard {
    std::vector<uint32_t> events;  // every event but the trace
    std::vector<DataBlock> blocks;
    std::vector<uint8_t> data;  // the bytes of all data events, one after the other
};

int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
    auto* heard = reinterpret_cast<Heard*>(user);
    if (event == TTSEVT_TRACE) return 0;
    heard->events.push_back(event);
    if (event == TTSEVT_DATA && param) {
        const auto* block = reinterpret_cast<const AcuBlockType*>(param);
        heard->blocks.push_back({block->bytes, block->duration, block->phonemeStart != 0, block->tags});
        heard->data.insert(heard->data.end(), block->samples, block->samples + block->bytes);
    }
    return 0;
}

// A read of the sentence: what the application heard and what SIG wrote.
struct Reading {
    Heard heard;
    std::vector<uint8_t> tapped;
};

class AcuSpeechTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string source = dir.write("voices.ses", std::string("DataPath = ") + ACU_TEST_VOICES +
                                                               "\nLibraryPath = " + testsupport::libDir() + "\n");
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK) << ttsGetError(session);
    }
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
    }

    // Reads the text with fixvox at the rate and coding, SIG tapped; an
    // audio coding, when given, is asked for once the voice is active.
    Reading read(uint32_t rate, const char* coding, const char* audioCoding = nullptr, const char* text = kSentence) {
        Reading reading;
        ttsHandleType voice = nullptr;
        EXPECT_EQ(ttsNewVoice(&voice, instance, "fixvox", rate, coding), TTS_OK) << ttsGetError(instance);
        if (!voice) return reading;
        EXPECT_EQ(ttsActivateVoice(voice), TTS_OK) << ttsGetError(instance);
        if (audioCoding) {
            EXPECT_EQ(ttsSetAudio(instance, "", "", audioCoding, 0), TTS_OK) << ttsGetError(instance);
        }
        EXPECT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear),
                                      reinterpret_cast<intptr_t>(&reading.heard), TTS_CALLBACK_FUNCTION),
                  TTS_OK);
        const std::string tap = dir.file("sig.raw");
        EXPECT_EQ(ttsSetOutput(instance, "SIG", nullptr, tap.c_str()), TTS_OK) << ttsGetError(instance);
        EXPECT_EQ(
            ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING),
            TTS_OK)
            << ttsGetError(instance);
        EXPECT_EQ(ttsSetOutput(instance, "SIG", nullptr, nullptr), TTS_OK);  // closes the tap's file
        EXPECT_EQ(ttsDeleteVoice(voice), TTS_OK);
        const std::string bytes = dir.read("sig.raw");
        reading.tapped.assign(bytes.begin(), bytes.end());
        return reading;
    }

    // Reads the file of raw samples with ACU as the only module.
    Heard readFromAcu(uint32_t rate, const char* coding, const std::string& file) {
        Heard heard;
        ttsHandleType voice = nullptr;
        EXPECT_EQ(ttsNewVoice(&voice, instance, "fixvox", rate, coding), TTS_OK) << ttsGetError(instance);
        if (!voice) return heard;
        EXPECT_EQ(ttsActivateVoice(voice), TTS_OK) << ttsGetError(instance);
        EXPECT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&heard),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
        EXPECT_EQ(ttsSetModularStructure(instance, "acu", "ACU", file.c_str()), TTS_OK) << ttsGetError(instance);
        EXPECT_EQ(
            ttsRead(instance, " ", TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING),
            TTS_OK)
            << ttsGetError(instance);
        EXPECT_EQ(ttsSetModularStructure(instance, "TOP", "ACU", nullptr), TTS_OK);
        EXPECT_EQ(ttsDeleteVoice(voice), TTS_OK);
        return heard;
    }

    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
};

struct Output {
    uint32_t rate;
    const char* coding;
    uint32_t blockBytes;  // a quarter second in the coding
};

class AcuSpeechOutputTest : public AcuSpeechTest, public testing::WithParamInterface<Output> {};

TEST_P(AcuSpeechOutputTest, DataIsSigsOutputInQuarterSecondBlocksThenOneEndOfSpeech) {
    const Output out = GetParam();
    const Reading reading = read(out.rate, out.coding);
    const Heard& heard = reading.heard;
    ASSERT_GT(heard.blocks.size(), 2u) << "the sentence lasts longer than half a second";
    EXPECT_TRUE(heard.data == reading.tapped)
        << heard.data.size() << " bytes of data, " << reading.tapped.size() << " tapped from SIG";

    for (size_t n = 0; n + 1 < heard.blocks.size(); ++n) {
        EXPECT_EQ(heard.blocks[n].bytes, out.blockBytes) << "block " << n;
        EXPECT_EQ(heard.blocks[n].duration, kBlockMilliseconds) << "block " << n;
    }
    const DataBlock last = heard.blocks.back();
    EXPECT_GT(last.bytes, 0u);
    EXPECT_LE(last.bytes, out.blockBytes);
    EXPECT_NEAR(last.duration, kBlockMilliseconds * last.bytes / out.blockBytes, 1);

    size_t lastData = 0, endings = 0, endAt = 0;
    for (size_t n = 0; n < heard.events.size(); ++n) {
        if (heard.events[n] == TTSEVT_DATA) lastData = n;
        if (heard.events[n] == TTSEVT_ENDOFSPEECH) {
            ++endings;
            endAt = n;
        }
    }
    EXPECT_EQ(endings, 1u);
    EXPECT_GT(endAt, lastData) << "the end of speech follows the last block";
}

// A pipeline that starts at ACU: SIG's tap read from its file comes out as
// the same bytes in the data events, then one end of speech.
TEST_P(AcuSpeechOutputTest, SigsTapGivenToAcuIsTheDataThenOneEndOfSpeech) {
    const Output out = GetParam();
    const Reading reading = read(out.rate, out.coding);
    ASSERT_FALSE(reading.tapped.empty());
    const std::string file = dir.write("sig.in", std::string(reading.tapped.begin(), reading.tapped.end()));
    const Heard heard = readFromAcu(out.rate, out.coding, file);
    EXPECT_TRUE(heard.data == reading.tapped)
        << heard.data.size() << " bytes of data, " << reading.tapped.size() << " in the file";
    ASSERT_FALSE(heard.blocks.empty());
    EXPECT_EQ(heard.blocks.front().bytes, out.blockBytes);
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), TTSEVT_ENDOFSPEECH), 1);
}

INSTANTIATE_TEST_SUITE_P(Codings, AcuSpeechOutputTest,
                         testing::Values(Output{16000, "l", 8000}, Output{8000, "l", 4000}, Output{8000, "a", 2000},
                                         Output{16000, "u", 4000}),
                         [](const testing::TestParamInfo<Output>& output) {
                             return std::to_string(output.param.rate) + output.param.coding;
                         });

TEST_F(AcuSpeechTest, TheAudioRequestsCodingReachesSigAsWellAsAcu) {
    const Reading reading = read(16000, "l", "u");
    ASSERT_FALSE(reading.heard.blocks.empty());
    EXPECT_EQ(reading.heard.blocks.front().bytes, 4000u) << "mu-law: a byte a sample";
    EXPECT_TRUE(reading.heard.data == reading.tapped)
        << reading.heard.data.size() << " bytes of data, " << reading.tapped.size() << " tapped from SIG";
}

// A-law's step at a value: 16 below 512, a sixteenth of the segment's start
// above it.
int alawStep(int16_t value) {
    const int magnitude = std::abs(static_cast<int>(value));
    int segmentStart = 256;
    while (segmentStart * 2 <= magnitude) segmentStart *= 2;
    return std::max(16, segmentStart / 16);
}

// SIG joins and fades its pieces in the output coding, so a sample may carry
// the rounding of two coded pieces and of their coded sum: a few steps at
// most, while the whole keeps A-law's signal-to-noise ratio (about 38 dB).
TEST_F(AcuSpeechTest, ALawDataDecodesToTheLinearOutputWithinQuantisation) {
    const Reading linear = read(8000, "l");
    const Reading alaw = read(8000, "a");
    std::vector<int16_t> expected(linear.heard.data.size() / 2);
    std::memcpy(expected.data(), linear.heard.data.data(), expected.size() * 2);
    ASSERT_EQ(alaw.heard.data.size(), expected.size()) << "a byte a sample";
    ASSERT_FALSE(expected.empty());
    double signal = 0, noise = 0;
    for (size_t n = 0; n < expected.size(); ++n) {
        const int error = snv::alawToLinear(alaw.heard.data[n]) - expected[n];
        ASSERT_LE(std::abs(error), 3 * alawStep(expected[n])) << "sample " << n << " of " << expected.size();
        signal += static_cast<double>(expected[n]) * expected[n];
        noise += static_cast<double>(error) * error;
    }
    ASSERT_GT(noise, 0) << "the A-law data is coded, not a copy";
    const double snr = 10 * std::log10(signal / noise);
    EXPECT_GT(snr, 35.0) << "dB";
}

// Markers the tag table does not know (the SAPI bridge's) travel from the
// text to the blocks unchanged: each once, in the order of the text, with
// the block in which their word starts, and they add no sound.
TEST_F(AcuSpeechTest, UnknownTagsReachTheBlocksOfTheirWords) {
    const Reading plain = read(16000, "l", nullptr, "Hola mundo.");
    const Reading marked = read(16000, "l", nullptr, "\\#V100 \\#sn0,00011 \\#wd0,4 Hola \\#wd5,5 mundo.");
    EXPECT_EQ(marked.heard.data.size(), plain.heard.data.size());
    std::string all;
    std::vector<size_t> tagged;
    for (size_t n = 0; n < marked.heard.blocks.size(); ++n) {
        const DataBlock& block = marked.heard.blocks[n];
        if (block.tags.find("\\#") == std::string::npos) continue;
        EXPECT_TRUE(block.phonemeStart) << "block " << n << " carries " << block.tags;
        all += block.tags;
        tagged.push_back(n);
    }
    EXPECT_EQ(all, "\\#V100\\#sn0,00011\\#wd0,4\\#wd5,5");
    ASSERT_EQ(tagged.size(), 2u) << all;
    EXPECT_EQ(marked.heard.blocks[tagged[0]].tags, "\\#V100\\#sn0,00011\\#wd0,4");
    EXPECT_EQ(marked.heard.blocks[tagged[1]].tags, "\\#wd5,5");
}

}  // namespace
}  // namespace speech_test
