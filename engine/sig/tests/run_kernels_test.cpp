// The waveform step's kernels work on runs of samples. The per-sample
// kernels they replaced are kept here as the reference: on units of the test
// voices' sample files, in every coding and at several gains, reading,
// converting, joining and overlap-adding write the same bytes as they did.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "core/config/settings.h"
#include "core/stage/sample_block.h"
#include "sig/channel.h"
#include "sig/codings.h"
#include "sig/crossings.h"
#include "sig/fades.h"
#include "sig/joins.h"
#include "sig/pitch_marks.h"
#include "sig/sample_fetch.h"
#include "snv/audio_block.h"

namespace run_kernels_test {
namespace {

// The per-sample kernels, as they were.
namespace reference {

int16_t outputAt(const SigChannelType& ch, uint32_t i) {
    return sig::expandSample(ch.output.samples, i, ch.outputCoding, false);
}

// Only ever grows the output: from length 100, a call with 150 writes silence to samples 100 to
// 149, and a call with 80 changes nothing. The request is cut to the buffer's capacity first, so
// the fill cannot run past it.
void extendOutput(SigChannelType& ch, uint32_t length) {
    length = std::min(length, sig::outputCapacity(ch));
    const uint32_t width = sig::bytesPerSample(ch.outputCoding);
    for (uint32_t i = ch.outputLength; i < length; ++i)
        std::fill_n(ch.output.samples + i * width, width, snv::silenceByte(ch.outputCoding));
    ch.outputLength = std::max(ch.outputLength, length);
}

// Adds to what is already there: the stored sample is expanded, summed, saturated and coded again.
// Extending first matters, because a position beyond the current length must hold silence before
// it is read. Positions past the capacity are dropped, which is how a period gets cut at the end
// of the buffer.
void mixAt(SigChannelType& ch, uint32_t i, int32_t value) {
    if (i >= sig::outputCapacity(ch)) return;
    extendOutput(ch, i + 1);
    sig::storeSample(ch.output.samples, i, ch.outputCoding, sig::saturate(outputAt(ch, i) + value));
}

// The index counts samples of the file, not of the unit. With u.first at 1200, index 1300 reads
// values[100]. Anything outside the values read counts as silence, so callers may reach beyond
// them.
int32_t unitSample(const SigChannelType& ch, uint32_t i, uint32_t gain) {
    const SigUnitSamples& u = ch.unit;
    if (i < u.first || i - u.first >= u.values.size()) return 0;
    return sig::applyGain(u.values[i - u.first], gain);
}

// Length of the closing fade when there was nothing to cross-fade with at the start: 5 ms, but no
// more than a quarter of the unit. At 16 kHz a unit of 1200 samples gets 80, one of 100 samples
// gets 25.
uint32_t ownOverlap(const SigChannelType& ch) {
    return std::min(ch.sampleRate / 200, (ch.unit.end - ch.unit.start) / 4);
}

// Picks the sample of the period at which its fade-out begins. The search for zero crossings
// covers at most the first nine tenths of the period, 144 of 160 samples. Units whose voicing is
// not '0', or with too many crossings, fall back to 20 samples before the output length. Without a
// crossing the fade begins at the output length if the segment is no longer than that, else at
// once.
uint32_t periodBorder(const CatUnitType& unit, const std::vector<int16_t>& segment, uint32_t length, uint32_t out) {
    const uint32_t fallback = out > 20 ? out - 20 : 0;
    const auto body = static_cast<uint32_t>(segment.size());
    const sig::Crossings x = sig::findZeroCrossings(segment.data(), std::min(body, length - length / 10));
    if (unit.voicing != '0' || x.count >= sig::kMaxCrossings) return fallback;
    if (x.count == 0) return out >= body ? out : 0;
    if (auto found = sig::leftBorder(length, out, x)) return *found;
    return fallback;
}

// Lays one period around its pitch mark: a head before the mark that fades in, samples up to the
// border at full weight, then a fade-out. It is mixed onto the tail of the period before, and
// joinPosition then advances by the output length, not the source length. That difference changes
// the pitch: 160 source samples with an output length of 112 put the next period 112 samples on.
void overlapAddPeriod(SigChannelType& ch, const CatUnitType& unit, const sig::PeriodChoice& period) {
    const uint32_t length = period.sourceLength;
    const uint32_t mark = ch.unit.start + period.sourceStart;
    // A planned head of 0 stands for half the period's length.
    const uint32_t reach = ch.plan.head ? ch.plan.head : length / 2;
    // Fewer samples than the reach may have been read before the mark. The head then shrinks, and
    // the start below moves later by the same amount, so the mark still lands at joinPosition +
    // reach: with reach 80 and head 30 the head starts 50 samples in.
    const uint32_t head = std::min(reach, mark - ch.unit.first);
    const uint32_t body = std::min(length, ch.unit.end - mark);
    if (head + body == 0) {
        ch.joinPosition = ch.outputLength;
        return;
    }
    // After a direct join only the first half of the faded tail is kept under the new period:
    // joinPosition 1000 and outputLength 1080 become 1000 and 1040.
    if (!ch.firstPeriod) ch.outputLength = ch.joinPosition + (ch.outputLength - ch.joinPosition) / 2;
    std::vector<int16_t> segment(body);
    for (uint32_t k = 0; k < body; ++k) segment[k] = static_cast<int16_t>(unitSample(ch, mark + k, unit.startGain));
    const uint32_t out = period.outputLength;
    const uint32_t border = std::min(periodBorder(unit, segment, length, out), body);
    const uint32_t fade = body - border;
    // The fast fade needs a shortened period whose fade is long against what was cut. Length 160
    // and output 112 with border 60: fade 100 is at least 80, and 33 is below 48, so it is taken.
    // With border 100 the fade is 60 and the window table is used.
    const bool fast = out < length && fade >= length / 2 && fade / 3 < length - out;
    const sig::FadeTable& fadeOut = fast ? sig::fastFadeTableB() : sig::windowTableA();
    const uint32_t at = ch.joinPosition + (reach - head);
    for (uint32_t k = 0; k < head; ++k)
        mixAt(ch, at + k,
              sig::weighted(unitSample(ch, mark - head + k, unit.startGain),
                            sig::arrivingWeight(sig::windowTableA(), k, head)));
    for (uint32_t k = 0; k < border; ++k) mixAt(ch, at + head + k, segment[k]);
    for (uint32_t k = 0; k < fade; ++k)
        mixAt(ch, at + head + border + k, sig::weighted(segment[border + k], sig::leavingWeight(fadeOut, k, fade)));
    ch.joinPosition = std::min(ch.joinPosition + out, sig::outputCapacity(ch));
    // Keeps outputLength from falling below joinPosition; both are unsigned, and the next period
    // or join subtracts one from the other.
    extendOutput(ch, ch.joinPosition);
}

// Cross-fades into the tail with samples recorded before the unit's start, so that the unit's own
// first sample follows directly at the end of the output and its length is not eaten up by the
// overlap. The overlap is therefore limited by the look-back that was read as well as by the
// unit's length.
void startJoin(SigChannelType& ch, const CatUnitType& unit) {
    const uint32_t tail = ch.outputLength - ch.joinPosition;
    uint32_t n = ch.firstPeriod ? tail : tail / 2;
    const SigUnitSamples& u = ch.unit;
    n = std::min({n, u.start - u.first, u.end - u.start});
    const uint32_t from = ch.outputLength - n;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t v = unitSample(ch, u.start - n + i, unit.startGain);
        mixAt(ch, from + i, sig::weighted(v, sig::arrivingWeight(sig::windowTableA(), i, n)));
    }
    ch.joinPosition = ch.outputLength;
    ch.join.next = u.start;
    // The closing fade is as long as the opening one, at most half the unit; with no overlap at
    // the start it gets a length of its own.
    ch.join.overlap = n ? std::min(n, (u.end - u.start) / 2) : ownOverlap(ch);
    ch.firstPeriod = false;
}

// Resumable: join.next remembers how far the unit was copied, so after a full buffer is handed
// over the same call goes on from there. The body goes out first, keeping SIG_HEADROOM_SAMPLES
// free, then the closing fade.
SigJoinProgress continueJoin(SigChannelType& ch, const CatUnitType& unit) {
    const SigUnitSamples& u = ch.unit;
    const uint32_t capacity = sig::outputCapacity(ch);
    const uint32_t tailStart = u.end - ch.join.overlap;
    while (ch.join.next < tailStart) {
        const uint32_t limit = capacity > SIG_HEADROOM_SAMPLES ? capacity - SIG_HEADROOM_SAMPLES : 0;
        if (ch.outputLength >= limit) return SIG_JOIN_BUFFER_FULL;
        const uint32_t count = std::min(limit - ch.outputLength, tailStart - ch.join.next);
        for (uint32_t k = 0; k < count; ++k) {
            const int16_t v = sig::saturate(unitSample(ch, ch.join.next + k, unit.startGain));
            sig::storeSample(ch.output.samples, ch.outputLength + k, ch.outputCoding, v);
        }
        ch.outputLength += count;
        // Body samples are final and may be handed over at once. The closing fade further down
        // leaves joinPosition alone, because the next unit still mixes into it.
        ch.joinPosition = ch.outputLength;
        ch.join.next += count;
    }
    const uint32_t n = ch.join.overlap;
    // The closing fade is written whole or not at all. On a retry join.next already equals
    // tailStart, the loop above is skipped and the fade starts from its first sample.
    if (ch.outputLength + n > capacity) return SIG_JOIN_BUFFER_FULL;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t v = unitSample(ch, tailStart + i, unit.startGain);
        sig::storeSample(ch.output.samples, ch.outputLength + i, ch.outputCoding,
                         sig::saturate(sig::weighted(v, sig::leavingWeight(sig::windowTableA(), i, n))));
    }
    ch.outputLength += n;
    ch.join.next = u.end;
    return SIG_JOIN_DONE;
}

void convert(char sourceCoding, char outputCoding, const uint8_t* in, uint8_t* out, uint32_t count, uint32_t gain,
             bool byteSwap) {
    for (uint32_t n = 0; n < count; ++n) {
        const int16_t v = sig::expandSample(in, n, sourceCoding, byteSwap);
        sig::storeSample(out, n, outputCoding, sig::applyGain(v, gain));
    }
}

}  // namespace reference

