// The audio mixer: the mixing rule, volume, stereo to mono, blocks put and
// taken in each coding, silence, recording, exclusive tracks and their
// countdown, closing finished tracks, and tracks at other rates keeping
// their frequency and their place over a minute of blocks.
#include "snv/mixer.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>
#include "snv/portable.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"
#include "testsupport/wave.h"

namespace mixer_test {
namespace {

using testsupport::bytesOf;
using testsupport::le16;
using testsupport::LogCapture;
using testsupport::Samples;
using testsupport::TempDir;
using testsupport::tone;
using testsupport::waveBytes;

// Being a stateless deleter, it frees the mixer on each way out of a test, including the early
// return of a failed ASSERT. unique_ptr does not call it for a null pointer, and the result of the
// destroy call is dropped.
struct DestroyMixer {
    void operator()(SNVMixer* m) const { SNVMixerDestroy(m); }
};
using Mixer = std::unique_ptr<SNVMixer, DestroyMixer>;

// GoogleTest builds a new fixture for each test, so files, captured log lines and settings do not
// carry over. A mixer held in a test body is destroyed before these members, which matters because
// the mixer is given pointers to the log and the settings.
class MixerTest : public testing::Test {
protected:
    // Gives the voice the mixer's own rate, channels and width, so no voice converter is involved;
    // without that SNVMixerSetVoice call a put fails with "No voice ready". The checks are EXPECT
    // because an ASSERT cannot be used in a function that returns a value. When init fails, the
    // returned Mixer is empty.
    Mixer make(uint32_t rate = 16000, uint16_t width = 2, const char* coding = "l", uint16_t channels = 1) {
        SNVMixer* m = nullptr;
        EXPECT_EQ(SNVMixerInit(&m, rate, channels, width, coding, log.log(), &settings), SNV_OK) << log.all();
        if (m) {
            EXPECT_EQ(SNVMixerSetVoice(m, rate, channels, width), SNV_OK);
        }
        return Mixer(m);
    }

    // A raw track of 16-bit (or 8-bit) samples at the mixer's format.
    SNVResult addRaw(SNVMixer* m, const std::string& bytes, uint8_t play = 0, uint32_t delay = 0, uint32_t repeat = 0) {
        // The counter gives each track its own file name, so a second track in the same test does
        // not overwrite the file of the first.
        static int n = 0;
        const std::string name = dir.write("t" + std::to_string(++n) + ".raw", bytes);
        // The loader takes repeat before play and delay, unlike the helper's own parameters. Rate,
        // channels and width are read from the mixer, so the track needs no converter until the
        // format changes.
        return SNVMixerSetAudioSourceFromRawFile(m, name.c_str(), 0, repeat, play, delay, m->rate, m->channels,
                                                 m->bytesPerSample);
    }

    // Puts the bytes as a voice block and takes the mixed block out.
    std::string putAndGet(SNVMixer* m, const std::string& in) {
        // The block needs a writable pointer, and the untouched input is what the copy is compared
        // with afterwards.
        std::string copy = in;
        AcuBlockType block{};
        block.samples = reinterpret_cast<uint8_t*>(copy.data());
        block.bytes = static_cast<uint32_t>(copy.size());
        uint8_t ready = 0;
        EXPECT_EQ(SNVMixerPutEvent(m, &block, nullptr, &ready), SNV_OK) << log.all();
        EXPECT_EQ(ready, 1);
        EXPECT_EQ(copy, in);  // the caller's block is not changed
        return take(m);
    }
    // Takes the one block that a put has left ready. The flag starts at 1 so that the check for 0
    // proves the mixer wrote it. The area of 1048576 bytes is far larger than the blocks mixed in
    // these tests.
    std::string take(SNVMixer* m) {
        std::vector<uint8_t> area(1 << 20);
        AcuBlockType out{};
        out.samples = area.data();
        uint8_t more = 1;
        EXPECT_EQ(SNVMixerGetEvent(m, &out, &more), SNV_OK) << log.all();
        EXPECT_EQ(more, 0);
        return std::string(reinterpret_cast<char*>(area.data()), out.bytes);
    }
    // For mixers with 16-bit linear output only, since two output bytes become one sample. Tests
    // of 8-bit or coded mixers call putAndGet and decode the bytes themselves.
    Samples mixSamples(SNVMixer* m, const Samples& voice) {
        std::string out = putAndGet(m, bytesOf(voice));
        Samples s(out.size() / 2);
        std::memcpy(s.data(), out.data(), out.size());
        return s;
    }
    // The text belongs to the caller and goes back through SNVFree, after it has been copied. A
    // null text counts as no tracks. Each name is followed by a semicolon, the last one too.
    std::string trackNames(SNVMixer* m) {
        char* text = nullptr;
        EXPECT_EQ(SNVMixerTrackSource(m, &text), SNV_OK);
        std::string names = text ? text : "";
        SNVFree(text);
        return names;
    }

