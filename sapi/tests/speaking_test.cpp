// Speak for real: the test voice fixvox reads a short Spanish text with a
// bookmark to a recording site, with and without the bridge's real-time
// destination, and the application aborts and skips while it speaks.
#include "speak_fixture.h"

namespace sapi::testing {
namespace speaking_test {
namespace {

class SapiSpeakingTest : public SpeakTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SpeakTest::SetUp();
        if (GetParam()) setBridgeSetting("RealTimeMode", "yes");
        engine = engineObject();
    }

    // "Hola mundo." at 0, the bookmark "7" at 12, "Adiós amigos." at 20.
    Fragments text() const {
        Fragments f;
        SPVSTATE bookmark;
        bookmark.eAction = SPVA_Bookmark;
        f.add(u"Hola mundo. ", 0).add(u"7", 12, bookmark).add(u"Adi\u00f3s amigos.", 20);
        return f;
    }
    // "Uno. Dos. Tres. Cuatro." as one fragment.
    Fragments sentences() const { return Fragments().add(u"Uno. Dos. Tres. Cuatro.", 0); }

    Ptr<CTTSEngine> engine;
};

struct Marker {
    SPEVENTENUM id;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Marker&) const = default;
};

TEST_P(SapiSpeakingTest, TheTextIsSpokenWithItsEvents) {
    ASSERT_EQ(speak(*engine, text(), site.get()), S_OK);
    EXPECT_GT(site->bytes().size(), 16000u);
    EXPECT_EQ(site->bytes().size(), callLog().blockBytes) << "every block written whole";
    std::vector<Marker> markers;
    uint64_t offset = 0;
    int phonemes = 0, named = 0;
    for (const SPEVENT& e : site->events()) {
        EXPECT_GE(e.ullAudioStreamOffset, offset) << e.eEventId;
        EXPECT_LT(e.ullAudioStreamOffset, site->bytes().size()) << e.eEventId;
        offset = e.ullAudioStreamOffset;
        if (e.eEventId == SPEI_PHONEME) {
            const uint16_t phone = e.lParam & 0xFFFF;
            EXPECT_TRUE(phone >= 1 && phone <= 35) << phone;
            EXPECT_TRUE((e.wParam & 0xFFFF) >= 1 && (e.wParam & 0xFFFF) <= 35) << e.wParam;
            ++phonemes;
            if (phone != 7) ++named;
        } else if (e.eEventId == SPEI_VISEME) {
            EXPECT_LE(e.lParam & 0xFFFF, 21);
        } else {
            markers.push_back({e.eEventId, e.wParam, e.lParam});
            if (e.eEventId == SPEI_TTS_BOOKMARK) {
                EXPECT_EQ(e.text, u"7");
            }
        }
    }
    EXPECT_EQ(markers, (std::vector<Marker>{{SPEI_SENTENCE_BOUNDARY, 10, 0},
                                            {SPEI_WORD_BOUNDARY, 4, 0},
                                            {SPEI_WORD_BOUNDARY, 5, 5},
                                            {SPEI_TTS_BOOKMARK, 7, 0},
                                            {SPEI_SENTENCE_BOUNDARY, 12, 20},
                                            {SPEI_WORD_BOUNDARY, 5, 20},
                                            {SPEI_WORD_BOUNDARY, 6, 26}}));
    // A block carries the phoneme that starts in it, one at most.
    EXPECT_GE(phonemes, 3);
    EXPECT_LE(static_cast<uint64_t>(phonemes), site->bytes().size() / 8000 + 1);
    EXPECT_GT(named, phonemes / 2) << "the Spanish phones are named";
}

TEST_P(SapiSpeakingTest, AnAbortEndsTheSpeech) {
    ASSERT_EQ(speak(*engine, sentences(), site.get()), S_OK);
    const size_t whole = site->bytes().size();
    callLog() = {};
    Ptr<RecordingSite> aborted = make<RecordingSite>();
    aborted->script({2, SPVES_ABORT, 0, 100, 0});
    ASSERT_EQ(speak(*engine, sentences(), aborted.get()), S_OK);
    EXPECT_EQ(callLog().count("stop"), 1);
    EXPECT_EQ(chunks().size(), 1u);
    EXPECT_LT(aborted->bytes().size(), whole);
    // The next Speak reads from the start again.
    callLog() = {};
    Ptr<RecordingSite> again = make<RecordingSite>();
    ASSERT_EQ(speak(*engine, sentences(), again.get()), S_OK);
    EXPECT_EQ(again->bytes(), site->bytes());
}

TEST_P(SapiSpeakingTest, AnAudioStopEndsSpeakWithoutFailure) {
    site->failWrites(SPERR_AUDIO_STOPPED, 3);
    ASSERT_EQ(speak(*engine, sentences(), site.get()), S_OK);
    EXPECT_EQ(chunks().size(), 1u) << "no chunk is read after the stop";
    EXPECT_EQ(site->writes(), 3u);
    EXPECT_EQ(callLog().count("stop"), 1);
}

// Skips from the sentence playing: forward, back to the first at most, and
// to the end at most; the site learns the sentences really skipped.
TEST_P(SapiSpeakingTest, SkipsMoveBySentences) {
    ASSERT_EQ(speak(*engine, Fragments().add(u"Uno.", 0), site.get()), S_OK);
    const uint32_t firstWrites = site->writes();
    const struct {
        const char* what;
        uint32_t afterWrites;
        int32_t count;
        int32_t skipped;
        std::vector<std::string> starts;  // the first word of each chunk read
    } cases[] = {
        {"forward by two from the first", 1, 2, 2, {"Uno.", "Tres.", "Cuatro."}},
        {"back by five from the second", firstWrites + 1, -5, -1, {"Uno.", "Dos.", "Uno.", "Dos.", "Tres.", "Cuatro."}},
        {"forward beyond the end", 1, 9, 4, {"Uno."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        callLog() = {};
        Ptr<RecordingSite> skipping = make<RecordingSite>();
        skipping->script({c.afterWrites, SPVES_SKIP, 0, 100, c.count});
        ASSERT_EQ(speak(*engine, sentences(), skipping.get()), S_OK);
        EXPECT_EQ(skipping->completedSkips(), std::vector<int32_t>{c.skipped});
        std::vector<std::string> starts;
        for (const std::string& chunk : chunks()) starts.push_back(chunk.substr(chunk.rfind(' ') + 1));
        EXPECT_EQ(starts, c.starts);
    }
}

INSTANTIATE_TEST_SUITE_P(Destinations, SapiSpeakingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "RealTime" : "NoDestination";
                         });

}  // namespace
}  // namespace speaking_test
}  // namespace sapi::testing