constexpr uint32_t kRate = 16000;
// Besides unity the gains include the largest 16-bit value, one above it, and zero, so that
// saturation and silence are compared as well.
constexpr uint32_t kGains[] = {SIG_UNITY_GAIN, 6553, 26214, 65535, 70000, 0};
constexpr char kCodings[] = {'l', 'a', 'u'};

// A sample file of fixvox's first database at 16 kHz.
std::string samplePath(char coding) {
    return std::string(SIG_TEST_VOICES) + "/fixone16" + (coding == 'l' ? "li" : std::string(1, coding)) + ".bin";
}

// A file that cannot be opened gives an empty vector; the size checks in the conversion test and
// in SetUp turn that into a failure.
std::vector<uint8_t> storedSamples(char coding) {
    std::ifstream in(samplePath(coding), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<int16_t> expandedOneByOne(const std::vector<uint8_t>& stored, char coding, bool byteSwap) {
    std::vector<int16_t> values(stored.size() / sig::bytesPerSample(coding));
    for (size_t n = 0; n < values.size(); ++n) values[n] = sig::expandSample(stored.data(), n, coding, byteSwap);
    return values;
}

TEST(SigRunKernels, ConversionWritesTheBytesTheSampleBySampleConversionWrote) {
    for (char from : kCodings) {
        const std::vector<uint8_t> stored = storedSamples(from);
        ASSERT_GT(stored.size(), 4000u) << from;
        const auto count = static_cast<uint32_t>(stored.size() / sig::bytesPerSample(from));
        for (char to : kCodings) {
            for (uint32_t gain : kGains) {
                for (bool swap : {false, true}) {
                    std::vector<uint8_t> expected(count * sig::bytesPerSample(to)), got(expected.size());
                    reference::convert(from, to, stored.data(), expected.data(), count, gain, swap);
                    ASSERT_EQ(SigConvertSamples(from, to, stored.data(), got.data(), count, gain, swap, 0), SNV_OK);
                    EXPECT_EQ(got, expected) << from << " to " << to << " at gain " << gain << " swap " << swap;
                }
            }
        }
    }
}

TEST(SigRunKernels, EverySixteenBitValueIsCompressedAndExpandedAsOneByOne) {
    std::vector<int16_t> all(65536);
    // The index is the value plus 32768, so -32768 sits at 0 and 32767 at 65535.
    for (int v = -32768; v <= 32767; ++v) all[v + 32768] = static_cast<int16_t>(v);
    for (char coding : {'a', 'u'}) {
        std::vector<uint8_t> codes(all.size());
        sig::storeSamples(codes.data(), 0, all.size(), coding, all.data());
        std::vector<int16_t> back(all.size());
        sig::expandSamples(codes.data(), 0, codes.size(), coding, false, back.data());
        for (size_t n = 0; n < all.size(); ++n) {
            ASSERT_EQ(codes[n], coding == 'a' ? snv::linearToAlaw(all[n]) : snv::linearToMulaw(all[n])) << all[n];
            ASSERT_EQ(back[n], sig::expandSample(codes.data(), n, coding, false)) << all[n];
        }
    }
}

TEST(SigRunKernels, FadeWeightsAreTheTableEntriesOfEachSample) {
    for (const sig::FadeTable* table : {&sig::windowTableA(), &sig::fastFadeTableB()}) {
        for (uint32_t n : {1u, 2u, 3u, 10u, 100u, 313u, 627u, 628u, 629u, 1000u, 1254u, 1600u, 2617u, 2618u, 4000u}) {
            std::vector<int32_t> arriving(n), leaving(n);
            sig::fadeWeights(*table, n, true, arriving.data());
            sig::fadeWeights(*table, n, false, leaving.data());
            for (uint32_t i = 0; i < n; ++i) {
                ASSERT_EQ(arriving[i], sig::arrivingWeight(*table, i, n)) << i << " of " << n;
                ASSERT_EQ(leaving[i], sig::leavingWeight(*table, i, n)) << i << " of " << n;
            }
        }
    }
}

// Two channels holding the same unit, one driven through the run kernels and
// one through the reference, compared after every step.
class SigRunKernelsJoin : public testing::TestWithParam<std::tuple<char, char, uint32_t, uint32_t>> {
protected:
    void SetUp() override {
        SNVLogInit(&log);
        log.target[0] = 0;
        const auto [voiceCoding, outputCoding, gain, bufferBytes] = GetParam();
        values = expandedOneByOne(storedSamples(voiceCoding), voiceCoding, false);
        ASSERT_GT(values.size(), 6000u);
        for (SigChannelType* ch : {&runs, &oneByOne}) {
            ch->log = &log;
            ch->sampleRate = kRate;
            ch->outputCoding = outputCoding;
            ASSERT_EQ(SigSetBuffer(*ch, bufferBytes), SNV_OK);
        }
        unit.startGain = unit.endGain = gain;
        // With this voicing the borders come from the zero-crossing search; another value would
        // send each period to the fallback border.
        unit.voicing = '0';
        unit.algorithm = CAT_SEQUENS;
    }
    void TearDown() override {
        for (SigChannelType* ch : {&runs, &oneByOne}) SNVFreeSampleBlock(&ch->output);
    }
    // The unit [start, end) of the values, read from lookBack samples before it.
    void takeUnit(uint32_t start, uint32_t end, uint32_t lookBack) {
        for (SigChannelType* ch : {&runs, &oneByOne}) {
            // Subtracting at most start keeps the unsigned index from wrapping near the beginning
            // of the file. takeUnit(2000, 3200, 800) reads from 1200 and holds 2000 values.
            ch->unit.first = start - std::min(start, lookBack);
            ch->unit.values.assign(values.begin() + ch->unit.first, values.begin() + end);
            ch->unit.start = start;
            ch->unit.end = end;
        }
    }
    // Lengths are compared before the bytes, since the byte count is taken from one channel and
    // applied to both. Bytes beyond the output length are not looked at.
    void expectSame(const std::string& step) {
        ASSERT_EQ(runs.outputLength, oneByOne.outputLength) << step;
        ASSERT_EQ(runs.joinPosition, oneByOne.joinPosition) << step;
        const uint32_t bytes = runs.outputLength * sig::bytesPerSample(runs.outputCoding);
        ASSERT_EQ(std::memcmp(runs.output.samples, oneByOne.output.samples, bytes), 0) << step;
    }
    // A direct join of the unit, the output handed over whenever it fills.
    void directJoin(const std::string& step) {
        InizioConcatenazione(runs, &unit);
        reference::startJoin(oneByOne, unit);
        expectSame(step + " start");
        // The limit on rounds turns a join that makes no progress into a failure instead of an
        // endless loop.
        for (int round = 0; round < 100; ++round) {
            const SigJoinProgress progress = Concatenazione(runs, &unit);
            ASSERT_EQ(progress, reference::continueJoin(oneByOne, unit)) << step;
            expectSame(step + " round " + std::to_string(round));
            if (progress == SIG_JOIN_DONE) return;
            for (SigChannelType* ch : {&runs, &oneByOne}) handOver(*ch);
        }
        FAIL() << step << " never ends";
    }
    // The output up to the join position is taken; the tail moves to the start.
    static void handOver(SigChannelType& ch) {
        const uint32_t width = sig::bytesPerSample(ch.outputCoding);
        // The ranges can overlap, hence memmove. With 600 samples and the join position at 560,
        // the last 40 move to the front, still open for the next unit to mix into.
        std::memmove(ch.output.samples, ch.output.samples + ch.joinPosition * width,
                     (ch.outputLength - ch.joinPosition) * width);
        ch.outputLength -= ch.joinPosition;
        ch.joinPosition = 0;
    }
    // Every period of the unit at its own length times stretch (percent),
    // handed over when the next would not fit.
    void periods(uint32_t stretch, uint32_t head, const std::string& step) {
        SigPitchMarks marks;
        const SigUnitSamples& u = runs.unit;
        // The search starts at the unit's first sample, past the look-back, so marks are offsets
        // within the unit. That is what sourceStart needs, as the kernel adds unit.start to it.
        sig::findPitchMarks(u.values.data() + (u.start - u.first), u.end - u.start, kRate, true, 0, marks);
        ASSERT_GE(marks.count, 3u) << step;
        for (SigChannelType* ch : {&runs, &oneByOne}) ch->plan.head = head;
        // A period runs from one mark to the next, so the last mark starts none.
        for (uint32_t i = 0; i + 1 < marks.count; ++i) {
            sig::PeriodChoice period;
            period.source = i;
            period.sourceStart = marks.at[i];
            period.sourceLength = marks.at[i + 1] - marks.at[i];
            // A period of 160 samples becomes 112 at 70 percent and 224 at 140 percent; nothing
            // goes above 400 samples.
            period.outputLength = std::min(period.sourceLength * stretch / 100, kRate / 40);
            // Asking one channel is enough, since expectSame has just shown both to be in the same
            // state. With joinPosition at 0 a hand-over would free nothing, so the period is then
            // left to be cut at the capacity.
            if (!sig::outputHasRoom(runs, period.sourceLength * 3 / 2 + period.outputLength) && runs.joinPosition > 0)
                for (SigChannelType* ch : {&runs, &oneByOne}) handOver(*ch);
            sig::overlapAddPeriod(runs, unit, period);
            reference::overlapAddPeriod(oneByOne, unit, period);
            // The reference kernel does not set this flag itself. Set here, it makes the next
            // period mix into the whole tail instead of halving it first.
            for (SigChannelType* ch : {&runs, &oneByOne}) ch->firstPeriod = true;
            expectSame(step + " period " + std::to_string(i));
        }
    }

    SNVLogContext log{};
    std::vector<int16_t> values;
    SigChannelType runs, oneByOne;
    CatUnitType unit{};
};

TEST_P(SigRunKernelsJoin, JoinsAndPeriodsWriteTheBytesTheSampleBySampleKernelsWrote) {
    // The steps share one running output, so each starts on the tail the previous one left. The
    // first join finds no tail and closes with its own 80-sample fade, which the first period then
    // halves to 40.
    takeUnit(2000, 3200, 800);
    directJoin("first join");
    takeUnit(3200, 4400, 800);
    periods(100, 0, "periods as recorded");
    takeUnit(4400, 5200, 800);
    periods(70, 0, "shorter periods");
    takeUnit(5200, 6000, 800);
    periods(140, 120, "longer periods with a fixed head");
    // Only 30 samples of look-back and 100 of unit: the overlap is held to 30 however long the
    // tail of the periods is.
    takeUnit(6000, 6100, 30);
    directJoin("join after periods");
    takeUnit(values.size() - 900, values.size(), 800);
    periods(100, 0, "the file's last periods");
}

// Test names may hold only letters, digits and underscores, and must differ, so all four
// parameters go in, as in l_to_a_gain6553_buffer1280.
std::string caseName(const testing::TestParamInfo<SigRunKernelsJoin::ParamType>& info) {
    const auto [voice, output, gain, bytes] = info.param;
    return std::string(1, voice) + "_to_" + output + "_gain" + std::to_string(gain) + "_buffer" + std::to_string(bytes);
}

// 1280 bytes: 640 linear samples, so periods and joins run up to the end of
// the buffer and are cut there.
INSTANTIATE_TEST_SUITE_P(CodingsGainsAndBuffers, SigRunKernelsJoin,
                         testing::Combine(testing::ValuesIn(kCodings), testing::ValuesIn(kCodings),
                                          testing::ValuesIn(kGains), testing::Values(1280u, 16384u)),
                         caseName);

TEST(SigRunKernels, ReadingAUnitExpandsEverySampleAsOneByOne) {
    SNVLogContext log{};
    SNVLogInit(&log);
    log.target[0] = 0;
    for (char coding : kCodings) {
        for (bool swap : {false, true}) {
            SNVInstanceParams params{};
            params.bytesSwap = swap;
            SigChannelType ch;
            ch.log = &log;
            ch.coding = coding;
            ch.params = &params;
            ASSERT_EQ(SNVBinOpen(&ch.unitBin, 'r', &log, samplePath(coding).c_str(), nullptr), SNV_OK);
            const std::vector<int16_t> expected = expandedOneByOne(storedSamples(coding), coding, swap);
            // Stopping 7 samples short keeps the end of the range apart from the end of the file.
            // Both ends are passed to std::equal, so a wrong number of samples fails too.
            const auto to = static_cast<uint32_t>(expected.size() - 7);
            ASSERT_EQ(sig::readUnitSamples(ch, 100, to), SNV_OK);
            EXPECT_TRUE(
                std::equal(ch.unit.values.begin(), ch.unit.values.end(), expected.begin() + 100, expected.begin() + to))
                << coding << " swap " << swap;
            SNVBinClose(ch.unitBin);
        }
    }
}

}  // namespace
}  // namespace run_kernels_test