    TempDir dir;
    LogCapture log;
    SNVUrlSettings settings{};
};

// 8-bit WAVE samples are unsigned, 128 the zero; raw 8-bit samples are
// signed. Each is heard against a silent voice, in a 16-bit and an 8-bit mixer.
TEST_F(MixerTest, EightBitWaveSamplesAreUnsignedAndRawOnesSigned) {
    // The wave rows follow (byte - 128) * 256 in a 16-bit mixer: 0xFF gives 127 * 256 = 32512 and
    // 0x7F gives -256. In an 8-bit mixer the factor falls away, leaving 127 and -1. A raw byte is
    // scaled the same way but without taking off 128.
    struct Case {
        const char* what;
        bool wave;
        uint8_t byte;
        int16_t heard16;
        int8_t heard8;
    } cases[] = {
        {"wave silence", true, 0x80, 0, 0},        {"wave top", true, 0xFF, 127 * 256, 127},
        {"wave bottom", true, 0x00, -32768, -128}, {"wave just below", true, 0x7F, -256, -1},
        {"raw silence", false, 0x00, 0, 0},        {"raw top", false, 0x7F, 127 * 256, 127},
    };
    for (const Case& c : cases) {
        // One second of a constant byte at 8000 Hz, so the first sample and sample 7999 must sound
        // the same and anything later is past the end.
        const std::string bytes(8000, static_cast<char>(c.byte));
        for (uint16_t width : {uint16_t{2}, uint16_t{1}}) {
            Mixer m = make(8000, width);
            if (c.wave) {
                const std::string name = dir.write("b.wav", testsupport::waveBytes8(8000, 1, bytes));
                ASSERT_EQ(SNVMixerSetAudioSourceFromWavFile(m.get(), name.c_str(), 0, 0, 0, 0), SNV_OK) << log.all();
            } else {
                const std::string name = dir.write("b.raw", bytes);
                ASSERT_EQ(SNVMixerSetAudioSourceFromRawFile(m.get(), name.c_str(), 0, 0, 0, 0, 8000, 1, 1), SNV_OK)
                    << log.all();
            }
            // Longer than the source: past its end the track is silent.
            const std::string voice(size_t{9000} * width, '\0');
            const std::string out = putAndGet(m.get(), voice);
            ASSERT_EQ(out.size(), voice.size()) << c.what;
            // Bytes go through uint8_t before they are joined, because a negative char would
            // spread its sign over the high byte. For -256 the bytes are 0x00 and 0xFF, which join
            // to 0xFF00 and turn back into -256 in the int16_t cast.
            auto at = [&](size_t i) {
                return width == 2 ? static_cast<int16_t>(uint8_t(out[2 * i]) | uint8_t(out[2 * i + 1]) << 8)
                                  : static_cast<int16_t>(static_cast<int8_t>(out[i]));
            };
            const int16_t heard = width == 2 ? c.heard16 : c.heard8;
            EXPECT_EQ(at(0), heard) << c.what << " width " << width;
            EXPECT_EQ(at(7999), heard) << c.what << " width " << width;
            EXPECT_EQ(at(8500), 0) << c.what << " width " << width << ": silence after the end";
        }
    }
}

// The value a goes in as the voice, b as the track, and mixed is the sample expected out. Width is
// in bytes and sets the range: 2 for -32768 to 32767, 1 for -128 to 127.
struct RuleCase {
    uint16_t width;
    int a, b, mixed;
};

class MixerRuleTest : public MixerTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(MixerRuleTest, AVoiceSampleAndATrackSampleMixByTheRule) {
    const RuleCase c = GetParam();
    Mixer m = make(8000, c.width);
    std::string voice, track;
    for (int i = 0; i < 4; ++i) {
        if (c.width == 2) {
            // Converting a negative int to uint16_t keeps its low 16 bits, so -1000 is written as
            // the two's complement bytes of the sample.
            voice += le16(static_cast<uint16_t>(c.a));
            track += le16(static_cast<uint16_t>(c.b));
        } else {
            voice += static_cast<char>(c.a);
            track += static_cast<char>(c.b);
        }
    }
    ASSERT_EQ(addRaw(m.get(), track), SNV_OK) << log.all();
    // Uses the byte helper because mixSamples would read the output of an 8-bit mixer as 16-bit
    // samples.
    const std::string out = putAndGet(m.get(), voice);
    ASSERT_EQ(out.size(), voice.size());
    int got = c.width == 2 ? static_cast<int16_t>(uint8_t(out[0]) | uint8_t(out[1]) << 8) : static_cast<int8_t>(out[0]);
    EXPECT_EQ(got, c.mixed);
}

// The values fit a + b - a * b / 32768, with the last term added instead when both are negative,
// and 128 as divisor for 8-bit samples. So 16384 with 16384 gives 32768 - 8192 = 24576, and 32767
// with -32768 gives -1 + 32767 = 32766. Two samples of 32767 come to 32768 and are held at 32767.
// Mixing with 0 leaves the other sample as it is, which the tests with a silent voice depend on.
INSTANTIATE_TEST_SUITE_P(Rule, MixerRuleTest,
                         testing::Values(RuleCase{2, 32767, 32767, 32767},  // the largest sample, not a wrap to -32768
                                         RuleCase{2, 0, 0, 0}, RuleCase{2, -32768, -32768, -32768},
                                         RuleCase{2, 1000, 0, 1000}, RuleCase{2, 0, -1000, -1000},
                                         RuleCase{2, 16384, 16384, 24576}, RuleCase{2, -16384, -16384, -24576},
                                         RuleCase{2, 32767, -32768, 32766}, RuleCase{1, 127, 127, 127},
                                         RuleCase{1, -128, -128, -128}, RuleCase{1, 64, 64, 96},
                                         RuleCase{1, -64, -64, -96}, RuleCase{1, 50, 0, 50}));

TEST_F(MixerTest, OtherWidthsAreRefused) {
    SNVMixer* m = nullptr;
    EXPECT_EQ(SNVMixerInit(&m, 16000, 1, 3, "l", log.log(), &settings), SNV_ERR_ARGUMENT);
    // Width 1 is fine with linear coding, as the rule cases show, but is refused together with
    // A-law. The next call keeps a good width and fails on the coding letter alone.
    EXPECT_EQ(SNVMixerInit(&m, 16000, 1, 1, "a", log.log(), &settings), SNV_ERR_ARGUMENT);
    EXPECT_EQ(SNVMixerInit(&m, 16000, 1, 2, "x", log.log(), &settings), SNV_ERR_ARGUMENT);
    // Three failed inits must leave the caller's pointer null, so there is nothing to destroy
    // here.
    EXPECT_EQ(m, nullptr);
    Mixer ok = make();
    EXPECT_EQ(SNVMixerSetVoice(ok.get(), 16000, 1, 4), SNV_ERR_ARGUMENT);
    const std::string name = dir.write("wide.raw", std::string(64, '\1'));
    EXPECT_EQ(SNVMixerSetAudioSourceFromRawFile(ok.get(), name.c_str(), 0, 0, 0, 0, 16000, 1, 4), SNV_ERR_ARGUMENT);
    // A refused raw source is logged with the same text as a WAVE file that cannot be opened, so
    // this line alone does not tell the two apart.
    EXPECT_TRUE(log.saw("SNVMixerSetAudioSourceFromWavFile: Audio Resource Initializatio error.\n"));
    EXPECT_EQ(ok->trackCount, 0u);
}

// A WAVE file the mixer cannot convert is refused with an error (which the
// caller sees as an error event) naming the file and why.
TEST_F(MixerTest, AWaveFileThatCannotBePlayedIsAnErrorNamingItAndWhy) {
    // The rates lie outside what a 16000 Hz mixer converts: 1040000 Hz is 65 times its rate, and
    // 249 Hz is just under a 64th of it, 16000 / 64 = 250.
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"one-hertz.wav", waveBytes(1, 1, Samples(8, 0)), "1 Hz, 2 bytes per sample"},
        {"too-fast.wav", waveBytes(16000 * 65, 1, Samples(8, 0)), "1040000 Hz, 2 bytes per sample"},
        {"slowest.wav", waveBytes(16000 / 64 - 1, 1, Samples(8, 0)), "249 Hz, 2 bytes per sample"},
    };
    for (const Case& c : cases) {
        // A capture of its own at error level proves the message is logged as an error, which is
        // why the mixer is made here and not by make(), which uses the fixture's log. It is
        // declared before the Mixer so that it outlives it.
        LogCapture errors(SNV_LOG_ERROR);
        SNVMixer* raw = nullptr;
        ASSERT_EQ(SNVMixerInit(&raw, 16000, 1, 2, "l", errors.log(), &settings), SNV_OK);
        Mixer m(raw);
        const std::string name = dir.write(c.name, c.bytes);
        EXPECT_EQ(SNVMixerSetAudioSourceFromWavFile(m.get(), name.c_str(), 0, 0, 1, 0), SNV_ERR_ARGUMENT) << c.name;
        EXPECT_EQ(m->trackCount, 0u) << c.name;
        EXPECT_TRUE(errors.sawPart(name + " cannot be played: " + c.why)) << errors.all();
    }
}

