// ACU and a batch destination: the application's table scripted by the test,
// what ACU calls on it and the events it raises around the calls.
#include "acu/destination.h"
#include "acu_fixture.h"

namespace {

using acu_test::AcuChannelTest;
using acu_test::periodicSamples;
using acu_test::SigOutput;

constexpr uint32_t kPutMark = 1000;  // a call of AudioPutData among the events: kPutMark + bytes

// The destination's answers and what it was asked, for one test at a time
// (a table function has no user value of its own).
struct Script {
    uint32_t openResult = 0;
    uint8_t realTime = 0;
    std::vector<uint32_t> putResults;  // in order; 0 once they run out
    uint32_t putCalls = 0;
    uint32_t closeCalls = 0;
    std::vector<uint32_t> waits;  // that ACU asked the runtime for, in ms
    std::vector<std::vector<uint8_t>> received;
    AcuChannelTest* test = nullptr;
};
Script script;

class AcuDestinationTest : public AcuChannelTest {
public:
    void putSeen(uint32_t bytes) { record(kPutMark + bytes, 0); }

protected:
    void SetUp() override {
        script = Script{};
        script.test = this;
        AcuChannelTest::SetUp();
        shared.acu.applicationDestination = table;
    }
    static SNVProcedure table(uint32_t number, void*);
    // As the synthesis thread goes on after a call that answered r: while a
    // block waits for room, the wait ACU asks for (noted), then the same
    // call again.
    template <typename Call>
    SNVResult whileNoRoom(Call call, SNVResult r) {
        for (int calls = 0; r == SNV_OK && shared.acu.roomWaitMs && calls < 100; ++calls) {
            script.waits.push_back(shared.acu.roomWaitMs);
            r = call();
        }
        return r;
    }
    SNVResult feedWhileNoRoom(SigSampleBlock& block) {
        auto call = [&] { return feed(block); };
        return whileNoRoom(call, call());
    }
};

uint32_t scriptedOpen(void** handle, const char*, uint32_t, const char*, uint8_t* realTime) {
    *handle = &script;
    *realTime = script.realTime;
    return script.openResult;
}
uint32_t scriptedClose(void*) { return ++script.closeCalls, 0; }
uint32_t putData(void*, const void* samples, uint32_t bytes, uint32_t* accepted) {
    EXPECT_EQ(accepted, nullptr);
    const uint32_t r = script.putCalls < script.putResults.size() ? script.putResults[script.putCalls] : 0;
    ++script.putCalls;
    const auto* from = static_cast<const uint8_t*>(samples);
    if (r == 0) script.received.emplace_back(from, from + bytes);
    static_cast<AcuDestinationTest*>(script.test)->putSeen(bytes);
    return r;
}
uint32_t errorMessage(uint32_t code, char* buffer, uint32_t length) {
    std::snprintf(buffer, length, "scripted failure %u", code);
    return 0;
}

SNVProcedure AcuDestinationTest::table(uint32_t number, void*) {
    switch (number) {
        case AUDIO_DESTINATION_OPEN: return reinterpret_cast<SNVProcedure>(scriptedOpen);
        case AUDIO_DESTINATION_CLOSE: return reinterpret_cast<SNVProcedure>(scriptedClose);
        case AUDIO_DESTINATION_PUT_DATA: return reinterpret_cast<SNVProcedure>(putData);
        case AUDIO_DESTINATION_ERROR_MESSAGE: return reinterpret_cast<SNVProcedure>(errorMessage);
        default: return nullptr;
    }
}

// Index of the first event with that code, events.size() when none.
size_t firstOf(const std::vector<acu_test::Event>& events, uint32_t code) {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].code == code) return i;
    }
    return events.size();
}

