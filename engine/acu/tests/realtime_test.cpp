// ACU and a real-time destination: the application's table scripted by the
// test plays nothing, so the Notifier's timing is the only clock; the events
// it raises are noted with the time they came, on whichever thread.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include "acu/destination.h"
#include "acu_fixture.h"
#include "event_timeline.h"
#include "plat/thread.h"

namespace realtime_test {
namespace {

using acu_test::AcuChannelTest;
using acu_test::periodicSamples;
using acu_test::SigOutput;
using namespace std::chrono_literals;

constexpr uint32_t kBlockItems = 4000;  // 250 ms at 16000 Hz
constexpr int64_t kSlack = 50;          // ms a lower bound may lose to rounding of the block durations

struct Timed {
    uint32_t code;
    uintptr_t param;
    std::string text;
    int64_t at;  // ms since the test began
    uint64_t thread;
};

// The destination's answers and calls; its calls come from the test's
// thread only, so they need no lock.
struct Script {
    std::vector<uint32_t> putResults;  // in order; 0 once they run out
    uint32_t putCalls = 0;
    uint32_t pauses = 0, resumes = 0, stops = 0, closes = 0;
    uint8_t realTime = 1;
};
Script script;

uint32_t scriptedOpen(void** handle, const char*, uint32_t, const char*, uint8_t* realTime) {
    *handle = &script;
    *realTime = script.realTime;
    return 0;
}
uint32_t scriptedPut(void*, const void*, uint32_t, uint32_t*) {
    const uint32_t r = script.putCalls < script.putResults.size() ? script.putResults[script.putCalls] : 0;
    ++script.putCalls;
    return r;
}
uint32_t scriptedPause(void*) { return ++script.pauses, 0; }
uint32_t scriptedResume(void*) { return ++script.resumes, 0; }
uint32_t scriptedStop(void*) { return ++script.stops, 0; }
uint32_t scriptedClose(void*) { return ++script.closes, 0; }

SNVProcedure table(uint32_t number, void*) {
    switch (number) {
        case AUDIO_DESTINATION_OPEN: return reinterpret_cast<SNVProcedure>(scriptedOpen);
        case AUDIO_DESTINATION_CLOSE: return reinterpret_cast<SNVProcedure>(scriptedClose);
        case AUDIO_DESTINATION_PUT_DATA: return reinterpret_cast<SNVProcedure>(scriptedPut);
        case AUDIO_DESTINATION_STOP: return reinterpret_cast<SNVProcedure>(scriptedStop);
        case AUDIO_DESTINATION_PAUSE: return reinterpret_cast<SNVProcedure>(scriptedPause);
        case AUDIO_DESTINATION_RESUME: return reinterpret_cast<SNVProcedure>(scriptedResume);
        default: return nullptr;
    }
}

class AcuRealTimeTest : public AcuChannelTest {
protected:
    void SetUp() override {
        script = Script{};
        AcuChannelTest::SetUp();
        // The Notifier raises and traces from its own thread.
        log.callback = [](uint32_t, const char* message, void* user) {
            auto* self = static_cast<AcuRealTimeTest*>(user);
            std::lock_guard<std::mutex> hold(self->lock);
            self->messages.push_back(message);
        };
        shared.events.raise = [](uint32_t event, uintptr_t param, void* user) -> int32_t {
            static_cast<AcuRealTimeTest*>(user)->note(event, param);
            return 0;
        };
        shared.acu.applicationDestination = table;
    }
    void TearDown() override {
        release.set();  // a callback still held, after a failed check
        close();        // the Notifier ends before the fixture goes
    }

    int64_t now() const { return timeline.now(); }
    void note(uint32_t event, uintptr_t param) {
        Timed t{event, param, {}, now(), plat::currentThreadId()};
        if (param && (event == TTSEVT_BOOKMARK || event == TTSEVT_TAG)) t.text = reinterpret_cast<const char*>(param);
        std::function<void()> reaction;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (event == onEvent.code && (onEvent.text.empty() || onEvent.text == t.text)) reaction = onEvent.reaction;
        }
        timeline.note(t);
        if (reaction) reaction();
    }