TEST_F(MixerTest, VolumeScalesTheTrackTowardZeroAndClamps) {
    // Volume is a percentage. 1001 at 50 is 500.5 and becomes 500, and -1001 becomes -500 where
    // rounding down would give -501. 20000 at 200 would be 40000 and is held at 32767.
    struct Case {
        int volume, sample, heard;
    } cases[] = {{50, 1001, 500}, {50, -1001, -500}, {0, 20000, 0}, {100, 1234, 1234}, {200, 20000, 32767}};
    for (const Case& c : cases) {
        Mixer m = make();
        ASSERT_EQ(addRaw(m.get(), bytesOf(Samples(10, static_cast<int16_t>(c.sample)))), SNV_OK);
        // Set after the track was added and before the put, so the volume has to be applied while
        // mixing and not while loading.
        m->tracks[0]->volume = c.volume;
        EXPECT_EQ(mixSamples(m.get(), Samples(10, 0))[0], c.heard) << c.volume << " " << c.sample;
    }
}

TEST_F(MixerTest, AStereoTrackIsFoldedToMonoByTheRule) {
    Mixer m = make();
    const std::string name = dir.write("s.wav", waveBytes(16000, 2, {1000, -300, 16384, 16384, 0, 0, 5, 7}));
    ASSERT_EQ(SNVMixerSetAudioSourceFromWavFile(m.get(), name.c_str(), 0, 0, 0, 0), SNV_OK) << log.all();
    // Left and right are joined by the same rule as voice and track. For 1000 and -300 the product
    // over 32768 is about -9.16, taken down to -10, so 700 + 10 = 710. For 5 and 7 it vanishes and
    // 12 is left.
    EXPECT_EQ(mixSamples(m.get(), Samples(4, 0)), (Samples{710, 24576, 0, 12}));
}

