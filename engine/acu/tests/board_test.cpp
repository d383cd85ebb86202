// The whole pipeline playing in real time, as an application hears it:
// fixvox reads through the C interface into SonAudioBoard, which plays on the
// null wave-out device (paced like a sound card) or on ALSA's "null" PCM.
// Only lower bounds are asserted on times: a slow machine only adds time.
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include "board_reading.h"
#include "core/stage/channel_records.h"
#include "event_timeline.h"
#include "plat/thread.h"
#include "plat/waveout.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

using namespace std::chrono_literals;

constexpr int64_t kSlack = 60;  // ms: block durations are rounded, clocks read at slightly different moments

// Two sentences with a bookmark in each.
const char* const kMarked =
    "<speak version='1.0' xml:lang='es'>El tren sali\xF3 de la estaci\xF3n <mark name='primera'/>con retraso. "
    "Nadie sab\xED"
    "a cu\xE1ndo llegar\xED"
    "a <mark name='segunda'/>a Madrid.</speak>";

struct Heard {
    uint32_t event;
    int64_t at;  // ms since the fixture began
    std::string text;
    uint16_t duration = 0;
};

class Listener {
public:
    static int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
        auto* self = reinterpret_cast<Listener*>(user);
        if (event == TTSEVT_TRACE) return 0;
        Heard h{event, self->now(), {}};
        if (event == TTSEVT_DATA) {
            const auto* block = reinterpret_cast<const AcuBlockType*>(param);
            h.duration = block->duration;
            h.text = block->tags;
        } else if (event == TTSEVT_BOOKMARK && param) {
            h.text = reinterpret_cast<const char*>(param);
        }
        self->heard_.note(h);
        return 0;
    }
    int64_t now() const { return heard_.now(); }
    // The n-th event with the code, waiting for it at most a few seconds.
    std::optional<Heard> waitFor(uint32_t event, size_t n = 0) {
        return heard_.waitFor([event](const Heard& h) { return h.event == event; }, 20s, n);
    }
    std::vector<Heard> only(uint32_t event) {
        return heard_.select([event](const Heard& h) { return h.event == event; });
    }
    void clear() { heard_.clear(); }

private:
    acu_test::EventTimeline<Heard> heard_;
};

// The summed durations of the data blocks heard, and how long the
// application heard audio: from the start of audio to the end of speech.
struct Played {
    int64_t blocks = 0;
    int64_t heard = 0;
};

class AcuBoardTest : public acu_test::BoardReading<Listener> {
protected:
    Played played() {
        Played p;
        const auto start = listener.waitFor(TTSEVT_AUDIOSTART);
        const auto end = listener.waitFor(TTSEVT_ENDOFSPEECH);
        EXPECT_TRUE(start && end);
        if (!start || !end) return p;
        for (const Heard& h : listener.only(TTSEVT_DATA)) p.blocks += h.duration;
        p.heard = end->at - start->at;
        return p;
    }
};

// The audio plays at its own pace: the end of speech comes once every block
// has played, and each bookmark no earlier than its block starts.
TEST_F(AcuBoardTest, EventsFollowThePlaying) {
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    const Played p = played();
    EXPECT_GT(p.blocks, 1000) << "two sentences last more than a second";
    EXPECT_GE(p.heard, p.blocks - kSlack);
    EXPECT_EQ(listener.only(TTSEVT_ENDOFSPEECH).size(), 1u);

    const int64_t start = listener.waitFor(TTSEVT_AUDIOSTART)->at;
    const auto marks = listener.only(TTSEVT_BOOKMARK);
    ASSERT_EQ(marks.size(), 2u);
    for (const Heard& mark : marks) {
        int64_t blockStart = 0;
        for (const Heard& block : listener.only(TTSEVT_DATA)) {
            if (block.text.find(mark.text) != std::string::npos) break;
            blockStart += block.duration;
        }
        EXPECT_GE(mark.at, start + blockStart - kSlack) << mark.text << " comes before its block plays";
    }
    EXPECT_LT(marks[0].at, marks[1].at);
}