    // The first event with the code (and bookmark name), waiting for it at
    // most a few seconds.
    std::optional<Timed> waitFor(uint32_t code, const std::string& text = "", size_t nth = 0) {
        return timeline.waitFor([&](const Timed& t) { return t.code == code && (text.empty() || t.text == text); }, 5s,
                                nth);
    }
    std::vector<Timed> seen(uint32_t code) {
        return timeline.select([code](const Timed& t) { return t.code == code; });
    }
    bool said(const std::string& text) {
        std::lock_guard<std::mutex> hold(lock);
        return reported(text);
    }
    // A reaction of the application's callback to an event, on the thread
    // that raises it.
    void react(uint32_t event, const std::string& text, std::function<void()> reaction) {
        std::lock_guard<std::mutex> hold(lock);
        onEvent = {event, text, std::move(reaction)};
    }

    // Whole blocks of 250 ms, block k carrying the bookmark "bk".
    SNVResult feedBlocks(int first, int count) {
        SigOutput out(periodicSamples(kBlockItems * count, 100, 'l'), kBlockItems * count);
        for (int k = 0; k < count; ++k) out.marker(kBlockItems * k, 9, "\\kb" + std::to_string(first + k));
        return feed(out.block);
    }
    SNVResult bind() { return setAudio(16000, 'l'); }
    // Speaks one block more, bookmarked "bN", to its own end of speech. The
    // Notifier raises the events in order, so whatever the speech before it
    // still had to raise has come by then: a test that nothing more comes
    // waits for this, not for time.
    bool speakOneMore(int n) {
        const std::string name = "b" + std::to_string(n);
        if (feedBlocks(n, 1) != SNV_OK || flush() != SNV_OK || !waitFor(TTSEVT_BOOKMARK, name)) return false;
        size_t endsBefore = 0;
        for (const Timed& t : timeline.select([](const Timed&) { return true; })) {
            if (t.code == TTSEVT_BOOKMARK && t.text == name) break;
            endsBefore += t.code == TTSEVT_ENDOFSPEECH;
        }
        return waitFor(TTSEVT_ENDOFSPEECH, "", endsBefore).has_value();
    }
    std::vector<std::string> marks() {
        std::vector<std::string> texts;
        for (const Timed& t : seen(TTSEVT_BOOKMARK)) texts.push_back(t.text);
        return texts;
    }