class MixerCodingTest : public MixerTest, public testing::WithParamInterface<const char*> {};

TEST_P(MixerCodingTest, ABlockLeavesWithTheBytesAndRecordItCameWith) {
    const char* coding = GetParam();
    Mixer m = make(8000, 2, coding);
    std::string in;
    // Because 37 is odd, the 200 byte values are all different, so swapped, dropped or repeated
    // bytes would show in the comparison.
    for (int i = 0; i < 200; ++i) in += static_cast<char>(i * 37 + 11);
    if (coding[0] != 'l') in.resize(100);  // 100 coded bytes stand for 200 linear ones
    AcuBlockType block{};
    block.samples = reinterpret_cast<uint8_t*>(in.data());
    block.bytes = static_cast<uint32_t>(in.size());
    // The put has to store these fields with the samples, since the block taken out below starts
    // zeroed and can get them only from the mixer.
    block.duration = 12;
    block.ipa = 77;
    block.phonemeStart = 1;
    std::strcpy(block.tags, "\\tag ");
    const std::string before = in;
    uint8_t ready = 0;
    ASSERT_EQ(SNVMixerPutEvent(m.get(), &block, nullptr, &ready), SNV_OK) << log.all();
    EXPECT_EQ(in, before);
    // The flag is up from the put until the block is taken, and the last check of the test sees it
    // down again.
    EXPECT_TRUE(SNVMixerVoiceFlag(m.get()));
    std::vector<uint8_t> area(in.size());
    AcuBlockType out{};
    out.samples = area.data();
    // The capacity is exactly the coded size. For A-law and mu-law that is 100 bytes, so handing
    // out the 200 linear bytes would not fit.
    out.capacity = static_cast<uint32_t>(area.size());
    ASSERT_EQ(SNVMixerGetEvent(m.get(), &out, nullptr), SNV_OK) << log.all();
    EXPECT_EQ(out.samples, area.data());
    EXPECT_EQ(out.bytes, in.size());
    EXPECT_EQ(std::string(area.begin(), area.end()), in);  // every G.711 code comes back as it was
    EXPECT_EQ(out.duration, 12);
    EXPECT_EQ(out.ipa, 77u);
    EXPECT_EQ(out.phonemeStart, 1);
    EXPECT_STREQ(out.tags, "\\tag ");
    EXPECT_FALSE(SNVMixerVoiceFlag(m.get()));
}

INSTANTIATE_TEST_SUITE_P(Codings, MixerCodingTest, testing::Values("l", "a", "u"));

TEST_F(MixerTest, ACodedTrackIsMixedInLinearAndEncodedOnTheWayOut) {
    Mixer m = make(8000, 2, "a");
    ASSERT_EQ(addRaw(m.get(), bytesOf(Samples(4, 1000))), SNV_OK);
    const std::string silence(4, static_cast<char>(0xD5));
    const std::string out = putAndGet(m.get(), silence);
    ASSERT_EQ(out.size(), 4u);
    // The voice's 8 and the track's 1000 add up to 1008, as their product, 8000, is too small
    // against 32768 to take anything off. The track file holds 16-bit linear samples although the
    // mixer's coding is A-law.
    EXPECT_EQ(static_cast<uint8_t>(out[0]), snv::linearToAlaw(1008));  // 0xD5 decodes to 8
}

