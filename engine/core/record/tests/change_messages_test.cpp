// Change messages on stub stages: requests wait while the pipeline is busy
// and are applied, in order, when it is next idle; what cannot be queued is
// refused; language requests are never queued.
#include "core/record/change_messages.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include "core/record/scheduler.h"
#include "core/record/voice_switch.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"

namespace {

// Each test gets a fresh pipeline of stub stages and one record opened on its session. The stubs
// write down their calls, so a test can check when a change reached a stage as well as the value
// it left. startText and busy take the record out of idle, finishText steps it back, and a request
// made in between is one that has to wait.
struct ChangeMessagesTest : testing::Test {
    stubs::Pipeline pipeline;
    SNVInstanceRecord* record = nullptr;

    void SetUp() override { ASSERT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_OK); }
    void TearDown() override { SNVClose(record); }

    void startText(const std::string& text) {
        // Elements of an earlier text are dropped first, so a second startText reads its own text
        // alone.
        SNVListClear(record->readList);
        SNVListAppend(record->readList, stubs::readElement(text));
        SNVStartReading(record);
    }
    void busy() {
        startText("one");
        ASSERT_EQ(SNVSchedulerStep(record), SNV_OK);
        // The tests that call this rely on the record being busy; an idle record would apply their
        // requests at once.
        ASSERT_NE(record->state, SNV_STATE_IDLE);
    }
    void finishText() {
        // The bound of 50 steps ends the loop even when the pipeline never gets back to idle. A
        // failed assertion leaves this helper only, not the test that called it.
        for (int i = 0; i < 50 && record->state != SNV_STATE_IDLE; ++i) ASSERT_EQ(SNVSchedulerStep(record), SNV_OK);
    }
    uint16_t rate() {
        uint16_t r = 0;
        SNVGetVoiceInfo(record, nullptr, &r, nullptr);
        return r;
    }
    size_t callIndex(const std::string& call) {
        const auto& calls = pipeline.stubs().calls;
        // A call that was never made gives the size of the list, which is greater than the index
        // of each recorded call.
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    }
};

TEST_F(ChangeMessagesTest, AnIdleRequestIsAppliedAtOnceAndABusyOneBeforeTopTakesItsNextInput) {
    ASSERT_EQ(SNVOpenVoiceRequest(record, "/voices/*", 16000, "l", nullptr, nullptr), SNV_OK);
    EXPECT_EQ(rate(), 16000);
    // Two lines leave TOP input to take after the first paragraph, and the request must fall
    // between the two.
    startText("one\ntwo");
    ASSERT_EQ(SNVSchedulerStep(record), SNV_OK);
    ASSERT_EQ(SNVOpenVoiceRequest(record, "*", 8000, "a", nullptr, nullptr), SNV_OK);
    // TOP has already processed once; without the clearing, callIndex would find that call instead
    // of the one for the second paragraph.
    pipeline.stubs().calls.clear();
    while (record->state != 'k') ASSERT_EQ(SNVSchedulerStep(record), SNV_OK);
    // 'k' is the letter at which ACU processes, so the first paragraph is still unspoken and the
    // voice must still be the old one.
    EXPECT_EQ(rate(), 16000) << "not while the paragraph is in the pipeline";
    finishText();
    EXPECT_EQ(rate(), 8000);
    EXPECT_LT(callIndex("process ACU"), callIndex("voice * 8000 SIG"));
    EXPECT_LT(callIndex("voice * 8000 SIG"), callIndex("process TOP"));
    char voice[SNV_VOICE_NAME_SIZE], coding[SNV_CODING_SIZE];
    SNVGetVoiceInfo(record, voice, nullptr, coding);
    EXPECT_STREQ(voice, "*");
    EXPECT_STREQ(coding, "a");
}

// A message still queued (it came while another thread drove the record) is
// applied before a request made at idle, so that the later request wins.
TEST_F(ChangeMessagesTest, ARequestAtIdleComesAfterTheMessagesStillQueued) {
    SNVVoicePayload queued{};
    std::strcpy(queued.voice, "*");
    queued.sampleRate = 8000;
    // Queued directly, because SNVOpenVoiceRequest on an idle record would apply the voice at once
    // and leave nothing waiting.
    ASSERT_TRUE(SNVQueueMessage(record, SNV_CHANGE_VOICE, 0, 0, &queued, sizeof queued));
    ASSERT_EQ(SNVOpenVoiceRequest(record, "*", 11025, "l", nullptr, nullptr), SNV_OK);
    // Had the queued message been applied last, the rate would be 8000.
    EXPECT_EQ(rate(), 11025);
    EXPECT_EQ(record->messages->count, 0u);
}

TEST_F(ChangeMessagesTest, The26thMessageIsRefusedWithAnError) {
    busy();
    // These 25 requests fill the queue while the busy record applies none of them.
    for (int i = 0; i < 25; ++i) ASSERT_EQ(SNVOpenVoiceRequest(record, "*", 8000, "l", nullptr, nullptr), SNV_OK);
    EXPECT_EQ(SNVOpenVoiceRequest(record, "*", 8000, "l", nullptr, nullptr), SNV_ERR_MESSAGES_FULL);
    EXPECT_STREQ(record->log.lastError, "Too many change messages queued: request of type 3 lost\n");
}

