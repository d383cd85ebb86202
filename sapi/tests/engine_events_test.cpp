// The engine's events into the bridge, from hand-made audio blocks: the
// markers of the tag strings, phoneme durations, offsets and writes.
#include "speak_fixture.h"

namespace sapi::testing {
namespace {

// The parts of an audio block that vary between tests; feed() fills in the rest. At 16000 Hz, 16
// bits and mono, 320 bytes are 10 ms.
struct Block {
    uint32_t bytes;
    uint16_t duration;
    const char* tags;
    bool phonemeStart;
    uint32_t ipa;
};

// A block of 10 ms with these tags and no phoneme start.
Block tagged(const char* tags, uint32_t bytes = 320) { return {bytes, 10, tags, false, kIpaCodeNone}; }
Block plain(uint32_t bytes, uint16_t duration) { return {bytes, duration, "", false, kIpaCodeNone}; }

// Hands blocks straight to an engine object's event function, with no Speak call, and reads the
// outcome from the recording site and the call log.
class SapiEventsTest : public SpeakTest {
protected:
    void SetUp() override {
        SpeakTest::SetUp();
        engine = engineObject();
        ASSERT_TRUE(engine->ScegliVoce(waveFormat(WAVE_FORMAT_PCM, 16000, 16)));
        engine->setOutputSite(site.get());
    }
    void TearDown() override {
        // The engine was given the site as a plain pointer, so it is taken back before the base
        // class tears down.
        engine->setOutputSite(nullptr);
        SpeakTest::TearDown();
    }
    // The block and its samples live only for this call, so the engine must have finished with
    // them when OnEngineEvent returns. Tags longer than the block's array are cut, and still end
    // in a zero.
    void feed(const Block& b) {
        ttsAudioBlock block{};
        std::vector<uint8_t> samples(b.bytes, 0x11);
        block.samples = samples.data();
        block.capacity = 8000;
        block.bytes = b.bytes;
        block.duration = b.duration;
        block.phonemeStart = b.phonemeStart;
        block.ipa = b.ipa;
        std::snprintf(block.tags, sizeof block.tags, "%s", b.tags);
        engine->OnEngineEvent(TTSEVT_DATA, reinterpret_cast<uintptr_t>(&block));
    }
    std::vector<SPEVENT> eventsOf(SPEVENTENUM id) const {
        std::vector<SPEVENT> found;
        for (const SPEVENT& e : site->events())
            if (e.eEventId == id) found.push_back(e);
        return found;
    }