TEST_F(MixerTest, SilenceLastsWhatItsDecodedFormFits) {
    // Durations stop at 250 ms, or earlier when the 16-bit form would pass 8000 bytes. At 22050 Hz
    // 181 ms are 3991 samples or 7982 bytes, while 182 ms would need 8026. A coded block has one
    // byte per sample, hence 3991, yet its duration still follows the linear size.
    struct Case {
        uint32_t rate;
        const char* coding;
        uint16_t duration;
        uint32_t bytes;
        uint8_t silence;
    } cases[] = {{22050, "l", 181, 7982, 0},    {8000, "l", 250, 4000, 0},     {16000, "l", 250, 8000, 0},
                 {16000, "a", 250, 4000, 0xD5}, {16000, "u", 250, 4000, 0xFF}, {8000, "a", 250, 2000, 0xD5},
                 {22050, "u", 181, 3991, 0xFF}};
    for (const Case& c : cases) {
        Mixer m = make(c.rate, 2, c.coding);
        // The fill value differs from each expected silence byte, so bytes the mixer failed to
        // write would show up in the block taken out.
        std::vector<uint8_t> area(MIX_SILENCE_BYTES, 0x11);
        AcuBlockType block{};
        block.samples = area.data();
        // Old tags in the caller's block must be cleared, or silence would carry tags meant for
        // other audio.
        std::strcpy(block.tags, "x");
        uint8_t ready = 0;
        ASSERT_EQ(SNVMixerPutSilence(m.get(), &block, nullptr, &ready), SNV_OK) << log.all();
        EXPECT_EQ(block.duration, c.duration) << c.rate << c.coding;
        EXPECT_EQ(block.bytes, c.bytes) << c.rate << c.coding;
        EXPECT_EQ(block.capacity, uint32_t{MIX_SILENCE_BYTES});
        EXPECT_STREQ(block.tags, "");
        const std::string out = take(m.get());
        EXPECT_EQ(out, std::string(c.bytes, static_cast<char>(c.silence))) << c.rate << c.coding;
    }
}

TEST_F(MixerTest, ARecordingStopsAtTheBlockThatWouldPassAMinute) {
    Mixer m = make(16000, 2, "u");
    std::vector<uint8_t> area(4000, 0xFF);  // 250 ms of mu-law
    AcuBlockType block{};
    block.samples = area.data();
    block.bytes = 4000;
    // Recording is off in a new mixer, and a block offered then is an error, unlike the block that
    // ends a full recording below.
    EXPECT_EQ(SNVMixerRecorder(m.get(), &block), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("SNVMixerRecorder: Not in recording mode.\n"));
    // Switches recording on through the fields, with the mixer's own rate and format, so each
    // block of 4000 mu-law bytes is recorded as 8000 linear ones.
    m->recording = 1;
    m->recordRate = 16000;
    m->recordChannels = 1;
    m->recordBytesPerSample = 2;
    // 240 blocks of 250 ms make exactly 60000 ms. Reaching the limit does not end the recording;
    // only a block that would go past it does.
    for (int i = 0; i < 240; ++i) ASSERT_EQ(SNVMixerRecorder(m.get(), &block), SNV_OK);
    EXPECT_TRUE(SNVMixerIsRecording(m.get()));
    EXPECT_EQ(m->recordedMs, 60000u);
    EXPECT_EQ(m->recordedBytes, 240u * 8000);
    // Block 241 returns SNV_OK, yet it ends the recording and none of it is kept, as the unchanged
    // byte count shows.
    EXPECT_EQ(SNVMixerRecorder(m.get(), &block), SNV_OK);
    EXPECT_FALSE(SNVMixerIsRecording(m.get()));
    EXPECT_TRUE(log.saw("Recording truncated (max 60000 milliseconds).\n"));
    EXPECT_EQ(m->recordedBytes, 240u * 8000);
}

