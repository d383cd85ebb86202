// Audio tags and prerecorded items as an application hears them: fixvox
// reads through the C interface, and the mixer lays a tone under the voice,
// plays an item of the voice between words, or (made but idle) leaves the
// voice's bytes as they are; a tone mixed while SonAudioBoard plays on the
// null device.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "plat/waveout.h"
#include "snv/audio_block.h"
#include "stts.h"
#include "testsupport/tempdir.h"
#include "testsupport/watchdog.h"
#include "testsupport/wave.h"

namespace mixer_speech_test {
namespace {

constexpr uint32_t kRate = 16000;
constexpr double kToneHz = 440;
constexpr double kJingleHz = 495;  // fixvox's "jingle08"
const char* const kText =
    "Hola, buenos d\xED"
    "as. Hoy es lunes y hace sol.";

using Samples = testsupport::Samples;

// What the application's function saw of one read.
struct Heard {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<uint32_t> events;  // every event but the trace
    std::vector<Samples> blocks;   // the samples of each data event
    std::string data;              // the bytes of all data events, one after the other
    std::string tags;              // of every data event

    size_t count(uint32_t event) {
        std::lock_guard hold(lock);
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }
};

int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
    auto* heard = reinterpret_cast<Heard*>(user);
    if (event == TTSEVT_TRACE) return 0;
    std::lock_guard hold(heard->lock);
    heard->events.push_back(event);
    if (event == TTSEVT_DATA && param) {
        const auto* block = reinterpret_cast<const AcuBlockType*>(param);
        Samples samples(block->bytes / 2);
        std::memcpy(samples.data(), block->samples, samples.size() * 2);
        heard->blocks.push_back(std::move(samples));
        heard->data.append(reinterpret_cast<const char*>(block->samples), block->bytes);
        heard->tags += block->tags;
    }
    heard->changed.notify_all();
    return 0;
}

// The amplitude of the frequency's sine in the samples (Goertzel).
double amplitudeAt(const Samples& s, double hz) {
    const double w = 2 * std::numbers::pi * hz / kRate;
    double re = 0, im = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        re += s[i] * std::cos(w * i);
        im -= s[i] * std::sin(w * i);
    }
    return s.empty() ? 0 : 2 * std::hypot(re, im) / s.size();
}

class AcuMixerSpeechTest : public testing::Test {
protected:
    void SetUp() override {
        dir.write("tone.wav", testsupport::waveBytes(kRate, 1, testsupport::tone(kToneHz, kRate, kRate, 8000)));
        const std::string source =
            dir.write("voices.ses", std::string("DataPath = ") + ACU_TEST_VOICES +
                                        "\nLibraryPath = " + testsupport::libDir() + "\n" + settings);
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK) << ttsGetError(session);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", kRate, "l"), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsActivateVoice(voice), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&heard),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
    }

    SNVResult read(const std::string& text, uint32_t mode = TTS_PROCESSING_BLOCKING) {
        return ttsRead(instance, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT, mode);
    }
    std::string mixTone() { return "\\audio(mix=" + dir.file("tone.wav") + ",loop) "; }
    // A read of the text heard by another listener.
    void readInto(Heard& into, const std::string& text) {
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&into),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
        ASSERT_EQ(read(text), TTS_OK) << ttsGetError(instance);
    }
    // What a read of the text without tags gives.
    std::string plainData() {
        Heard plain;
        readInto(plain, kText);
        return plain.data;
    }

    std::string settings;  // more lines of the session file
    testsupport::TempDir dir;
    Heard heard;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
};

TEST_F(AcuMixerSpeechTest, AnAudioTagMixesATrackUnderTheVoiceUntilTheEndOfSpeech) {
    ASSERT_EQ(read(mixTone() + kText), TTS_OK) << ttsGetError(instance);
    ASSERT_GT(heard.blocks.size(), 3u);
    for (size_t b = 0; b + 1 < heard.blocks.size(); ++b)
        EXPECT_GT(amplitudeAt(heard.blocks[b], kToneHz), 4000) << "block " << b;
    EXPECT_EQ(heard.count(TTSEVT_ENDOFSPEECH), 1u);
    EXPECT_EQ(heard.events.back(), TTSEVT_ENDOFSPEECH);
    // The voice alone carries little of the tone.
    Heard plain;
    readInto(plain, kText);
    for (const Samples& block : plain.blocks) EXPECT_LT(amplitudeAt(block, kToneHz), 2000);
}