    std::mutex lock;  // the messages and the reaction
    acu_test::EventTimeline<Timed> timeline;
    std::mutex drive;                  // what the runtime drives the channel under
    plat::Event rebound{true, false};  // set by a callback that rebound the audio
    plat::Event release{true, false};  // lets a callback go that the test holds on the Notifier
    struct Reaction {
        uint32_t code = ~0u;
        std::string text;
        std::function<void()> reaction;
    } onEvent;
};

// Each block's events come from the Notifier when the block starts to play:
// after the blocks before it, by their durations; the end of speech once
// the last has played, once.
TEST_F(AcuRealTimeTest, EventsComeWhenTheirBlockStartsToPlay) {
    ASSERT_EQ(bind(), SNV_OK);
    EXPECT_EQ(shared.acu.realTime, 1);
    EXPECT_NE(shared.acu.notifierThread, 0u);
    ASSERT_EQ(feedBlocks(0, 3), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    EXPECT_EQ(script.putCalls, 4u) << "three blocks and the end";
    EXPECT_EQ(seen(TTSEVT_DATA).size(), 3u) << "data events go out as the blocks are written";

    const auto end = waitFor(TTSEVT_ENDOFSPEECH);
    ASSERT_TRUE(end);
    const auto start = waitFor(TTSEVT_AUDIOSTART);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->thread, shared.acu.notifierThread);
    for (int k = 0; k < 3; ++k) {
        const auto mark = waitFor(TTSEVT_BOOKMARK, "b" + std::to_string(k));
        ASSERT_TRUE(mark) << k;
        EXPECT_GE(mark->at, start->at + 250 * k - kSlack) << "block " << k << " starts after those before it";
        EXPECT_EQ(mark->thread, shared.acu.notifierThread);
    }
    EXPECT_GE(end->at, start->at + 750 - kSlack);
    ASSERT_TRUE(speakOneMore(3));
    EXPECT_EQ(seen(TTSEVT_ENDOFSPEECH).size(), 2u) << "one end per utterance";
    EXPECT_EQ(seen(TTSEVT_FREESPACE).size(), 2 * (3u + 1u)) << "one per block written, one per block started";
    EXPECT_EQ(marks(), (std::vector<std::string>{"b0", "b1", "b2", "b3"}));

    close();
    EXPECT_EQ(script.closes, 1u);
}

// The end of the text may come while the last block plays: the end of
// speech waits for the block to have played.
TEST_F(AcuRealTimeTest, TheEndOfSpeechComesOnceTheLastBlockHasPlayed) {
    ASSERT_EQ(bind(), SNV_OK);
    ASSERT_EQ(feedBlocks(0, 2), SNV_OK);
    const auto last = waitFor(TTSEVT_BOOKMARK, "b1");
    ASSERT_TRUE(last);
    ASSERT_EQ(flush(), SNV_OK);
    const auto end = waitFor(TTSEVT_ENDOFSPEECH);
    ASSERT_TRUE(end);
    EXPECT_GE(end->at, last->at + 250 - kSlack);
}

// Destinations answer AudioPutData with a code: a block without room after
// every retry is dropped with TTSEVT_NOTSENT (-1) and result 0; another code
// is returned in the audio error range (and the runtime stops the text).
// Either way the dropped block raises none of its events, and the blocks
// after it play with theirs, once.
TEST_F(AcuRealTimeTest, ABlockTheDestinationDidNotTakeRaisesNoEvents) {
    struct Case {
        std::vector<uint32_t> answers;
        SNVResult result;
        uint32_t notSent;
    } cases[] = {
        {std::vector<uint32_t>(30, AUDIO_DESTINATION_NO_ROOM), SNV_OK, AUDIO_DESTINATION_NO_ROOM},
        {{7}, SNV_ERR_AUDIO_DESTINATION | 7u, 7},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(bind(), SNV_OK);
        script = Script{};
        script.putResults = c.answers;
        SigOutput out(periodicSamples(kBlockItems, 100, 'l'), kBlockItems);
        out.marker(0, 9, "\\kdropped");
        SNVResult r = feed(out.block);
        // The block waits for room between calls, as the runtime would wait.
        for (int call = 0; r == SNV_OK && shared.acu.roomWaitMs && call < 100; ++call) r = feed(out.block);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(script.putCalls, c.answers.size());
        const auto notSent = seen(TTSEVT_NOTSENT);
        ASSERT_EQ(notSent.size(), 1u);
        EXPECT_EQ(notSent[0].param, c.notSent);
        if (c.result) {
            ASSERT_EQ(AcuResetChan(ch()), SNV_OK);
        } else {
            ASSERT_EQ(feed(out.block), SNV_OK) << "the copy goes on after the dropped block";
        }
        ASSERT_EQ(feedBlocks(0, 1), SNV_OK);
        ASSERT_EQ(flush(), SNV_OK);
        ASSERT_TRUE(waitFor(TTSEVT_BOOKMARK, "b0"));
        ASSERT_TRUE(waitFor(TTSEVT_ENDOFSPEECH));
        ASSERT_TRUE(speakOneMore(1));
        EXPECT_EQ(marks(), (std::vector<std::string>{"b0", "b1"})) << "the dropped block's bookmark never comes";
        timeline.clear();
    }
}

// With room for two blocks' events, a third block that comes while two are
// waiting is dropped with TTSEVT_NOTSENT (no parameter) before it reaches the
// destination; the two queued play with their events. The Notifier is held
// in its start-of-audio callback, so that no block starts meanwhile.
TEST_F(AcuRealTimeTest, ABlockThatFindsTheQueueFullIsNotSent) {
    ch().queueSlots = 2;
    ASSERT_EQ(bind(), SNV_OK);
    react(TTSEVT_AUDIOSTART, "", [this] { release.wait(10000); });
    ASSERT_EQ(feedBlocks(0, 3), SNV_OK);
    EXPECT_EQ(script.putCalls, 2u) << "the third block never reaches the destination";
    EXPECT_FALSE(ch().ready);
    const auto notSent = seen(TTSEVT_NOTSENT);
    ASSERT_EQ(notSent.size(), 1u);
    EXPECT_EQ(notSent[0].param, 0u);
    release.set();
    ASSERT_EQ(flush(), SNV_OK);
    ASSERT_TRUE(waitFor(TTSEVT_ENDOFSPEECH));
    EXPECT_EQ(seen(TTSEVT_DATA).size(), 2u);
    const auto marks = seen(TTSEVT_BOOKMARK);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].text, "b0");
    EXPECT_EQ(marks[1].text, "b1");
}

