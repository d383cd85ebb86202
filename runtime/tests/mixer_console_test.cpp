// The mixer's console: lines that make and close the mixer, syntax errors,
// every command on two looping tracks, repeat counts, names with "%20" and
// names too long, fades on a constant track, and a recording played back.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/mixer.h"
#include "snv/portable.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"
#include "testsupport/wave.h"

namespace {

using testsupport::LogCapture;
using testsupport::Samples;
using testsupport::TempDir;
using testsupport::waveBytes;

constexpr uint32_t kRate = 16000;
// At 16000 Hz one millisecond is 16 frames, so the 100 ms files fill 1600 of a block's 4000 frames
// and leave 2400 to show what comes after them.
constexpr uint32_t kBlockFrames = 4000;  // 250 ms
constexpr uint32_t kArea = 20 * 8000;
// Divides evenly by 2 and 4, so the half and quarter levels in the fade table are exact: 5000 and
// 2500.
constexpr int16_t kLevel = 10000;

// The mixer and its area start as null and the first console line makes them, so a test has to run
// a line before it touches mixer. The tracks are mono and at the mixer's own rate, which lets the
// tests compare samples and frame counts exactly.
class MixerConsoleTest : public testing::Test {
protected:
    MixerConsoleTest() {
        // Constant tracks of 100 ms and 1 s; a silent voice block lets a
        // track's samples through unchanged.
        dir.write("x.wav", waveBytes(kRate, 1, Samples(1600, kLevel)));
        // One second is four blocks. The tests that change or fade this track mix it with "loop",
        // so that its end can't be taken for the effect of a command.
        dir.write("a.wav", waveBytes(kRate, 1, Samples(kRate, kLevel)));
        dir.write("b.wav", waveBytes(kRate, 1, Samples(kRate, kLevel)));
        dir.write("my song.wav", waveBytes(kRate, 1, Samples(1600, kLevel)));
        dir.write("sub/d.wav", waveBytes(kRate, 1, Samples(1600, kLevel)));
    }
    ~MixerConsoleTest() override {
        // The area was made together with the mixer, so it is given back after the mixer is gone.
        SNVMixerDestroy(mixer);
        SNVFree(area);
    }

    // The console gets the addresses of mixer and area, so a line can make both and "close" can
    // set both to null. The delay counts blocks: with 2, a played file stays paused for two blocks
    // and is heard in the third.
    SNVResult run(const std::string& line, uint32_t delay = 0) {
        return SNVMixerConsole(&mixer, &area, kRate, 1, 2, "l", log.log(), line.c_str(), delay, &settings, kArea);
    }
    // The console's names are relative to the test's folder.
    void runAll(const std::vector<std::string>& lines) {
        // This line also makes the mixer, so runAll({}) is enough to get one. A failed ASSERT
        // leaves this helper, not the test that called it.
        ASSERT_EQ(run("(path=" + dir.path() + ")"), SNV_OK);
        for (const std::string& line : lines) ASSERT_EQ(run(line), SNV_OK) << line;
    }

    // A block of the voice (silence unless given) through the mixer.
    Samples block(const Samples& voice = Samples(kBlockFrames, 0)) {
        // The block type points to writable bytes, so the const voice is copied and not cast.
        Samples in = voice;
        AcuBlockType put{};
        put.samples = reinterpret_cast<uint8_t*>(in.data());
        put.bytes = static_cast<uint32_t>(in.size() * 2);
        uint8_t ready = 0, more = 0;
        EXPECT_EQ(SNVMixerPutEvent(mixer, &put, nullptr, &ready), SNV_OK) << log.all();
        // There is room for twice a block. The mixer sets got.bytes to what it filled, and the
        // vector is cut to that: 8000 bytes become 4000 samples.
        Samples out(kBlockFrames * 2);
        AcuBlockType got{};
        got.samples = reinterpret_cast<uint8_t*>(out.data());
        EXPECT_EQ(SNVMixerGetEvent(mixer, &got, &more), SNV_OK) << log.all();
        out.resize(got.bytes / 2);
        // Recording is driven from here: the mixed block goes to the recorder after it was
        // fetched. got.samples still points into out, because shrinking a vector doesn't move its
        // elements.
        if (mixer->recording) {
            EXPECT_EQ(SNVMixerRecorder(mixer, &got), SNV_OK);
        }
        return out;
    }
    // Frames of a track heard over the next blocks.
    size_t heardFrames(int blocks) {
        // Counts samples that aren't zero. That equals frames of a track because the output is
        // mono, the voice is silent and the files hold kLevel throughout.
        size_t heard = 0;
        for (int b = 0; b < blocks; ++b)
            for (int16_t s : block()) heard += s != 0;
        return heard;
    }
    // Each name is followed by ";" and the newest track comes first: mixing a.wav, then b.wav
    // gives "b.wav;a.wav;". The text belongs to the caller and is freed here once it is copied.
    std::string trackNames() {
        char* text = nullptr;
        EXPECT_EQ(SNVMixerTrackSource(mixer, &text), SNV_OK);
        std::string names = text ? text : "";
        SNVFree(text);
        return names;
    }
    // Compares the whole name, so a renamed track is no longer found under its file name. Null
    // means that no track has the name.
    const MixTrack* track(const std::string& name) {
        for (uint32_t i = 0; i < mixer->trackCount; ++i)
            if (name == mixer->tracks[i]->name) return mixer->tracks[i];
        return nullptr;
    }