TEST_F(AcuMixerSpeechTest, AMixerWithoutTracksLeavesTheVoicesBytesAsTheyAre) {
    ASSERT_EQ(read("\\audio(showtrack=NULL) " + std::string(kText)), TTS_OK) << ttsGetError(instance);
    const std::string mixed = heard.data;
    EXPECT_EQ(mixed, plainData());
    EXPECT_NE(heard.tags.find("\\audio(showtrack=NULL)"), std::string::npos) << heard.tags;
}

TEST_F(AcuMixerSpeechTest, AnItemOfTheVoicePlaysAloneBetweenWords) {
    ASSERT_EQ(read("Hola, buenos d\xED"
                   "as. \\_jingle08 Hoy es lunes y hace sol."),
              TTS_OK)
        << ttsGetError(instance);
    const std::string withItem = heard.data;
    const std::string plain = plainData();
    // The voice waits while the item plays: a quarter second more of audio.
    EXPECT_GE(withItem.size(), plain.size() + kRate / 4 * 2);
    size_t jingleBlocks = 0;
    // The item's fundamental, under its envelope, stands far above the
    // voice's (a few tens).
    for (const Samples& block : heard.blocks) jingleBlocks += amplitudeAt(block, kJingleHz) > 1000;
    EXPECT_GE(jingleBlocks, 1u);
    EXPECT_LT(amplitudeAt(heard.blocks.front(), kJingleHz), 1000) << "the item plays after the first words";
    EXPECT_LT(amplitudeAt(heard.blocks.back(), kJingleHz), 1000) << "and before the last";
    EXPECT_EQ(heard.count(TTSEVT_ENDOFSPEECH), 1u);
}

// A clip or an item in a sentence plays where it stands, whether the speech
// goes to the application only or also into a file: the speech before it
// goes out whole first, the clip alone, then the rest of the speech, as the
// same sentence without it says it.
TEST_F(AcuMixerSpeechTest, AClipPlaysWhereItStandsInTheSentence) {
    const std::string clip = "\\audio(play=" + dir.file("tone.wav") + ") ";
    struct Case {
        std::string before, after;  // the text on either side of the clip
        double toneHz;              // of the clip
        std::string tag;
    } cases[] = {
        {"Uno dos ", "tres.", kToneHz, clip},
        {"Uno ", "dos tres cuatro.", kToneHz, clip},
        {"Uno ", "dos tres cuatro.", kToneHz, "\\{audio(play=" + dir.file("tone.wav") + ") "},
        {"Uno dos ", "tres.", kJingleHz, "\\_jingle08 "},
    };
    for (const bool toFile : {false, true}) {
        if (toFile) {
            ASSERT_EQ(ttsSetAudio(instance, "SonAudioFile", dir.file("out.wav").c_str(), "l", 0), TTS_OK);
        }
        for (const Case& c : cases) {
            const std::string what = c.before + c.tag + c.after + (toFile ? " into a file" : "");
            Heard plain, withClip, first;
            readInto(plain, c.before + c.after);
            readInto(withClip, c.before + c.tag + c.after);
            readInto(first, c.before);
            const std::string& spoken = plain.data;
            const std::string& heardData = withClip.data;
            ASSERT_GT(heardData.size(), spoken.size()) << what;
            size_t start = 0;  // where the clip begins: the first byte that differs
            while (start < spoken.size() && heardData[start] == spoken[start]) ++start;
            start -= start % 2;
            const size_t clipBytes = heardData.size() - spoken.size();
            // Before the clip, the words before it, to the sample (the same
            // words alone say as much, give or take a few milliseconds of their
            // end); after it, the rest.
            const size_t ending = kRate / 100 * 2;
            EXPECT_GE(start + ending, first.data.size()) << what << ": the clip starts at byte " << start;
            EXPECT_LE(start, first.data.size() + ending) << what << ": the clip starts at byte " << start;
            EXPECT_LT(start, spoken.size()) << what;
            EXPECT_EQ(heardData.substr(start + clipBytes), spoken.substr(start)) << what;
            Samples played(clipBytes / 2);
            std::memcpy(played.data(), heardData.data() + start, played.size() * 2);
            EXPECT_GT(amplitudeAt(played, c.toneHz), 1000) << what;
        }
    }
}

TEST_F(AcuMixerSpeechTest, CloseInATagDropsTheMixerAndTheRestOfItsLine) {
    ASSERT_EQ(read("\\audio(close;mix=" + dir.file("tone.wav") + ",loop) " + kText), TTS_OK) << ttsGetError(instance);
    EXPECT_EQ(heard.data, plainData());
}