TEST_F(ChangeMessagesTest, InjectedTextIsAlwaysQueuedAndMustBeShorterThan512) {
    // 511 characters and the terminating zero make 512 bytes, the longest text that is accepted.
    const std::string longest(511, 'a');
    struct Case {
        const char* text;
        SNVResult result;
    } cases[] = {{longest.c_str(), SNV_OK}, {"hola", SNV_OK}, {nullptr, SNV_ERR_ARGUMENT}};
    for (const Case& c : cases) EXPECT_EQ(SNVInjectRequest(record, c.text), c.result);
    const std::string tooLong(512, 'a');
    EXPECT_EQ(SNVInjectRequest(record, tooLong.c_str()), SNV_ERR_ARGUMENT);
    // Of the four requests the null text and the one of 512 characters were refused. The two
    // accepted ones still wait although the record is idle.
    EXPECT_EQ(record->messages->count, 2u);
    ASSERT_EQ(SNVProcessQueuedMessages(record), SNV_OK);
    // Both texts go to the same field in queue order, so the later one remains.
    EXPECT_STREQ(record->shared.les.inject, "hola");
}

TEST_F(ChangeMessagesTest, ALanguageRequestWhileBusyIsNotAppliedAndWarns) {
    busy();
    EXPECT_EQ(SNVLanguageRequest(record, "Spanish"), SNV_WARN_NOT_IDLE);
    EXPECT_EQ(record->messages->count, 0u);
    // A null language asks for no change, so it succeeds even while the record is busy.
    EXPECT_EQ(SNVLanguageRequest(record, nullptr), SNV_OK);
}

TEST_F(ChangeMessagesTest, AnUnknownLanguageOrVoiceIsReported) {
    EXPECT_EQ(SNVLanguageRequest(record, "Klingon"), SNV_ERR_NOT_FOUND);
    EXPECT_STREQ(record->log.lastError, "Error opening \"Klingon\" language\n");
    EXPECT_EQ(SNVOpenVoiceRequest(record, "Nobody", 16000, "l", nullptr, nullptr), SNV_ERR_NOT_FOUND);
    EXPECT_STREQ(record->log.lastError, "Error opening \"Nobody\" voice\n");
}

TEST_F(ChangeMessagesTest, AnAudioRequestTakesSigsRateAndTheCodingLetterInLowerCase) {
    // Sets a known rate in SIG, because an audio request names none and must take this one.
    ASSERT_EQ(SNVOpenVoiceRequest(record, "*", 8000, "l", nullptr, nullptr), SNV_OK);
    ASSERT_EQ(SNVSetAudioRequest(record, "SonAudioFile", "out.wav", "Alaw", 7), SNV_OK);
    EXPECT_EQ(record->shared.sig.coding, 'a');
    busy();
    ASSERT_EQ(SNVSetAudioRequest(record, "", "", nullptr, 0), SNV_OK);
    SNVChangeMessage queued;
    ASSERT_NE(SNVGetCodaMessaggi(record->messages, &queued), nullptr);
    SNVAudioPayload audio;
    std::memcpy(&audio, queued.payload, sizeof audio);
    // SIG speaks 'a' by now, yet a request without a coding queues "l"; only the rate is taken
    // from SIG.
    EXPECT_EQ(audio.sampleRate, 8000);
    EXPECT_STREQ(audio.coding, "l");
}

TEST_F(ChangeMessagesTest, OnlyLexiconSlots0And1Exist) {
    EXPECT_EQ(SNVLexiconRequest(record, 2, "x.lex", SNV_LEXICON_LOAD), SNV_ERR_REFUSED);
    testsupport::TempDir dir;
    const std::string lexicon = dir.write("x.lex", "");
    ASSERT_EQ(SNVLexiconRequest(record, 1, lexicon.c_str(), SNV_LEXICON_LOAD), SNV_OK);
    EXPECT_STREQ(record->shared.les.lexicon[1], lexicon.c_str());
    ASSERT_EQ(SNVLexiconRequest(record, 1, "", SNV_LEXICON_RELEASE), SNV_OK);
    EXPECT_STREQ(record->shared.les.lexicon[1], "");
}

TEST(CompareVersionsTest, FromTheFirstDigitTheFirstDifferenceOrTheLongerTextWins) {
    struct Case {
        const char* a;
        const char* b;
        // 0 for equal, 1 when a wins, 2 when b wins, -1 when either is null. Characters are
        // compared, not numbers: "6.2" beats "6.10" because '2' is greater than '1'. Texts without
        // a digit count as equal.
        int answer;
    } cases[] = {
        {"6.1.2", "6.1.2", 0}, {"spanish 6.2", "6.10", 1}, {"6.1", "v6.2", 2}, {"6.1.1", "6.1", 1}, {"6.1", "6.1.1", 2},
        {"none", "", 0},       {nullptr, "6", -1},         {"6", nullptr, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVCompareVersions(c.a, c.b), c.answer) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
    }
}

}  // namespace