    TempDir dir;
    LogCapture log;
    SNVUrlSettings settings{};
    SNVMixer* mixer = nullptr;
    uint8_t* area = nullptr;
};

TEST_F(MixerConsoleTest, TheFirstLineMakesTheMixerAndItsAreaAndCloseEndsTheLine) {
    // No path is set in this test, so the lines below name the file with its full path.
    ASSERT_EQ(run("(showtrack=NULL)"), SNV_OK);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(mixer->rate, kRate);
    EXPECT_TRUE(mixer->voiceSet);
    // The commands after "close" would read the freed parser's results.
    ASSERT_EQ(run("(close;mix=" + dir.file("x.wav") + ")"), SNV_OK);
    // Had the rest of the line still run, its "mix" would have needed a mixer; both pointers being
    // null shows that the line ended at "close".
    EXPECT_EQ(mixer, nullptr);
    EXPECT_EQ(area, nullptr);
    // The console makes a new mixer after a close, just as for the first line. The track keeps its
    // name as it was written, folder included.
    ASSERT_EQ(run("(mix=" + dir.file("x.wav") + ")"), SNV_OK);
    EXPECT_EQ(trackNames(), dir.file("x.wav") + ";");
}

struct SyntaxCase {
    const char* line;
    const char* message;  // empty: nothing reported
};

class ConsoleSyntaxTest : public MixerConsoleTest, public testing::WithParamInterface<SyntaxCase> {};

TEST_P(ConsoleSyntaxTest, ALineIsReportedAndDoesNothing) {
    // Makes the mixer first, so that clearing the log leaves just what the tested line reports.
    ASSERT_EQ(run("(showtrack)"), SNV_OK);
    log.messages.clear();
    // The result is SNV_OK even for a malformed line; the log is the one place where the error
    // shows.
    EXPECT_EQ(run(GetParam().line), SNV_OK);
    // A given message may stand among others, but an empty one demands a log without any text.
    if (GetParam().message[0]) {
        EXPECT_NE(log.all().find(GetParam().message), std::string::npos) << log.all();
    } else {
        EXPECT_EQ(log.all(), "");
    }
    ASSERT_NE(mixer, nullptr);
    // No path line is run here, so "x.wav" doesn't lead to the fixture's file. The last case,
    // whose "mix" is well formed apart from its extra parameters, therefore ends without a track
    // as well.
    EXPECT_EQ(mixer->trackCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleSyntaxTest,
    testing::Values(SyntaxCase{"", ""}, SyntaxCase{"mix=x.wav", "Syntax error. '(' expected in \"mix=x.wav\"\n"},
                    SyntaxCase{"(mix=x.wav", "Syntax error! ')' expected in \"(mix=x.wav\"\n"},
                    SyntaxCase{"(shuffle=x.wav)", "Syntax error in \"shuffle=x.wav\"\n"},
                    SyntaxCase{"(volume=loud)", "Syntax error in \"volume=loud\"\n"}, SyntaxCase{"(stop)", ""},
                    SyntaxCase{"(stop=nothing)", ""}, SyntaxCase{"()", ""},
                    SyntaxCase{"(readmode)", "Warning: Invalid command.\n"},
                    SyntaxCase{"(readmode=RAM)", "Warning: Invalid parameter (RAM).\n"},
                    SyntaxCase{"(recstart)", "Warning: You must specify a track name in \"recstart\". Tag ignored.\n"},
                    SyntaxCase{"(mix=x.wav,loop,1,2,3,x)", "Warning: extra parameters ignored.\n"}));

struct RepeatCase {
    const char* spec;
    // Six blocks are 24000 frames, room for fifteen plays of the file, so a count that is too high
    // would show.
    size_t frames;  // of the 100 ms track heard over six blocks
};

class ConsoleRepeatTest : public MixerConsoleTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(ConsoleRepeatTest, TheRepeatCountSaysHowOftenATrackPlays) {
    runAll({std::string("(mix=x.wav") + GetParam().spec + ")"});
    EXPECT_EQ(heardFrames(6), GetParam().frames);
}

// The number counts plays in total: 3 gives 3 * 1600 = 4800 frames, which runs 800 frames into the
// second block. Zero and negative counts still play once. A source's own repeat field counts
// differently, as the plays after the first.
INSTANTIATE_TEST_SUITE_P(Specs, ConsoleRepeatTest,
                         testing::Values(RepeatCase{"", 1600}, RepeatCase{",once", 1600}, RepeatCase{",1", 1600},
                                         RepeatCase{",0", 1600}, RepeatCase{",-3", 1600}, RepeatCase{",3", 4800},
                                         RepeatCase{",loop", 6 * kBlockFrames}));

struct CommandCase {
    const char* line;  // after (mix=a.wav,loop;mix=b.wav,loop): b is current
    const char* names;
    // A new track becomes the current one. Stopping the current track leaves none, even if another
    // still plays, while stopping a different track by name changes nothing here.
    const char* current;  // "" for none
    // Volumes start at 100. The values for a track that was stopped or renamed are not compared.
    int aVolume, bVolume;
    bool aPaused, bPaused;
};

class ConsoleCommandTest : public MixerConsoleTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(ConsoleCommandTest, ACommandActsOnTheNamedOrTheCurrentTrack) {
    const CommandCase& c = GetParam();
    std::string line = c.line;
    // The table is built before the fixture has a folder, so SUB stands in for the full path until
    // the test runs.
    if (const size_t at = line.find("SUB"); at != std::string::npos) line.replace(at, 3, dir.file("sub"));
    runAll({"(mix=a.wav,loop;mix=b.wav,loop)", line});
    EXPECT_EQ(trackNames(), c.names);
    // currentTrack holds an id, not an index, so the track has to be searched for. No match leaves
    // null, which is compared as "".
    const MixTrack* current = nullptr;
    for (uint32_t i = 0; i < mixer->trackCount; ++i)
        if (mixer->tracks[i]->id == mixer->currentTrack) current = mixer->tracks[i];
    EXPECT_EQ(current ? current->name : "", std::string(c.current));
    // A stopped or renamed track isn't found under this name, and its checks are skipped; the list
    // of names above covers those cases.
    if (const MixTrack* a = track("a.wav")) {
        EXPECT_EQ(a->volume, c.aVolume);
        EXPECT_EQ(a->paused, c.aPaused);
    }
    if (const MixTrack* b = track("b.wav")) {
        EXPECT_EQ(b->volume, c.bVolume);
        EXPECT_EQ(b->paused, c.bPaused);
    }
}

// Commands without a name act on the current track, b.wav. Naming an unknown track leaves the
// choice as it was, so "(track=none;volume=30)" still turns b.wav down. "%20" is turned into a
// space both in new names and in file names.
INSTANTIATE_TEST_SUITE_P(
    Commands, ConsoleCommandTest,
    testing::Values(CommandCase{"(showtrack=x)", "b.wav;a.wav;", "b.wav", 100, 100, false, false},
                    CommandCase{"(stop)", "a.wav;", "", 100, 100, false, false},
                    CommandCase{"(stop=a.wav)", "b.wav;", "b.wav", 100, 100, false, false},
                    CommandCase{"(stopall)", "", "", 100, 100, false, false},
                    CommandCase{"(volume=30)", "b.wav;a.wav;", "b.wav", 100, 30, false, false},
                    CommandCase{"(track=a.wav;volume=30)", "b.wav;a.wav;", "a.wav", 30, 100, false, false},
                    CommandCase{"(track=none;volume=30)", "b.wav;a.wav;", "b.wav", 100, 30, false, false},
                    CommandCase{"(pause=a.wav)", "b.wav;a.wav;", "b.wav", 100, 100, true, false},
                    CommandCase{"(pause)", "b.wav;a.wav;", "b.wav", 100, 100, false, true},
                    CommandCase{"(pauseall;resume)", "b.wav;a.wav;", "b.wav", 100, 100, true, false},
                    CommandCase{"(pauseall;resume=a.wav)", "b.wav;a.wav;", "b.wav", 100, 100, false, true},
                    CommandCase{"(pauseall;resumeall)", "b.wav;a.wav;", "b.wav", 100, 100, false, false},
                    CommandCase{"(name=c)", "c;a.wav;", "c", 100, 100, false, false},
                    CommandCase{"(name=my%20c)", "my c;a.wav;", "my c", 100, 100, false, false},
                    CommandCase{"(mix=my%20song.wav)", "my song.wav;b.wav;a.wav;", "my song.wav", 100, 100, false,
                                false},
                    CommandCase{"(path=SUB;mix=d.wav)", "d.wav;b.wav;a.wav;", "d.wav", 100, 100, false, false}));

TEST_F(MixerConsoleTest, PlayQueuesExclusiveTracksAndMixToPlayStopsTheLoop) {
    runAll({"(play=x.wav;play=a.wav)"});
    // Both tracks exist at once, but exclusive tracks take turns, so the length of the list
    // doesn't say how many are heard.
    ASSERT_EQ(mixer->trackCount, 2u);
    EXPECT_TRUE(track("x.wav")->exclusive);
    EXPECT_TRUE(track("a.wav")->exclusive);
    EXPECT_TRUE(SNVMixerIsPlaying(mixer));
    // x.wav first, a.wav from the next block on.
    Samples first = block();
    // x.wav fills frames 0 to 1599. The queued track doesn't start inside the same block, so the
    // rest stays silent, and the finished track has left the list when the block is returned.
    EXPECT_EQ(first[1599], kLevel);
    EXPECT_EQ(first[1600], 0);
    EXPECT_EQ(trackNames(), "a.wav;");

    runAll({"(mix=b.wav,loop;mix2play=b.wav)"});
    EXPECT_TRUE(track("b.wav")->exclusive);
    // No plays remain after the running one, so the former loop comes to an end and can't block
    // the queue for good.
    EXPECT_EQ(track("b.wav")->source->repeat, 0u);
}

TEST_F(MixerConsoleTest, AWaveFilePlayedWaitsForThePlayDelay) {
    ASSERT_EQ(run("(path=" + dir.path() + ")"), SNV_OK);
    ASSERT_EQ(run("(play=x.wav)", 2), SNV_OK);
    EXPECT_TRUE(track("x.wav")->paused);
    // The delay is spent by the blocks that pass, not by a clock; the file then starts at its
    // first frame, with none of its 1600 lost.
    EXPECT_EQ(heardFrames(2), 0u);
    EXPECT_EQ(heardFrames(1), 1600u);
}

TEST_F(MixerConsoleTest, ReadModeWordsChooseHowTrackFilesAreRead) {
    // The first pair fixes the element type of the list, and the others are converted to it. The
    // letters are the modes that MixOpenData takes.
    for (const auto& [word, mode] : {std::pair{"ram", 'r'}, {"mapped", 'm'}, {"disk", 'd'}}) {
        ASSERT_EQ(run(std::string("(readmode=") + word + ")"), SNV_OK);
        EXPECT_EQ(mixer->readMode, mode);
    }
}

TEST_F(MixerConsoleTest, NamesAndPathsTooLongAreRefusedWithAWarning) {
    runAll({});
    // A copy, since sourcePath lives in the mixer and a pointer to it would compare equal to
    // itself even after a change.
    const std::string before = mixer->sourcePath;
    ASSERT_EQ(run("(path=" + std::string(300, 'p') + ")"), SNV_OK);
    EXPECT_EQ(mixer->sourcePath, before);
    ASSERT_EQ(run("(mix=" + std::string(600, 'n') + ".wav)"), SNV_OK);
    EXPECT_EQ(mixer->trackCount, 0u);
    EXPECT_NE(log.all().find("Warning: path too long"), std::string::npos) << log.all();
    EXPECT_NE(log.all().find("Warning: name too long"), std::string::npos) << log.all();
    // A path without a value clears the folder, whereas the refused one above left the old folder
    // in force.
    ASSERT_EQ(run("(path)"), SNV_OK);
    EXPECT_STREQ(mixer->sourcePath, "");
}

// The samples of the fading track over the next block (its level kLevel).
struct FadeCase {
    const char* line;
    std::vector<std::pair<uint32_t, int16_t>> samples;  // frame, value
    // A finished fade-out closes its track even if the track loops; a fade-in leaves it open.
    uint32_t tracksAfter;
};

class ConsoleFadeTest : public MixerConsoleTest, public testing::WithParamInterface<FadeCase> {};

// The fade line names no track and so acts on the current one, a.wav. The ramp starts at the first
// frame of the next block.
TEST_P(ConsoleFadeTest, AFadeRampsTheGainOverItsFrames) {
    runAll({"(mix=a.wav,loop)", GetParam().line});
    const Samples out = block();
    for (const auto& [frame, value] : GetParam().samples) EXPECT_EQ(out[frame], value) << "frame " << frame;
    EXPECT_EQ(mixer->trackCount, GetParam().tracksAfter);
}

// The gain is frame / 1600 going in and (1600 - frame) / 1600 going out, with fractions cut: frame
// 1599 of the fade-out gives 10000 / 1600 = 6. Zero or negative times act at once. 2147483647 ms
// are about 34 billion frames, so frame 3999 has lost less than one unit and is cut to 9999.
INSTANTIATE_TEST_SUITE_P(
    Fades, ConsoleFadeTest,
    testing::Values(
        // 100 ms at 16000 Hz: 1600 frames.
        FadeCase{"(fadein=100)", {{0, 0}, {400, kLevel / 4}, {800, kLevel / 2}, {1600, kLevel}, {3999, kLevel}}, 1},
        FadeCase{"(fadeout=100)", {{0, kLevel}, {800, kLevel / 2}, {1599, kLevel / 1600}, {1600, 0}, {3999, 0}}, 0},
        FadeCase{"(fadein=0)", {{0, kLevel}, {3999, kLevel}}, 1}, FadeCase{"(fadeout=0)", {{0, 0}, {3999, 0}}, 0},
        FadeCase{"(fadeout=-5)", {{0, 0}, {3999, 0}}, 0},
        // Frames past 32 bits: the ramp has barely begun.
        FadeCase{"(fadein=2147483647)", {{0, 0}, {3999, 0}}, 1},
        FadeCase{"(fadeout=2147483647)", {{0, kLevel}, {3999, kLevel - 1}}, 1}));

TEST_F(MixerConsoleTest, AFadeOutOverSeveralBlocksClosesTheTrackAfterItsFrames) {
    runAll({"(mix=a.wav,loop;fadeout=300)"});  // 4800 frames
    Samples first = block();
    EXPECT_EQ(first[0], kLevel);
    EXPECT_EQ(mixer->trackCount, 1u);
    Samples second = block();
    // The ramp goes on across the block border: frame 4000 of 4800 has a sixth of the gain left,
    // 10000 * 800 / 4800 = 1666. Index 800 is then frame 4800, the first silent one.
    EXPECT_EQ(second[0], kLevel * (4800 - 4000) / 4800);
    EXPECT_EQ(second[800], 0);
    EXPECT_EQ(mixer->trackCount, 0u);
}

TEST_F(MixerConsoleTest, ARecordingBecomesAPausedTrackThatResumes) {
    runAll({"(recstart=greeting,once)"});
    EXPECT_TRUE(SNVMixerIsRecording(mixer));
    const Samples voice = testsupport::tone(440, kRate, kBlockFrames);
    // With no other track, the voice leaves the mixer unchanged, so the recording must equal it
    // sample for sample.
    block(voice);
    block(voice);
    runAll({"(recstop)"});
    EXPECT_FALSE(SNVMixerIsRecording(mixer));
    ASSERT_NE(track("greeting"), nullptr);
    EXPECT_TRUE(track("greeting")->paused);
    EXPECT_FALSE(track("greeting")->exclusive);
    // A paused track doesn't advance, so this block uses up nothing and the resumed track begins
    // with its first sample.
    EXPECT_EQ(heardFrames(1), 0u);
    runAll({"(resume=greeting)"});
    EXPECT_EQ(block(), voice);
    EXPECT_EQ(block(), voice);
    // The recording is two blocks long and was started with "once", so the third block is silent
    // and the track is gone.
    EXPECT_EQ(heardFrames(1), 0u);
    EXPECT_EQ(mixer->trackCount, 0u);
}

TEST_F(MixerConsoleTest, ARecordingStoppedWithoutSamplesAddsNoTrack) {
    // Start and stop share one line, so no block reaches the recorder in between. The line itself
    // still succeeds; the log carries the error.
    runAll({"(recstart=empty,loop;recstop)"});
    EXPECT_EQ(mixer->trackCount, 0u);
    EXPECT_NE(log.all().find("Audio Resource Initializatio error"), std::string::npos) << log.all();
    // A stop with no recording running is accepted and changes nothing.
    runAll({"(recstop)"});
    EXPECT_EQ(mixer->trackCount, 0u);
}

}  // namespace