TEST_F(MixerTest, ExclusiveTracksPlayInTurnAndADelayedOneWaitsItsBlocks) {
    Mixer m = make();
    ASSERT_EQ(addRaw(m.get(), bytesOf(Samples(15, 100)), 1), SNV_OK);
    ASSERT_EQ(addRaw(m.get(), bytesOf(Samples(10, 200)), 1), SNV_OK);
    EXPECT_TRUE(SNVMixerIsPlaying(m.get()));
    const Samples zeros(10, 0);
    EXPECT_EQ(mixSamples(m.get(), zeros), Samples(10, 100));
    Samples second = mixSamples(m.get(), zeros);  // the first ends inside this block
    EXPECT_EQ(second, (Samples{100, 100, 100, 100, 100, 0, 0, 0, 0, 0}));
    // The second track did not fill the silent half of the previous block: an exclusive track
    // starts at a block boundary. Its ten samples end with this block, so nothing is playing
    // afterwards.
    EXPECT_EQ(mixSamples(m.get(), zeros), Samples(10, 200));
    EXPECT_FALSE(SNVMixerIsPlaying(m.get()));
    EXPECT_EQ(trackNames(m.get()), "");

    ASSERT_EQ(addRaw(m.get(), bytesOf(Samples(100, 300)), 1, 2), SNV_OK);
    // A track still counting down its delay does not count as playing. With a delay of 2, two
    // blocks stay silent and the third is the first to carry it.
    EXPECT_FALSE(SNVMixerIsPlaying(m.get()));
    EXPECT_EQ(mixSamples(m.get(), zeros), zeros);
    EXPECT_EQ(mixSamples(m.get(), zeros), zeros);  // the second block taken starts it
    EXPECT_TRUE(SNVMixerIsPlaying(m.get()));
    EXPECT_EQ(mixSamples(m.get(), zeros), Samples(10, 300));
}

TEST_F(MixerTest, FinishedAndClosedTracksAreClosedAtTheNextPut) {
    Mixer m = make();
    const std::string shortTrack = dir.write("short.raw", bytesOf(Samples(5, 7)));
    const std::string loop = dir.write("loop.raw", bytesOf(Samples(5, 9)));
    const std::string held = dir.write("held.raw", bytesOf(Samples(5, 9)));
    ASSERT_EQ(SNVMixerSetAudioSourceFromRawFile(m.get(), shortTrack.c_str(), 0, 0, 0, 0, 16000, 1, 2), SNV_OK);
    ASSERT_EQ(SNVMixerSetAudioSourceFromRawFile(m.get(), loop.c_str(), 0, MIX_REPEAT_LOOP, 0, 0, 16000, 1, 2), SNV_OK);
    ASSERT_EQ(SNVMixerSetAudioSourceFromRawFile(m.get(), held.c_str(), 0, 0, 0, 0, 16000, 1, 2), SNV_OK);
    EXPECT_EQ(m->currentTrack, 3u);
    // The names come newest first, the reverse of the order in which the tracks were added.
    EXPECT_EQ(trackNames(m.get()), held + ";" + loop + ";" + shortTrack + ";");
    m->tracks[0]->closed = 1;
    // Ten samples outlast both five-sample tracks that do not repeat, so after this put the
    // looping one is the only one left.
    mixSamples(m.get(), Samples(10, 0));
    EXPECT_EQ(trackNames(m.get()), loop + ";");
}

// An effect that halves the samples it is given, finishes at its
// finishAt-th block and may close its track.
struct HalvingEffect {
    // Counts the blocks seen, including the current one while halve decides its result. With
    // finishAt 2 the first call returns 0 and the second returns 1.
    int calls = 0;
    int finishAt = 0;
    bool close = false;
    bool freed = false;
};

// A result of 1 tells the mixer the effect is finished, while setting close asks it to close the
// whole track. The two are independent, and the samples changed in that call are still heard.
int32_t halve(void* state, uint8_t* samples, uint32_t bytes, uint8_t* close) {
    auto* e = static_cast<HalvingEffect*>(state);
    // The bound i + 1 < bytes leaves an odd last byte alone and is also right for zero bytes.
    // memcpy is used because a byte buffer need not be aligned for int16_t.
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
        int16_t v;
        std::memcpy(&v, samples + i, 2);
        v = static_cast<int16_t>(v / 2);
        std::memcpy(samples + i, &v, 2);
    }
    if (e->close) *close = 1;
    return ++e->calls >= e->finishAt ? 1 : 0;
}

// Only sets a flag, since the state is a local of the test and not heap memory. The mixer calls it
// when the effect finishes or its track is closed.
void markFreed(void* state) { static_cast<HalvingEffect*>(state)->freed = true; }

TEST_F(MixerTest, EffectsWorkOnTheTrackUntilTheyFinishOrCloseIt) {
    Mixer m = make();
    ASSERT_EQ(addRaw(m.get(), bytesOf(Samples(10, 1000)), 0, 0, MIX_REPEAT_LOOP), SNV_OK);
    // The track loops, so a change in level can come only from the effect and not from the end of
    // the file.
    HalvingEffect fade{.finishAt = 2};
    m->tracks[0]->effects[0] = MixEffect{halve, markFreed, &fade};
    const Samples zeros(10, 0);
    EXPECT_EQ(mixSamples(m.get(), zeros), Samples(10, 500));
    // The effect finishes in this block, which is still halved. Only afterwards is its state freed
    // and its slot emptied, and the next block is back at 1000.
    EXPECT_EQ(mixSamples(m.get(), zeros), Samples(10, 500));
    EXPECT_TRUE(fade.freed);
    EXPECT_EQ(m->tracks[0]->effects[0].process, nullptr);
    EXPECT_EQ(mixSamples(m.get(), zeros), Samples(10, 1000));

    // With finishAt at 100 the effect is far from finished after one call, so the track can end
    // only through close. Both effects are freed before the test returns, so no slot points at
    // these locals when the mixer is destroyed.
    HalvingEffect out{.finishAt = 100, .close = true};
    m->tracks[0]->effects[3] = MixEffect{halve, markFreed, &out};
    EXPECT_EQ(mixSamples(m.get(), zeros), Samples(10, 500));
    EXPECT_EQ(trackNames(m.get()), "");  // closed at the end of that put
    EXPECT_TRUE(out.freed);
}