// A block and a half with a bookmark in the second: one call per block, the
// tags of a block after its call, the end of the text as an empty call, the
// bytes as the data events carry them; the close comes with the channel's.
TEST_F(AcuDestinationTest, EachBlockIsPutThenItsTagsRaisedAndTheEndIsAnEmptyPut) {
    ASSERT_EQ(setAudio(16000, 'l'), SNV_OK);
    SigOutput out(periodicSamples(6000, 100, 'l'), 6000);
    out.marker(5000, 9, "\\kzwei");
    ASSERT_EQ(feed(out.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);

    EXPECT_EQ(script.putCalls, 3u);
    ASSERT_EQ(script.received.size(), 3u);
    EXPECT_EQ(script.received[0].size(), 8000u);
    EXPECT_EQ(script.received[1].size(), 4000u);
    EXPECT_TRUE(script.received[2].empty()) << "the end of the text";
    std::vector<uint8_t> put = script.received[0];
    put.insert(put.end(), script.received[1].begin(), script.received[1].end());
    EXPECT_EQ(put, dataBytes());
    EXPECT_EQ(dataBytes(), out.bytes);

    const size_t secondPut = firstOf(events, kPutMark + 4000);
    const size_t bookmark = firstOf(events, TTSEVT_BOOKMARK);
    ASSERT_LT(bookmark, events.size());
    EXPECT_GT(bookmark, secondPut) << "a block's tags follow its delivery";
    EXPECT_EQ(events.front().code, static_cast<uint32_t>(TTSEVT_AUDIOSTART));
    EXPECT_EQ(events.back().code, static_cast<uint32_t>(TTSEVT_ENDOFSPEECH));
    EXPECT_EQ(count(TTSEVT_ENDOFSPEECH), 1u);
    EXPECT_EQ(count(TTSEVT_FREESPACE), 2u);
    close();
    EXPECT_EQ(script.closeCalls, 1u);
}

// A destination without room: each call offers the block once and returns
// at once, asking the runtime to wait the block's duration (outside the
// drive lock) before the next; the thirtieth offer drops it with
// TTSEVT_NOTSENT (-1), and the text goes on.
TEST_F(AcuDestinationTest, ADestinationWithoutRoomThirtyTimesDropsTheBlock) {
    ASSERT_EQ(setAudio(16000, 'l'), SNV_OK);
    script.putResults.assign(30, AUDIO_DESTINATION_NO_ROOM);
    SigOutput out(periodicSamples(8000, 100, 'l'), 8000);
    ASSERT_EQ(feed(out.block), SNV_OK);
    EXPECT_EQ(script.putCalls, 1u) << "one offer a call";
    EXPECT_EQ(shared.acu.roomWaitMs, 250u);
    EXPECT_EQ(shared.acu.moreBlocks, 0u);
    EXPECT_EQ(acu::kOps.needsInput(channel), 0u) << "the block waits before more input";
    ASSERT_EQ(whileNoRoom([&] { return feed(out.block); }, SNV_OK), SNV_OK);
    EXPECT_EQ(script.putCalls, 30u);
    EXPECT_EQ(script.waits, std::vector<uint32_t>(29, 250));
    EXPECT_EQ(shared.acu.roomWaitMs, 0u);
    ASSERT_EQ(count(TTSEVT_NOTSENT), 1u);
    EXPECT_EQ(count(TTSEVT_DATA), 0u);
    EXPECT_FALSE(ch().ready);
    EXPECT_TRUE(reported("Producer too fast"));
    ASSERT_EQ(flush(), SNV_OK);
    EXPECT_EQ(count(TTSEVT_ENDOFSPEECH), 1u);
}

// A block the destination had no room for is offered again at the next
// calls until it is taken: every byte reaches the destination once, in
// order, its data event and tags follow the offer that was taken, and a last
// block waiting at the end of the text holds the end of speech back.
TEST_F(AcuDestinationTest, ABlockWithoutRoomGoesOutWholeOnceTaken) {
    const uint32_t noRoom = AUDIO_DESTINATION_NO_ROOM;
    struct Case {
        const char* what;
        std::vector<uint32_t> answers;
        std::vector<uint32_t> waits;  // a block's duration each
    } cases[] = {
        {"the first block waits twice", {noRoom, noRoom, 0}, {250, 250}},
        {"the last block waits at the end", {0, noRoom, noRoom, noRoom}, {125, 125, 125}},
        {"room at once", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(setAudio(16000, 'l'), SNV_OK);
        events.clear();
        script.putResults = c.answers;
        script.putCalls = 0;
        script.waits.clear();
        script.received.clear();
        SigOutput out(periodicSamples(6000, 100, 'l'), 6000);
        out.marker(5000, 9, "\\kzwei");
        ASSERT_EQ(feedWhileNoRoom(out.block), SNV_OK);
        ASSERT_EQ(whileNoRoom([&] { return flush(); }, flush()), SNV_OK);
        EXPECT_EQ(script.waits, c.waits);
        EXPECT_EQ(dataBytes(), out.bytes);
        std::vector<uint8_t> put;
        for (const auto& bytes : script.received) put.insert(put.end(), bytes.begin(), bytes.end());
        EXPECT_EQ(put, out.bytes);
        EXPECT_EQ(count(TTSEVT_DATA), 2u);
        EXPECT_EQ(count(TTSEVT_NOTSENT), 0u);
        EXPECT_EQ(count(TTSEVT_BOOKMARK), 1u);
        EXPECT_EQ(count(TTSEVT_ENDOFSPEECH), 1u);
        EXPECT_EQ(events.back().code, static_cast<uint32_t>(TTSEVT_ENDOFSPEECH));
        EXPECT_EQ(shared.acu.endPending, 0u);
    }
}

// Another failure of AudioPutData is the destination's code in the audio
// error range, with its text; a block that found room after a while is sent.
TEST_F(AcuDestinationTest, AFailingPutIsReportedInTheAudioErrorRange) {
    ASSERT_EQ(setAudio(16000, 'l'), SNV_OK);
    script.putResults = {AUDIO_DESTINATION_NO_ROOM, AUDIO_DESTINATION_NO_ROOM, 0, 7};
    SigOutput out(periodicSamples(16000, 100, 'l'), 16000);
    EXPECT_EQ(feedWhileNoRoom(out.block), SNV_ERR_AUDIO_DESTINATION | 7u);
    EXPECT_EQ(script.waits.size(), 2u);
    EXPECT_EQ(count(TTSEVT_DATA), 1u);
    EXPECT_EQ(count(TTSEVT_NOTSENT), 1u);
    EXPECT_TRUE(reported("Audio destination error: scripted failure 7"));
}

TEST_F(AcuDestinationTest, AFailingOpenIsReportedAndLeavesNoDestination) {
    script.openResult = 5;
    EXPECT_EQ(setAudio(16000, 'l'), SNV_ERR_AUDIO_DESTINATION | 5u);
    EXPECT_TRUE(reported("Audio destination error: scripted failure 5"));
    EXPECT_FALSE(AcuHasDestination(ch()));
    EXPECT_EQ(script.closeCalls, 0u);
}

// A destination plays in real time when its open call says so or when the
// session names it (the application's table by "callback") in RealTimeMode;
// the runtime then sees a Notifier, until the destination is released.
TEST_F(AcuDestinationTest, TheOpenCallOrRealTimeModeMakesADestinationRealTime) {
    struct Case {
        uint8_t opened;
        const char* realTimeMode;
        bool realTime;
    } cases[] = {
        {1, nullptr, true},
        {0, "SonAudioBoard; CallBack", true},
        {0, "SonAudioBoard", false},
        {0, nullptr, false},
    };
    for (const Case& c : cases) {
        script.realTime = c.opened;
        ch().realTimeMode = c.realTimeMode;
        ASSERT_EQ(setAudio(16000, 'l'), SNV_OK);
        EXPECT_EQ(shared.acu.realTime != 0, c.realTime) << c.realTimeMode;
        EXPECT_EQ(shared.acu.notifierThread != 0, c.realTime) << c.realTimeMode;
        EXPECT_EQ(ch().notifier != nullptr, c.realTime);
    }
    ch().realTimeMode = nullptr;
    script.realTime = 1;
    ASSERT_EQ(setAudio(16000, 'l'), SNV_OK);
    close();
    EXPECT_EQ(shared.acu.realTime, 0);
    EXPECT_EQ(shared.acu.notifierThread, 0u);
}

TEST(AcuIsRealTimeTest, NamesAreWordsOfTheListInAnyCase) {
    struct Case {
        const char* list;
        const char* name;
        bool realTime;
    } cases[] = {
        {"SonAudioBoard", "sonaudioboard", true},   {"a, b;c  d", "c", true}, {"a,b", "d", false},
        {"SonAudioBoardX", "SonAudioBoard", false}, {"", "callback", false},  {nullptr, "a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AcuIsRealTime(c.list, c.name), c.realTime) << c.list << " " << c.name;
}

TEST_F(AcuChannelTest, AMissingDestinationLibraryLeavesBlocksAsEvents) {
    EXPECT_NE(setAudio(8000, 'a', "NoSuchDestination"), SNV_OK);
    EXPECT_FALSE(AcuHasDestination(ch()));
    SigOutput out(periodicSamples(300, 100, 'a'), 300);
    ASSERT_EQ(feed(out.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    EXPECT_EQ(dataBytes(), out.bytes);
}

}  // namespace