TEST_F(AcuMixerSpeechTest, TheMixerEndsWithTheText) {
    ASSERT_EQ(read(mixTone() + kText), TTS_OK) << ttsGetError(instance);
    EXPECT_EQ(plainData().size(), heard.data.size());
    // The next text is not mixed.
    Heard next;
    readInto(next, kText);
    for (const Samples& block : next.blocks) EXPECT_LT(amplitudeAt(block, kToneHz), 2000);
}

class AcuMultiPromptMixerTest : public AcuMixerSpeechTest {
protected:
    AcuMultiPromptMixerTest() { settings = "TagScope = MultiPrompt\n"; }
};

TEST_F(AcuMultiPromptMixerTest, TheMixerGoesOnIntoTheNextText) {
    ASSERT_EQ(read(mixTone() + kText), TTS_OK) << ttsGetError(instance);
    Heard next;
    readInto(next, kText);
    ASSERT_FALSE(next.blocks.empty());
    EXPECT_GT(amplitudeAt(next.blocks.front(), kToneHz), 4000);
}

// A tone mixed while a real-time destination plays: the Notifier raises the
// end of speech on its own thread while the synthesis thread mixes.
class AcuMixerBoardTest : public AcuMixerSpeechTest {
protected:
    void SetUp() override {
        setenv("STTS_WAVEOUT", "null", 1);
        plat::setNullWaveOutPaced(false);
        AcuMixerSpeechTest::SetUp();
        ASSERT_EQ(ttsSetAudio(instance, "SonAudioBoard", "", "l", 0), TTS_OK) << ttsGetError(instance);
    }
    void TearDown() override {
        AcuMixerSpeechTest::TearDown();
        unsetenv("STTS_WAVEOUT");
    }
    void waitForEnds(size_t ends) {
        std::unique_lock hold(heard.lock);
        heard.changed.wait_for(hold, std::chrono::seconds(30), [&] {
            return static_cast<size_t>(std::count(heard.events.begin(), heard.events.end(), TTSEVT_ENDOFSPEECH)) >=
                   ends;
        });
    }
};

TEST_F(AcuMixerBoardTest, TextsWithAudioTagsPlayOneAfterTheOther) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(read(mixTone() + kText, TTS_PROCESSING_NONBLOCKING), TTS_OK);
    waitForEnds(3);
    EXPECT_EQ(heard.count(TTSEVT_ENDOFSPEECH), 3u);
    std::lock_guard hold(heard.lock);
    ASSERT_GT(heard.blocks.size(), 3u);
    EXPECT_GT(amplitudeAt(heard.blocks[1], kToneHz), 4000);
}

// A track played alone on the board as fast as a sound card plays it.
class AcuMixerPlayingTest : public AcuMixerBoardTest {
protected:
    void SetUp() override {
        setenv("STTS_WAVEOUT", "null", 1);
        plat::setNullWaveOutPaced(true);
        AcuMixerSpeechTest::SetUp();
        ASSERT_EQ(ttsSetAudio(instance, "SonAudioBoard", "", "l", 0), TTS_OK) << ttsGetError(instance);
    }
};

// A long track plays block by block as speech does, between which the
// synthesis thread serves the application: a stop during the track takes
// effect at once, and a call that needs the instance is answered meanwhile.
TEST_F(AcuMixerPlayingTest, AStopEndsALongTrackAtOnce) {
    const std::string track =
        dir.write("long.wav", testsupport::waveBytes(kRate, 1, testsupport::tone(kToneHz, kRate, kRate * 20, 8000)));
    ASSERT_EQ(read("Hola. \\audio(play=" + track + ") Adi\xF3s.", TTS_PROCESSING_NONBLOCKING), TTS_OK)
        << ttsGetError(instance);
    {
        std::unique_lock hold(heard.lock);
        heard.changed.wait_for(hold, std::chrono::seconds(20), [&] { return heard.blocks.size() > 8; });
    }
    const testsupport::Watchdog watchdog("a stop while a 20-second track plays", std::chrono::seconds(10));
    unsigned char ready = 0;
    EXPECT_EQ(ttsAudioFreeSpace(instance, &ready), TTS_OK) << ttsGetError(instance);
    ASSERT_EQ(ttsStop(instance), TTS_OK);
    waitForEnds(1);
    EXPECT_EQ(heard.count(TTSEVT_ENDOFSPEECH), 1u);
}

}  // namespace
}  // namespace mixer_speech_test