TEST_F(MixerTest, TheConsolesLongerNamesAreMatchedBeforeTheNamesTheyBeginWith) {
    Mixer m = make();
    // "stopall" begins with "stop" and "mix2play" with "mix", so trying the shorter name first
    // would yield the wrong command. The results must also keep the order of the text.
    ASSERT_EQ(SNVRunGenParser(m->parser, "stopall;pauseall=x;resumeall;mix2play=a;mix=a,loop;stop=a;pause;resume"),
              SNV_OK);
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; i < m->parser->resultCount; ++i) ids.push_back(m->parser->results[i]->command);
    EXPECT_EQ(ids, (std::vector<uint16_t>{MIX_CMD_STOPALL, MIX_CMD_PAUSEALL, MIX_CMD_RESUMEALL, MIX_CMD_MIX2PLAY,
                                          MIX_CMD_MIX, MIX_CMD_STOP, MIX_CMD_PAUSE, MIX_CMD_RESUME}));
    // The count covers the console commands a new mixer has registered, so adding or removing one
    // means changing this number.
    EXPECT_EQ(m->parser->commandCount, 20);
    EXPECT_EQ(m->parser->capacity, MIX_CONSOLE_COMMANDS);
}

TEST_F(MixerTest, ANewFormatRemakesTheConvertersOfTracksAndTheVoiceTakesIt) {
    Mixer m = make();
    ASSERT_EQ(addRaw(m.get(), bytesOf(Samples(100, 1000))), SNV_OK);
    // A track at the mixer's own rate has no converter. The format change below must create one
    // for a track that is already loaded, while the voice moves to the new rate and still needs
    // none.
    EXPECT_EQ(m->tracks[0]->converter, nullptr);
    ASSERT_EQ(SNVMixerSetFormat(m.get(), 8000, 1, 2, "l"), SNV_OK);
    EXPECT_NE(m->tracks[0]->converter, nullptr);
    EXPECT_EQ(m->voiceRate, 8000u);
    EXPECT_EQ(m->voiceConverter, nullptr);
    // Half the track's 16000 Hz samples for each output sample.
    EXPECT_EQ(mixSamples(m.get(), Samples(20, 0)), Samples(20, 1000));
    // Twenty output samples at two source frames each come to 40, and the converter has taken one
    // more. Feeding it much further, say the whole 100 frames, would put the track's counted place
    // ahead of what was heard.
    EXPECT_EQ(m->tracks[0]->framesFed, 41u);
}

TEST_F(MixerTest, AVoiceAtAnotherRateTrailsByLessThanOneSample) {
    SNVMixer* raw = nullptr;
    ASSERT_EQ(SNVMixerInit(&raw, 16000, 1, 2, "l", log.log(), &settings), SNV_OK);
    Mixer m(raw);
    ASSERT_EQ(SNVMixerSetVoice(m.get(), 8000, 1, 2), SNV_OK);
    ASSERT_NE(m->voiceConverter, nullptr);
    // Each block of 800 samples stands for 1600 at the doubled rate. In the first, output sample
    // 1599 falls at input position 799.5, past the last input sample 799, so it has to wait for
    // the next block. From then on each block brings 1600, and the total stays one behind.
    for (size_t expected : {1599u, 1600u, 1600u}) EXPECT_EQ(mixSamples(m.get(), Samples(800, 300)).size(), expected);
}

TEST_F(MixerTest, ATrackOfNinetySixKilohertzStereoMixesWithoutABound) {
    Mixer m = make();
    Samples stereo;
    // Each frame of 1000 and 0 folds to 1000, so the expected level is the same wherever the
    // converter reads.
    for (int i = 0; i < 96000; ++i) stereo.insert(stereo.end(), {1000, 0});
    const std::string name = dir.write("fast.wav", waveBytes(96000, 2, stereo));
    ASSERT_EQ(SNVMixerSetAudioSourceFromWavFile(m.get(), name.c_str(), 0, 0, 0, 0), SNV_OK) << log.all();
    // At six source frames for each output sample this one block draws about 24000 frames from the
    // track, and its last sample must still be at full level.
    Samples out = mixSamples(m.get(), Samples(4000, 0));
    ASSERT_EQ(out.size(), 4000u);
    EXPECT_EQ(out[2000], 1000);
    EXPECT_EQ(out[3999], 1000);
}

