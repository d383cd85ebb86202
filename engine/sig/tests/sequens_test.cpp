// The waveform step on a channel of its own, with sample files made here:
// what comes out of a phrase, across hand-overs, for each kind of unit.
#include "sig/sequens.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "core/stage/sample_block.h"
#include "sig/channel.h"
#include "sig/codings.h"
#include "sig/pitch_mark_cache.h"
#include "sig/sample_writer.h"
#include "signal_support.h"
#include "testsupport/tempdir.h"

namespace sequens_test {
namespace {

constexpr uint32_t kRate = 16000;

// Unit bounds count steps of 10 microseconds: 16000 samples, one second, become 100000. The
// division truncates, so sample 1 becomes 6, not 6.25.
uint32_t positionOf(uint32_t sample) { return sample * 25 / 4; }

// Drives a channel by hand where the engine has a scheduler. A test adds sample files, feeds units
// one after another and ends the phrase; the samples, marker positions and log messages gathered
// on the way are what it checks.
class SequensTest : public testing::Test {
protected:
    void SetUp() override {
        SNVLogInit(&log);
        log.target[0] = 0;
        log.levelMask |= SNV_LOG_RESERVED;
        // The callback is a plain function pointer and cannot capture, so the fixture travels
        // through the user pointer.
        log.user = this;
        log.callback = [](uint32_t, const char* message, void* user) {
            static_cast<SequensTest*>(user)->messages.push_back(message);
        };
        session.prerecordedPath = dir.path().c_str();
        ch.session = &session;
        ch.log = &log;
        ch.sampleRate = kRate;
        ASSERT_EQ(SNVBinCreate(&ch.cursor), SNV_OK);
        useBuffer(8192);
    }
    void TearDown() override {
        for (SigSampleFile& f : ch.nucleo) SNVBinClose(f.file);
        ch.nucleo.clear();
        SigResetChan(ch);
        SNVFreeSampleBlock(&ch.output);
        SNVBinClose(ch.cursor);
    }
    // Replaces the buffer and resets the channel, so a test can change size or coding midway
    // without keeping anything of the phrase before.
    void useBuffer(uint32_t bytes) {
        ASSERT_EQ(SigSetBuffer(ch, bytes), SNV_OK);
        SigResetChan(ch);
    }
    // Headerless 16-bit samples in the machine's own byte order, two bytes each.
    std::string writeSamples(const std::string& name, const std::vector<int16_t>& s) {
        return dir.write(name, std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2));
    }
    void addFile(const std::string& name, const std::vector<int16_t>& s) {
        SigSampleFile entry;
        entry.name = name;
        ASSERT_EQ(SNVBinOpen(&entry.file, 'r', &log, writeSamples(name + ".raw", s).c_str(), nullptr), SNV_OK);
        // Room for the largest number of files is taken up front, so adding a second one does not
        // move the entries already there.
        ch.nucleo.reserve(SIG_MAX_SAMPLE_FILES);
        ch.nucleo.push_back(std::move(entry));
    }
    // Takes bounds in samples and converts them to positions. The gain is the one at which the
    // direct-join test gets the recording back unchanged; tests override the other fields as they
    // need.
    static CatUnitType unit(const char* name, uint8_t algorithm, uint32_t startSample, uint32_t endSample) {
        CatUnitType u{};
        u.kind = 1;
        u.name = name;
        u.algorithm = algorithm;
        u.start = positionOf(startSample);
        u.end = positionOf(endSample);
        u.startPitch = u.endPitch = 100;
        u.startGain = u.endGain = 13107;
        u.voicing = '0';
        u.ipa = 0x61;
        return u;
    }
    // Runs the unit as the scheduler does, taking every hand-over.
    SNVResult feed(const CatUnitType& u) {
        SNVResult last = SNV_OK;
        for (int step = 0; step < 10000; ++step) {
            last = Sequens(ch, &u);
            if (ch.hasOutput) take();
            if (ch.needsInput || SNV_IS_ERROR(last)) return last;
        }
        ADD_FAILURE() << "the unit never ends";
        return last;
    }
    // A zeroed unit marks the end of the phrase and brings out what the channel was still holding
    // back for a following unit to join.
    void endPhrase() {
        CatUnitType end{};
        EXPECT_EQ(Sequens(ch, &end), SNV_OK);
        if (ch.hasOutput) take();
    }
    void take() {
        // Marker positions count from the start of this block, so they are shifted by the samples
        // gathered so far. This must come before the samples are appended: with 500 taken earlier,
        // a marker at 20 is recorded as 520.
        for (uint32_t m = 0; m < ch.output.markerCount; ++m)
            markers.push_back(out.size() + ch.output.markers[m].position);
        for (uint32_t n = 0; n < ch.output.length; ++n)
            out.push_back(sig::expandSample(ch.output.samples, n, ch.outputCoding, false));
        ++handOvers;
    }
    bool saw(const std::string& part) const {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir dir;
    SNVLogContext log{};
    SigSessionData session{};
    SigChannelType ch;
    std::vector<int16_t> out;
    std::vector<size_t> markers;
    int handOvers = 0;
    std::vector<std::string> messages;
};

// A sawtooth from -1000 to 999 that starts over after 2000 samples. Neighbours differ, so a lost,
// doubled or shifted sample shows up in a comparison.
std::vector<int16_t> ramp(uint32_t count) {
    std::vector<int16_t> s(count);
    for (uint32_t n = 0; n < count; ++n) s[n] = static_cast<int16_t>(n % 2000 - 1000);
    return s;
}

TEST_F(SequensTest, DirectJoinsKeepEveryUnitsLengthAcrossHandOvers) {
    const std::vector<int16_t> samples = ramp(20000);
    addFile("a", samples);
    // Units of 1600, 400, 3000 and 1000 samples, 6000 together. The second buffer size holds 640
    // samples, so three of the four cannot fit into it whole.
    const uint32_t bounds[][2] = {{1000, 2600}, {5000, 5400}, {9000, 12000}, {100, 1100}};
    for (uint32_t bytes : {8192u, 1280u}) {
        useBuffer(bytes);
        out.clear();
        size_t expected = 0;
        for (const auto& b : bounds) {
            ASSERT_EQ(feed(unit("a", CAT_COPIA, b[0], b[1])), SNV_OK);
            expected += b[1] - b[0];
        }
        endPhrase();
        EXPECT_EQ(out.size(), expected) << bytes << " bytes: no sample lost or handed over twice";
        // Away from the joins the recording comes out as it is.
        for (uint32_t n = 200; n < 1200; ++n) ASSERT_EQ(out[n], samples[1000 + n]) << bytes << " at " << n;
    }
    EXPECT_GT(handOvers, 8) << "the small buffer was handed over mid-unit";
}

TEST_F(SequensTest, TheOutputIsWrittenInTheDestinationsCoding) {
    const std::vector<int16_t> samples = ramp(4000);
    addFile("a", samples);
    for (char coding : {'a', 'u'}) {
        ch.outputCoding = coding;
        useBuffer(1024);
        out.clear();
        ASSERT_EQ(feed(unit("a", CAT_COPIA, 0, 3000)), SNV_OK);
        endPhrase();
        ASSERT_EQ(out.size(), 3000u) << coding;
        // Companding rounds the samples, hence a tolerance instead of equality. The range ends at
        // 2900 because the unit fades out at its end.
        for (uint32_t n = 0; n < 2900; n += 7) EXPECT_NEAR(out[n], samples[n], 40) << coding << " at " << n;
    }
}

TEST_F(SequensTest, ASequensUnitTakesTheTargetPitchAndDuration) {
    addFile("v", sigtest::tone(100, kRate, 8000));
    struct Case {
        uint32_t pitch;
        uint32_t milliseconds;
    } const cases[] = {{100, 100}, {150, 200}, {80, 60}};
    // For this algorithm the duration is in milliseconds: the 4800 recorded samples, 300 ms,
    // become 1600, 3200 and 960 samples.
    for (const Case& c : cases) {
        SigResetChan(ch);
        out.clear();
        CatUnitType u = unit("v", CAT_SEQUENS, 800, 5600);
        u.startPitch = u.endPitch = c.pitch;
        u.duration = c.milliseconds;
        ASSERT_EQ(feed(u), SNV_OK);
        endPhrase();
        const uint32_t target = kRate * c.milliseconds / 1000;
        EXPECT_NEAR(out.size(), target, kRate / c.pitch + 400) << c.pitch;  // a period and the last tail
        // 200 samples are left out at each end of the target length, where the fades would disturb
        // the measurement. The shortest case leaves 560 samples, nearly three periods at 80 Hz.
        EXPECT_NEAR(sigtest::measuredPitch(out.data() + 200, target - 400, kRate), c.pitch, c.pitch * 0.05) << c.pitch;
    }
}

// A SCALING unit is rebuilt whole: its piece of a period before the first
// mark and what follows the last one are kept, so that at its own duration
// and pitch it lasts as long as the unit copied, and its edges join the
// periods beside them without a step that the recording does not have.
TEST_F(SequensTest, AScalingUnitWithUnevenMarksKeepsItsEdges) {
    const std::vector<int16_t> voice = sigtest::unevenVoice(8000);
    addFile("v", voice);
    const uint32_t start = 2072, end = 3780;  // both in the middle of a period
    // The yardstick for the edges: the largest jump between neighbouring samples that the
    // recording itself has around the unit.
    const int32_t recordedStep = sigtest::largestStep(voice, start - 400, end);
    CatUnitType u = unit("v", CAT_COPIA, start, end);
    u.meanPitch = 96;
    // Copied first, to get the plain length of 3780 - 2072 = 1708 samples that the rebuilt
    // versions are measured against.
    ASSERT_EQ(feed(u), SNV_OK);
    endPhrase();
    const size_t copied = out.size();
    ASSERT_EQ(copied, end - start);

    struct Case {
        uint32_t duration, pitch;
        double tolerance;  // of the length: a period, or 5 %
    } const cases[] = {{100, 100, 181}, {150, 100, 0.05 * 1.5 * copied}, {60, 100, 181}};
    // Here the duration is a percentage: 100, 150 and 60 ask for 1708, 2562 and about 1025
    // samples.
    for (const Case& c : cases) {
        SigResetChan(ch);
        out.clear();
        u.algorithm = CAT_SCALING;
        u.duration = c.duration;
        u.startPitch = u.endPitch = c.pitch;
        ASSERT_EQ(feed(u), SNV_OK);
        endPhrase();
        const std::string what = "SCALING at " + std::to_string(c.duration) + " %";
        // These two checks are about the input: without enough marks and a piece left over after
        // the last one, the edge checks below would show nothing.
        ASSERT_GE(ch.marks.count, 8u) << what;
        ASSERT_LT(ch.marks.at[ch.marks.count - 1] + 100, end - start) << what << ": a tail after the last mark";
        // What the periods leave beyond the last one fades out after it.
        const double rebuilt = out.size() - ch.plan.head - ch.plan.head;
        EXPECT_NEAR(rebuilt, copied * c.duration / 100.0, c.tolerance) << what;
        // At other durations periods are repeated or left out, and output positions no longer map
        // onto the recording by a fixed offset.
        if (c.duration != 100) continue;
        // At its own duration the unit lies in the output a head after where
        // it lies in the recording.
        const uint32_t firstMark = ch.plan.head + ch.marks.at[1];
        const uint32_t lastMark = ch.plan.head + ch.marks.at[ch.marks.count - 1];
        EXPECT_LE(sigtest::largestStep(out, firstMark - 200, firstMark + 200), recordedStep) << what;
        EXPECT_LE(sigtest::largestStep(out, lastMark - 200, out.size()), recordedStep) << what;
        for (uint32_t n = 400; n + 400 < copied; n += 97)
            EXPECT_NEAR(out[ch.plan.head + n], voice[start + n], 1500) << what << " at " << n;
    }
}

TEST_F(SequensTest, MarksAreFoundAgainForAnotherFileAtTheSameStart) {
    addFile("low", sigtest::tone(100, kRate, 4000));
    addFile("high", sigtest::tone(200, kRate, 4000));
    CatUnitType u = unit("low", CAT_SEQUENS, 0, 3200);
    // Both units cover the same range, so only the file name tells them apart. No reset comes
    // between them; the channel has to notice by itself that the marks it holds belong to another
    // file.
    u.duration = 100;
    ASSERT_EQ(feed(u), SNV_OK);
    // Tones of 100 and 200 Hz at 16 kHz have periods of 160 and 80 samples. Inner marks are
    // compared, away from the start of the unit.
    EXPECT_NEAR(ch.marks.at[3] - ch.marks.at[2], 160, 2);
    u.name = "high";
    ASSERT_EQ(feed(u), SNV_OK);
    EXPECT_EQ(ch.marks.name, "high");
    EXPECT_NEAR(ch.marks.at[3] - ch.marks.at[2], 80, 2);
}

// The session keeps the marks a channel found for the next channel that
// rebuilds the unit: what comes out is what the unit's own marks make, never
// those of another file, voicing or recorded pitch over the same range.
TEST_F(SequensTest, MarksTakenFromTheSessionRebuildAUnitAsItsOwnMarksDo) {
    addFile("low", sigtest::tone(100, kRate, 4000));
    addFile("high", sigtest::tone(200, kRate, 4000));
    for (SigSampleFile& f : ch.nucleo) f.key = "r" + f.name;  // the key of the session's file cache
    struct Case {
        const char* name;
        char voicing;
        // The range is the same in each case; the others differ from the first in file, voicing or
        // recorded pitch alone. A table that ignored one of these would hand out the marks of an
        // earlier case.
        uint32_t meanPitch;
    } const cases[] = {{"low", '0', 0}, {"high", '0', 0}, {"low", 'u', 0}, {"low", '0', 200}};
    auto rebuild = [&](const Case& c) {
        SigResetChan(ch);  // the channel forgets the marks it holds
        out.clear();
        CatUnitType u = unit(c.name, CAT_SEQUENS, 0, 3200);
        u.voicing = c.voicing;
        u.meanPitch = c.meanPitch;
        u.duration = 100;
        EXPECT_EQ(feed(u), SNV_OK);
        endPhrase();
        return out;
    };
    std::vector<std::vector<int16_t>> alone;
    // The references are made while the session has no table yet, so each comes from marks the
    // channel found for itself.
    for (const Case& c : cases) alone.push_back(rebuild(c));
    session.pitchMarks = std::make_unique<sig::PitchMarkCache>();
    for (int round = 0; round < 2; ++round) {  // found and given to the session, then taken from it
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            EXPECT_EQ(rebuild(c), alone[i]) << c.name << " " << c.voicing << " " << c.meanPitch << " round " << round;
        }
    }
    SigPitchMarks held;
    // Equal output alone would not show that the table was used, so one entry is looked up
    // directly, under the file's key and not its name.
    EXPECT_TRUE(session.pitchMarks->find({"rhigh", 0, 3200, kRate, 0, true, false}, held));
}

TEST_F(SequensTest, AnUnvoicedSequensUnitLastsItsDuration) {
    std::vector<int16_t> noise(8000);
    uint32_t seed = 1;
    // A fixed seed gives the same noise on each run, between -2000 and 1999.
    for (int16_t& v : noise) v = static_cast<int16_t>(((seed = seed * 1103515245 + 12345) >> 16) % 4000 - 2000);
    addFile("s", noise);
    CatUnitType u = unit("s", CAT_SEQUENS, 1000, 1560);  // 35 ms, 5 marks
    u.voicing = 'u';
    u.duration = 35;
    ASSERT_EQ(feed(u), SNV_OK);
    endPhrase();
    EXPECT_NEAR(out.size(), 560, 128);
}

TEST_F(SequensTest, AnInsertWhoseEndIsBeforeItsStartPlaysToTheEnd) {
    writeSamples("insert.raw", ramp(16000));
    CatUnitType u = unit("insert.raw", CAT_COPIA, 8000, 0);
    u.kind = 2;
    // The end lies one position before the start, 49999 against 50000. It is not an empty unit:
    // each feed plays samples 8000 to 15999, and two of them give the 16000 expected below.
    u.end = u.start - 1;
    ASSERT_EQ(feed(u), SNV_OK);
    const SNVBin* opened = ch.prerecorded;
    ASSERT_EQ(feed(u), SNV_OK);
    EXPECT_EQ(ch.prerecorded, opened) << "the same file is not opened twice";
    endPhrase();
    EXPECT_EQ(out.size(), 16000u);
    ASSERT_EQ(markers.size(), 2u) << "an inserted audio unit has its marker";
    // The second unit is cross-faded over the end of the first, so its marker may lie up to 5 ms,
    // 80 samples, before sample 8000.
    EXPECT_NEAR(markers[1], 8000u, kRate / 200) << "where the cross-fade into it begins";
}

TEST_F(SequensTest, UnknownUnitsAreSkippedWithAWarning) {
    addFile("a", ramp(1000));
    EXPECT_EQ(feed(unit("missing", CAT_COPIA, 0, 100)), SNV_WARN_SIG_UNKNOWN_UNIT);
    EXPECT_TRUE(saw("Invalid speech unit: missing\n"));
    // A unit without a name is refused with the same result as one whose name is not found, but
    // with a message of its own.
    EXPECT_EQ(feed(unit(nullptr, CAT_COPIA, 0, 100)), SNV_WARN_SIG_UNKNOWN_UNIT);
    EXPECT_TRUE(saw("Unknown speech unit\n"));
    EXPECT_TRUE(ch.needsInput);
    EXPECT_EQ(feed(unit("a", CAT_COPIA, 0, 100)), SNV_OK) << "synthesis goes on";
}

TEST_F(SequensTest, AMarkerPerPhonemeWithItsTagsAndTheHundredthRefused) {
    addFile("a", ramp(1000));
    // Two samples per unit keep the 200 units of this test to 400 samples, far below what the
    // buffer holds, so the markers gather in one block.
    CatUnitType u = unit("a", CAT_COPIA, 0, 2);
    u.tags = "\\vol=5\\";
    ASSERT_EQ(feed(u), SNV_OK);
    // The second half of the phoneme carries no tags; the marker keeps those that came with the
    // first.
    u.tags = nullptr;
    ASSERT_EQ(feed(u), SNV_OK);
    ASSERT_EQ(ch.output.markerCount, 1u) << "one for both halves";
    EXPECT_STREQ(ch.output.markers[0].tags, "\\vol=5\\");
    EXPECT_EQ(ch.output.markers[0].ipa, 0x61);
    // 198 more halves are 99 more phonemes, 100 with the first one. The count stops at 99 and the
    // last one leaves only the warning.
    for (int n = 0; n < 2 * 99; ++n) ASSERT_EQ(feed(u), SNV_OK);
    EXPECT_EQ(ch.output.markerCount, 99u);
    EXPECT_TRUE(saw("Too many demiphones. Real time synchronization will be lost\n"));
}

TEST_F(SequensTest, AResetForgetsTheUnitAndTheOutput) {
    addFile("a", ramp(8000));
    useBuffer(1280);
    const CatUnitType u = unit("a", CAT_COPIA, 0, 4000);
    // One call only, not feed: 4000 samples do not fit into 640, so the step stops mid-unit with
    // output waiting. That output is deliberately not taken, and none of it may turn up after the
    // reset.
    ASSERT_EQ(Sequens(ch, &u), SNV_OK);
    ASSERT_TRUE(ch.hasOutput) << "handed over in the middle of the unit";
    ASSERT_FALSE(ch.needsInput);
    ASSERT_EQ(SigResetChan(ch), SNV_OK);
    EXPECT_TRUE(ch.needsInput);
    EXPECT_FALSE(ch.hasOutput);
    EXPECT_EQ(ch.output.length, 0u);
    EXPECT_EQ(ch.output.markerCount, 0u);
    ASSERT_EQ(feed(unit("a", CAT_COPIA, 0, 300)), SNV_OK);
    endPhrase();
    EXPECT_EQ(out.size(), 300u);
    // A single marker at 0 shows that the new unit begins a fresh phrase and that the marker of
    // the abandoned one is gone.
    EXPECT_EQ(markers, std::vector<size_t>{0});
}

TEST_F(SequensTest, AChannelWithoutBufferRefusesUnits) {
    SNVFreeSampleBlock(&ch.output);
    addFile("a", ramp(1000));
    const CatUnitType u = unit("a", CAT_COPIA, 0, 100);
    EXPECT_EQ(Sequens(ch, &u), SNV_ERR_SIG_BUFFER);
    // The refused unit must not leave the channel busy, or a caller waiting for needsInput would
    // offer it again without end.
    EXPECT_TRUE(ch.needsInput);
}

TEST_F(SequensTest, TheTapWritesWhatTheReaderReadsBack) {
    addFile("a", ramp(4000));
    ASSERT_EQ(feed(unit("a", CAT_COPIA, 0, 3000)), SNV_OK);
    CatUnitType end{};
    // Sequens is called directly because endPhrase would take the output, and the block has to
    // stay in the channel for the writer.
    ASSERT_EQ(Sequens(ch, &end), SNV_OK);
    ASSERT_TRUE(ch.hasOutput);
    const std::string path = dir.file("tap.raw");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_EQ(SNVWriteSigSamples(f, ch), SNV_OK);
    std::fclose(f);
    EXPECT_EQ(dir.read("tap.raw").size(), 2u * ch.output.length);

    SigSampleBlock block;
    ASSERT_EQ(SNVAllocSampleBlock(&block, 4000), SNV_OK);
    // A leftover count, set so that the check in the loop can show that reading clears it.
    block.markerCount = 3;
    f = std::fopen(path.c_str(), "rb");
    uint8_t endFlag = 0;
    std::vector<uint8_t> back;
    for (int step = 0; step < 10; ++step) {
        ASSERT_EQ(SNVReadSigSamples(f, &block, 'l', &endFlag), SNV_OK);
        EXPECT_EQ(block.markerCount, 0u);
        // The end flag is tested before the block is appended, so the comparison below holds only
        // if the samples arrive in reads before the one that raises the flag.
        if (endFlag) break;
        back.insert(back.end(), block.samples, block.samples + 2 * block.length);
    }
    std::fclose(f);
    EXPECT_TRUE(endFlag);
    EXPECT_EQ(std::string(back.begin(), back.end()), dir.read("tap.raw"));
    SNVFreeSampleBlock(&block);
    EXPECT_EQ(block.samples, nullptr);
}

}  // namespace
}  // namespace sequens_test