// A break in the text is audio like any other: 300 ms more of it take at
// least 300 ms more to hear.
TEST_F(AcuBoardTest, ABreakAddsItsLengthToThePlaying) {
    const char* plain = "<speak version='1.0' xml:lang='es'>hola amigo</speak>";
    const char* broken = "<speak version='1.0' xml:lang='es'>hola <break time='300ms'/> amigo</speak>";
    ASSERT_EQ(read(plain, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
    const Played without = played();
    listener.clear();
    ASSERT_EQ(read(broken, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
    const Played with = played();
    EXPECT_GE(with.blocks - without.blocks, 300 - kSlack);
    EXPECT_GE(with.heard - without.heard, 300 - 2 * kSlack);
    EXPECT_GE(with.heard, with.blocks - kSlack);
}

// A pause of the application holds the playing and the events for as long
// as it lasts.
TEST_F(AcuBoardTest, APauseAddsItsLengthToThePlaying) {
    constexpr int64_t kPause = 300;
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_BOOKMARK)) << "the first bookmark: the playing is under way";
    ASSERT_EQ(ttsPause(instance), TTS_OK);
    ASSERT_TRUE(listener.waitFor(TTSEVT_PAUSE));
    plat::sleepMs(kPause);  // the pause's length, which the playing must show
    ASSERT_EQ(ttsResume(instance), TTS_OK);
    const Played p = played();
    EXPECT_GE(p.heard, p.blocks + kPause - kSlack);
    ASSERT_TRUE(listener.waitFor(TTSEVT_RESUME));
    EXPECT_LT(listener.waitFor(TTSEVT_PAUSE)->at, listener.waitFor(TTSEVT_RESUME)->at);
    EXPECT_EQ(listener.only(TTSEVT_BOOKMARK).size(), 2u) << "no block is lost to the pause";
    EXPECT_EQ(listener.only(TTSEVT_ENDOFSPEECH).size(), 1u);
}

// A stop while paused ends the text at once with one end of speech, and the
// instance reads again afterwards.
TEST_F(AcuBoardTest, AStopWhilePausedEndsOnce) {
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART));
    ASSERT_EQ(ttsPause(instance), TTS_OK);
    ASSERT_TRUE(listener.waitFor(TTSEVT_PAUSE));
    ASSERT_EQ(ttsStop(instance), TTS_OK);
    ASSERT_TRUE(listener.waitFor(TTSEVT_ENDOFSPEECH));

    // The next text's end comes after any the stopped one still raised.
    ASSERT_EQ(read("<speak version='1.0' xml:lang='es'>hola</speak>", TTS_PROCESSING_BLOCKING), TTS_OK)
        << ttsGetError(instance);
    EXPECT_EQ(listener.only(TTSEVT_ENDOFSPEECH).size(), 2u);
}

TEST_F(AcuBoardTest, AnInstanceDeletedWhilePlayingEnds) {
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART));
    EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
    instance = nullptr;
}

// ALSA's own "null" PCM plays the text to its end, once, at the pace of
// the samples: it takes them at once, yet the board returns its buffers as
// they would have played, so no block finds the Notifier's queue full.
TEST_F(AcuBoardTest, PlaysThroughAlsa) {
    setenv("STTS_WAVEOUT", "plug:null", 1);
    ASSERT_EQ(read(kMarked, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
    // A second text's end comes after every event of the first.
    ASSERT_EQ(read("<speak version='1.0' xml:lang='es'>hola</speak>"), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_ENDOFSPEECH, 1));
    EXPECT_EQ(listener.only(TTSEVT_ENDOFSPEECH).size(), 2u) << "one end per text";
    EXPECT_EQ(listener.only(TTSEVT_NOTSENT).size(), 0u);
    EXPECT_EQ(listener.only(TTSEVT_BOOKMARK).size(), 2u);
}

}  // namespace