TEST_F(MixerTest, PutAndGetReportWhatIsMissing) {
    SNVMixer* raw = nullptr;
    ASSERT_EQ(SNVMixerInit(&raw, 16000, 1, 2, "l", log.log(), &settings), SNV_OK);
    Mixer m(raw);
    std::vector<uint8_t> area(100);
    AcuBlockType block{};
    block.samples = area.data();
    block.bytes = 10;
    // No voice has been set on this mixer, so the put is refused and leaves nothing behind. That
    // is why the get below finds no block and logs twice, once for the buffer and once for the
    // mixer.
    EXPECT_EQ(SNVMixerPutEvent(m.get(), &block, nullptr, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("SNVMixerPutEvent: No voice ready.\n"));
    EXPECT_EQ(SNVMixerGetEvent(m.get(), &block, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("MixBufferingGetEvent: No data ready error.\n"));
    EXPECT_TRUE(log.saw("SNVMixerGetEvent: Error Getting Event Data.\n"));
    // Even without a place to store the mixer, init reports through the log it was given.
    EXPECT_EQ(SNVMixerInit(nullptr, 16000, 1, 2, "l", log.log(), &settings), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("SNVMixerInit: Null pointer error.\n"));
    EXPECT_EQ(SNVMixerSetAudioSourceFromWavFile(m.get(), dir.file("none.wav").c_str(), 0, 0, 0, 0),
              SNV_ERR_OPEN_SOURCE);
    EXPECT_TRUE(log.saw("SNVMixerSetAudioSourceFromWavFile: Audio Resource Initializatio error.\n"));
    EXPECT_EQ(SNVMixerDestroy(nullptr), SNV_OK);
}

struct RateCase {
    uint32_t trackRate;
    uint16_t channels;
};

class MixerTrackRateTest : public MixerTest, public testing::WithParamInterface<RateCase> {};

// A 441 Hz tone looped from a one-second file at another rate, under a
// minute of 250 ms voice blocks at 16000 Hz: every output sample still lies
// where the tone's own clock puts it.
TEST_P(MixerTrackRateTest, ATrackKeepsItsFrequencyAndItsPlaceOverAMinute) {
    const auto [trackRate, channels] = GetParam();
    // One second holds exactly 441 whole cycles, so the end of the file meets its start without a
    // jump and the loop continues the sine.
    const Samples wave = tone(441, trackRate, trackRate);
    Samples interleaved;
    for (int16_t s : wave) {
        interleaved.push_back(s);
        if (channels == 2) interleaved.push_back(0);  // folds into the tone unchanged
    }
    const std::string name = dir.write("tone.wav", waveBytes(trackRate, channels, interleaved));
    Mixer m = make();
    ASSERT_EQ(SNVMixerSetAudioSourceFromWavFile(m.get(), name.c_str(), 0, MIX_REPEAT_LOOP, 0, 0), SNV_OK) << log.all();
    const Samples silence(4000, 0);
    // Counts output samples since the first block, never restarting, so an error carried from
    // block to block adds up in the comparison.
    size_t position = 0;
    double worst = 0;
    for (int block = 0; block < 240; ++block) {
        const Samples out = mixSamples(m.get(), silence);
        ASSERT_EQ(out.size(), silence.size());
        // Only blocks 59, 119, 179 and 239 are compared, the last 250 ms of each 15 seconds, where
        // a slow drift has had time to grow. The skipped blocks are still mixed, and position must
        // move on with them.
        if (block % 60 != 59) {
            position += out.size();
            continue;
        }
        for (size_t i = 0; i < out.size(); ++i, ++position) {
            // The converter's first output sample is the source's first.
            const double expected = 10000 * std::sin(2 * std::numbers::pi * 441 * position / 16000.0);
            worst = std::max(worst, std::abs(out[i] - expected));
        }
    }
    // A slip of one output sample would be off by up to 1700.
    EXPECT_LT(worst, 60) << trackRate;
}

// At 22050 Hz a 250 ms block spans 5512.5 source frames, so half a frame must carry over to the
// next block; losing it each time would slip 120 frames in a minute. The 44100 Hz case has whole
// blocks of 11025 frames but an uneven step of 2.75625, and adds the stereo fold.
INSTANTIATE_TEST_SUITE_P(Rates, MixerTrackRateTest, testing::Values(RateCase{22050, 1}, RateCase{44100, 2}));

}  // namespace
}  // namespace mixer_test