    Ptr<CTTSEngine> engine;
};

// What the marker test compares of an event. The stream offset is left out, so a marker's meaning
// is checked apart from its place in the audio.
struct Seen {
    SPEVENTENUM id;
    uintptr_t wParam;
    intptr_t lParam;
    std::u16string name;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const std::vector<SPEVENT>& events) {
    std::vector<Seen> s;
    for (const SPEVENT& e : events) s.push_back({e.eEventId, e.wParam, e.lParam, e.text});
    return s;
}

// A word marker's first number becomes lParam and its second wParam; a marker lacking the second
// raises nothing. A bookmark with a numeric name carries that number in wParam, any other name 0.
// Speeds are moved up by 10 and held within 0 to 20: 5 gives 15, 15 gives 20 and -15 gives 0. The
// literal with \xF1 is split because the hex escape would otherwise take in the "a" that follows.
TEST_F(SapiEventsTest, MarkersBecomeEvents) {
    const struct {
        const char* tags;
        std::vector<Seen> events;
        std::vector<int32_t> speeds, volumes;
    } cases[] = {
        {R"(\#wd6,5 )", {{SPEI_WORD_BOUNDARY, 5, 6, u""}}, {}, {}},
        {R"(\#wd6 )", {}, {}, {}},
        {R"(\#wd6, )", {}, {}, {}},
        {R"(\#sn0,00011 )", {{SPEI_SENTENCE_BOUNDARY, 11, 0, u""}}, {}, {}},
        {R"(\#sn4, )", {}, {}, {}},
        {R"(\k12 )", {{SPEI_TTS_BOOKMARK, 12, 0, u"12"}}, {}, {}},
        {R"(\kfin_de )", {{SPEI_TTS_BOOKMARK, 0, 0, u"fin_de"}}, {}, {}},
        {"\\kse\xF1"
         "al ",
         {{SPEI_TTS_BOOKMARK, 0, 0, u"se\u00f1al"}},
         {},
         {}},
        {R"(\t10 \#wd0,4 \#sn0,00004 \kx \sp0 )",
         {{SPEI_WORD_BOUNDARY, 4, 0, u""}, {SPEI_SENTENCE_BOUNDARY, 4, 0, u""}, {SPEI_TTS_BOOKMARK, 0, 0, u"x"}},
         {},
         {}},
        // A document's markers and marks come written with a brace.
        {R"(\{#sn35,00009 \{km1\{#wd35,4 )",
         {{SPEI_SENTENCE_BOUNDARY, 9, 35, u""}, {SPEI_TTS_BOOKMARK, 0, 0, u"m1"}, {SPEI_WORD_BOUNDARY, 4, 35, u""}},
         {},
         {}},
        {R"(\#V50 )", {}, {}, {50}},
        {R"(\#v5 )", {}, {15}, {}},
        {R"(\#v15 )", {}, {20}, {}},
        {R"(\#v-15 )", {}, {0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags);
        // A new log and a new site for each row, since whole lists are compared.
        callLog() = {};
        site = make<RecordingSite>();
        engine->setOutputSite(site.get());
        feed(tagged(c.tags));
        EXPECT_EQ(seen(site->events()), c.events);
        EXPECT_EQ(callLog().speeds, c.speeds);
        EXPECT_EQ(callLog().volumes, c.volumes);
    }
}

// Each event is stamped with the bytes written before its block; the
// phoneme that ends lasted from the last start to the block of the next.
TEST_F(SapiEventsTest, PhonemesLastUntilTheNextStart) {
    const IpaCode a = static_cast<IpaCode>(ttsPhoneticUtils(TTS_PHONETIC_IPA_CODE, u"a\0\0\0\0\0\0"));
    // No phoneme starts in the first two blocks, so their time is still pending at the third: 100
    // + 50 + 30 = 180 ms. That event's offset is 3200 + 1600 = 4800.
    feed(plain(3200, 100));
    feed({1600, 50, R"(\#wd0,4 )", false, kIpaCodeNone});
    feed({960, 30, R"(\#wd5,3 )", true, a});
    feed(plain(320, 40));
    // Drops the pending 40 ms. The next start then reports only 10 + 20 = 30 ms.
    engine->OnEngineEvent(TTSEVT_ENDOFSPEECH, 0);
    feed(plain(320, 10));
    feed({320, 20, "", true, a});
    const std::vector<SPEVENT> words = eventsOf(SPEI_WORD_BOUNDARY);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].ullAudioStreamOffset, 3200u);
    EXPECT_EQ(words[1].ullAudioStreamOffset, 4800u);
    const std::vector<SPEVENT> phonemes = eventsOf(SPEI_PHONEME), visemes = eventsOf(SPEI_VISEME);
    ASSERT_EQ(phonemes.size(), 2u);
    ASSERT_EQ(visemes.size(), 2u);
    EXPECT_EQ(phonemes[0].ullAudioStreamOffset, 4800u);
    // The upper half of wParam is the duration in milliseconds, the lower half the phoneme or
    // viseme that comes next.
    EXPECT_EQ(phonemes[0].wParam >> 16, 180u);
    EXPECT_EQ(phonemes[1].wParam >> 16, 30u) << "the end of speech dropped what came before";
    // Spanish "a" is phone 10 with viseme 2; with no phrase listed the next
    // phoneme is the list's end: silence.
    EXPECT_EQ(phonemes[0].lParam, 10 | 0x10000);
    EXPECT_EQ(phonemes[0].wParam & 0xFFFF, 7u);
    EXPECT_EQ(visemes[0].lParam, 2 | 0x10000);
    EXPECT_EQ(visemes[0].wParam, (180u << 16) | 0u);
    // The end of speech drops time, not audio: the bytes of all six blocks reach the site.
    EXPECT_EQ(site->bytes().size(), 3200u + 1600 + 960 + 320 + 320 + 320);
}

TEST_F(SapiEventsTest, PhoneCodeModeTakesThePhonesFromTheCode) {
    setBridgeSetting("SonaviraPhonCode", "true");
    // The object from SetUp was made before the setting was saved, so the test makes another and
    // gives it a voice and the site again.
    engine = engineObject();
    ASSERT_TRUE(engine->ScegliVoce(waveFormat(WAVE_FORMAT_PCM, 16000, 16)));
    engine->setOutputSite(site.get());
    // The code's upper half, 0x12, is reported as the phone and its lower half, 0x34, as the next
    // one.
    feed({320, 40, "", true, 0x00120034});
    const std::vector<SPEVENT> phonemes = eventsOf(SPEI_PHONEME);
    ASSERT_EQ(phonemes.size(), 1u);
    EXPECT_EQ(phonemes[0].lParam, 0x12 | 0x10000);
    EXPECT_EQ(phonemes[0].wParam, (40u << 16) | 0x34);
}

// A refused write is logged by its result; the audio stopped by the
// application stops the instance once, and nothing more is written. Nothing
// refused counts as written.
TEST_F(SapiEventsTest, EachRefusedWriteIsLogged) {
    const struct {
        HRESULT result;
        const char* message;
        long stops;
    } cases[] = {
        {E_POINTER, "SonaviraTTS SAPI5 - Write E_POINTER\n", 0},
        {SPERR_UNINITIALIZED, "SonaviraTTS SAPI5 - Write SPERR_UNINITIALIZED\n", 0},
        {E_INVALIDARG, "SonaviraTTS SAPI5 - Write E_INVALIDARG\n", 0},
        {E_FAIL, "SonaviraTTS SAPI5 - Unknown error\n", 0},
        {SPERR_AUDIO_STOPPED, "SonaviraTTS SAPI5 - Unknown error\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        callLog() = {};
        engine->setOutputSite(nullptr);
        // With a new object and a new site, the counts and the offset come from this row's three
        // blocks alone.
        engine = engineObject();
        ASSERT_TRUE(engine->ScegliVoce(waveFormat(WAVE_FORMAT_PCM, 16000, 16)));
        site = make<RecordingSite>();
        engine->setOutputSite(site.get());
        // Writes fail from the second one on, so the first 640 bytes are accepted.
        site->failWrites(c.result, 2);
        // Drops what was logged while the object was set up, because the whole list is compared
        // below.
        debugOutput.clear();
        feed(plain(640, 20));
        feed(plain(640, 20));
        feed(tagged(R"(\#wd0,1 )", 640));
        // Ordinarily the second and third writes are both tried and refused, giving two messages
        // and three writes. After SPERR_AUDIO_STOPPED the third is not tried, giving one message
        // and two writes.
        EXPECT_EQ(debugOutput, std::vector<std::string>(c.stops ? 1 : 2, c.message));
        EXPECT_EQ(callLog().count("stop"), c.stops);
        EXPECT_EQ(site->writes(), c.stops ? 2u : 3u);
        ASSERT_EQ(site->events().size(), 1u);
        // The word event of the third block is raised even after a stop. Its offset is 640 and not
        // 1280, since the refused second block does not count.
        EXPECT_EQ(site->events()[0].ullAudioStreamOffset, 640u);
    }
}

}  // namespace
}  // namespace sapi::testing