TEST_F(AcuRealTimeTest, PauseAndResumeNeedARealTimeDestination) {
    struct Case {
        uint8_t realTime;
        const char* destination;
    } cases[] = {{0, ""}, {0, "NoSuchDestination"}};
    for (const Case& c : cases) {
        script.realTime = c.realTime;
        setAudio(16000, 'l', c.destination);
        EXPECT_EQ(AcuPauseChan(ch()), SNV_ERR_NOT_REAL_TIME) << c.destination;
        EXPECT_TRUE(said("Pause function requires a realtime audio destination"));
        EXPECT_EQ(AcuResumeChan(ch()), SNV_ERR_NOT_REAL_TIME) << c.destination;
        EXPECT_TRUE(said("Resume function requires an audio destination"));
    }
    EXPECT_EQ(script.pauses + script.resumes, 0u);
    EXPECT_EQ(shared.acu.realTime, 0);
}

// A pause holds the events of the blocks still queued for as long as it
// lasts; an end of the text that comes while paused waits for the resume
// and the blocks before it.
TEST_F(AcuRealTimeTest, APauseDelaysTheEventsAfterItByItsLength) {
    constexpr int64_t kPause = 400;
    ASSERT_EQ(bind(), SNV_OK);
    ASSERT_EQ(feedBlocks(0, 2), SNV_OK);
    const auto start = waitFor(TTSEVT_AUDIOSTART);
    ASSERT_TRUE(start);
    ASSERT_EQ(AcuPauseChan(ch()), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    ASSERT_TRUE(waitFor(TTSEVT_PAUSE));
    plat::sleepMs(kPause);  // the pause's length, which the events after it must show
    EXPECT_TRUE(seen(TTSEVT_ENDOFSPEECH).empty()) << "no end while paused";
    for (const Timed& t : seen(TTSEVT_BOOKMARK)) EXPECT_EQ(t.text, "b0") << "the second block plays after the pause";
    ASSERT_EQ(AcuResumeChan(ch()), SNV_OK);

    const auto second = waitFor(TTSEVT_BOOKMARK, "b1");
    const auto end = waitFor(TTSEVT_ENDOFSPEECH);
    ASSERT_TRUE(second && end);
    EXPECT_GE(second->at, start->at + 250 + kPause - kSlack);
    EXPECT_GE(end->at, second->at + 250 - kSlack);
    const auto pause = seen(TTSEVT_PAUSE), resume = seen(TTSEVT_RESUME);
    ASSERT_EQ(pause.size(), 1u);
    ASSERT_EQ(resume.size(), 1u);
    EXPECT_LT(pause[0].at, resume[0].at);
    EXPECT_EQ(script.pauses, 1u);
    EXPECT_EQ(script.resumes, 1u);
}

// While paused no block is taken: it is dropped with TTSEVT_NOTSENT (the
// runtime holds its passes while paused, so this is the rare case).
TEST_F(AcuRealTimeTest, ABlockWhilePausedIsNotSent) {
    ASSERT_EQ(bind(), SNV_OK);
    ASSERT_EQ(AcuPauseChan(ch()), SNV_OK);
    ASSERT_EQ(feedBlocks(0, 1), SNV_OK);
    EXPECT_EQ(script.putCalls, 0u);
    ASSERT_EQ(seen(TTSEVT_NOTSENT).size(), 1u);
    EXPECT_EQ(seen(TTSEVT_NOTSENT)[0].param, 0u);
    EXPECT_FALSE(ch().ready);
}

// A stop while paused ends the utterance at once: one end of speech, the
// queued blocks' events never come, the destination is stopped, and the
// next text plays again unpaused.
TEST_F(AcuRealTimeTest, AStopWhilePausedEndsAtOnce) {
    ASSERT_EQ(bind(), SNV_OK);
    ASSERT_EQ(feedBlocks(0, 3), SNV_OK);
    ASSERT_TRUE(waitFor(TTSEVT_AUDIOSTART));
    ASSERT_EQ(AcuPauseChan(ch()), SNV_OK);
    ASSERT_TRUE(waitFor(TTSEVT_PAUSE));
    const int64_t stopped = now();
    ASSERT_EQ(AcuResetChan(ch()), SNV_OK);
    const auto end = waitFor(TTSEVT_ENDOFSPEECH);
    ASSERT_TRUE(end);
    EXPECT_LT(end->at, stopped + 250) << "the end does not wait for the queued blocks";
    EXPECT_EQ(script.stops, 1u);

    ASSERT_TRUE(speakOneMore(10)) << "the next text plays unpaused";
    EXPECT_EQ(seen(TTSEVT_ENDOFSPEECH).size(), 2u);
    for (const std::string& mark : marks())
        EXPECT_TRUE(mark == "b0" || mark == "b10") << "a queued block raised " << mark;
}

// A callback on the Notifier's thread that stops, or rebinds the audio,
// cannot wait for the Notifier: neither hangs, and the stop still ends the
// utterance once.
TEST_F(AcuRealTimeTest, TheNotifiersOwnCallbackMayStopOrRebind) {
    ASSERT_EQ(bind(), SNV_OK);
    react(TTSEVT_BOOKMARK, "b1", [this] { AcuResetChan(ch()); });
    ASSERT_EQ(feedBlocks(0, 3), SNV_OK);
    ASSERT_TRUE(waitFor(TTSEVT_ENDOFSPEECH));

    // The runtime drives the channel under one lock, which the callback
    // takes too when it changes the audio. Both belong to the fixture: the
    // callback still uses them after the test has seen the rebinding, until
    // the channel's close joins the Notifier it ran on.
    react(TTSEVT_ENDOFSPEECH, "", [this] {
        std::lock_guard<std::mutex> hold(drive);
        EXPECT_EQ(bind(), SNV_OK);
        rebound.set();
    });
    {
        std::lock_guard<std::mutex> hold(drive);
        ASSERT_EQ(feedBlocks(5, 1), SNV_OK);
        ASSERT_EQ(flush(), SNV_OK);
    }
    ASSERT_EQ(rebound.wait(5000), plat::WaitResult::Signalled);
    // The stopped utterance raised nothing after the stop: its third block
    // played no bookmark before the next utterance's, and it ended once.
    EXPECT_EQ(marks(), (std::vector<std::string>{"b0", "b1", "b5"}));
    EXPECT_EQ(seen(TTSEVT_ENDOFSPEECH).size(), 2u);
    EXPECT_EQ(script.closes, 1u) << "the first binding is closed";
    EXPECT_NE(shared.acu.notifierThread, 0u);
}

// A callback on the Notifier that waits for the thread stopping: the stop
// does not wait for it, and the next utterance's blocks queue behind the
// stop. Once the callback returns, the stopped utterance ends first (its
// queued block raising nothing), then the next one plays whole.
TEST_F(AcuRealTimeTest, AStopDoesNotWaitForABusyNotifier) {
    ASSERT_EQ(bind(), SNV_OK);
    react(TTSEVT_BOOKMARK, "b0", [this] { release.wait(10000); });
    ASSERT_EQ(feedBlocks(0, 2), SNV_OK);
    ASSERT_TRUE(waitFor(TTSEVT_BOOKMARK));
    EXPECT_EQ(AcuResetChan(ch()), SNV_OK);
    ASSERT_EQ(feedBlocks(10, 2), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    EXPECT_TRUE(seen(TTSEVT_ENDOFSPEECH).empty()) << "the Notifier is still in the callback";
    release.set();
    ASSERT_TRUE(waitFor(TTSEVT_ENDOFSPEECH, "", 1));
    std::vector<std::string> marks;
    for (const Timed& t : seen(TTSEVT_BOOKMARK)) marks.push_back(t.text);
    EXPECT_EQ(marks, (std::vector<std::string>{"b0", "b10", "b11"}));
    std::vector<uint32_t> order;
    for (const Timed& t :
         timeline.select([](const Timed& t) { return t.code == TTSEVT_AUDIOSTART || t.code == TTSEVT_ENDOFSPEECH; })) {
        order.push_back(t.code);
    }
    EXPECT_EQ(order,
              (std::vector<uint32_t>{TTSEVT_AUDIOSTART, TTSEVT_ENDOFSPEECH, TTSEVT_AUDIOSTART, TTSEVT_ENDOFSPEECH}))
        << "the stop's end before the next start";
}

}  // namespace
}  // namespace realtime_test
