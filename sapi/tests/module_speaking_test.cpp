// The shipped sonsapi5.so speaking as the speech API loads it, over the test
// voice fixvox, with and without its real-time destination: a document with
// its word, sentence and bookmark events; the application's plain text read
// as text, whatever backslashes and NULs it holds. The audio is measured
// against the same words read another way.
#include <cmath>
#include "speak_fixture.h"

namespace sapi::testing {
namespace {

class SapiModuleSpeakingTest : public BridgeTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        ASSERT_NE(shippedModule().getClassObject, nullptr);
        if (GetParam()) setBridgeSetting("RealTimeMode", "yes");
        engine = engineFor("fixvox", shippedModule());
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        engine.reset();
        EXPECT_EQ(shippedModule().canUnloadNow(), S_OK);
        BridgeTest::TearDown();
    }

    // The site that took one Speak of the fragments at 16 kHz linear.
    Ptr<RecordingSite> speak(const Fragments& fragments) {
        Ptr<RecordingSite> site = make<RecordingSite>();
        const WAVEFORMATEX format = waveFormat(WAVE_FORMAT_PCM, 16000, 16);
        EXPECT_EQ(engine->Speak(0, SPDFID_WaveFormatEx, &format, fragments.first(), site.get()), S_OK);
        return site;
    }
    Ptr<RecordingSite> speak(const std::u16string& text) { return speak(Fragments().add(text, 0)); }

    Ptr<ISpTTSEngine> engine;
};

struct Marker {
    SPEVENTENUM id;
    uintptr_t wParam;
    intptr_t lParam;
    std::u16string name;
    bool operator==(const Marker&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Marker& m) {
    return out << "{" << m.id << ", " << m.wParam << ", " << m.lParam << ", " << narrow(m.name) << "}";
}

// The events of the words, sentences and bookmarks, in order.
std::vector<Marker> markers(const RecordingSite& site) {
    std::vector<Marker> found;
    for (const SPEVENT& e : site.events()) {
        if (e.eEventId != SPEI_PHONEME && e.eEventId != SPEI_VISEME)
            found.push_back({e.eEventId, e.wParam, e.lParam, e.text});
    }
    return found;
}

// A word's event: its length leaves out a final ",", ".", ":" or ";".
Marker word(std::u16string_view text, std::u16string_view w) {
    const size_t length =
        std::u16string_view(u",.:;").find(w.back()) == std::u16string_view::npos ? w.size() : w.size() - 1;
    return {SPEI_WORD_BOUNDARY, length, static_cast<intptr_t>(text.find(w)), u""};
}

// The level of 16-bit samples from the fraction from of the audio on.
double level(const std::vector<uint8_t>& bytes, double from) {
    const size_t count = bytes.size() / 2;
    double sum = 0;
    size_t n = 0;
    for (size_t i = static_cast<size_t>(from * static_cast<double>(count)); i < count; ++i, ++n) {
        const auto sample = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        sum += static_cast<double>(sample) * sample;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

void expectLengthNear(size_t bytes, size_t reference) {
    EXPECT_NEAR(static_cast<double>(bytes), static_cast<double>(reference), 0.05 * static_cast<double>(reference));
}

// A document is read as the same text in plain form would be, its markers
// turned into events at the places of its words, its mark a bookmark.
TEST_P(SapiModuleSpeakingTest, ADocumentIsReadWithItsEvents) {
    const std::u16string document =
        u"<speak version='1.0' xml:lang='es'>Hola mundo. <mark name='m1'/>Adi\u00f3s amigos.</speak>";
    Ptr<RecordingSite> site = speak(document);
    const size_t plain = speak(u"Hola mundo. Adi\u00f3s amigos.")->bytes().size();
    ASSERT_GT(plain, 16000u);
    expectLengthNear(site->bytes().size(), plain);
    const std::vector<Marker> seen = markers(*site);
    ASSERT_EQ(seen.size(), 7u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0].id, SPEI_SENTENCE_BOUNDARY);
    EXPECT_EQ(seen[0].lParam, document.find(u"Hola"));
    EXPECT_EQ(seen[1], word(document, u"Hola"));
    EXPECT_EQ(seen[2], word(document, u"mundo."));
    EXPECT_EQ(seen[3], (Marker{SPEI_TTS_BOOKMARK, 0, 0, u"m1"}));
    EXPECT_EQ(seen[4].id, SPEI_SENTENCE_BOUNDARY);
    EXPECT_EQ(seen[4].lParam, document.find(u"Adi"));
    EXPECT_EQ(seen[5], word(document, u"Adi\u00f3s"));
    EXPECT_EQ(seen[6], word(document, u"amigos."));
    uint64_t offset = 0;
    for (const SPEVENT& e : site->events()) {
        EXPECT_GE(e.ullAudioStreamOffset, offset) << e.eEventId;
        offset = e.ullAudioStreamOffset;
    }
}

// The application's text is text: every word is spoken as if its
// backslashes were blanks, at its level, and only the bridge's own word
// events arrive, one for each word of the text. A NUL reads as a blank.
TEST_P(SapiModuleSpeakingTest, PlainTextIsReadAsText) {
    const struct {
        std::u16string text;
        std::u16string same;  // read the same
    } cases[] = {
        {u"Abra C:\\Users\\Pablo\\notas.txt ahora.", u"Abra C: Users Pablo notas.txt ahora."},
        {u"Archivo C:\\temp\\#V0 uno dos tres.", u"Archivo C: temp #V0 uno dos tres."},
        {u"Uno \\#wd999,77 dos.", u"Uno  #wd999,77 dos."},
        {std::u16string(u"Uno \0 dos.", 10), u"Uno   dos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.same));
        Ptr<RecordingSite> site = speak(c.text);
        const std::vector<uint8_t> reference = speak(c.same)->bytes();
        expectLengthNear(site->bytes().size(), reference.size());
        EXPECT_GT(level(site->bytes(), 0.5), 0.8 * level(reference, 0.5)) << "the end of the text is heard";
        std::vector<Marker> expected;
        for (size_t at = 0, end = 0; at < c.text.size(); at = end) {
            at = c.text.find_first_not_of(std::u16string_view(u" \0", 2), at);
            if (at == std::u16string::npos) break;
            end = std::min(c.text.find_first_of(std::u16string_view(u" \0", 2), at), c.text.size());
            const std::u16string_view w = std::u16string_view(c.text).substr(at, end - at);
            Marker m = word(c.text, w);
            m.lParam = static_cast<intptr_t>(at);
            expected.push_back(m);
        }
        std::vector<Marker> words;
        for (const Marker& m : markers(*site))
            if (m.id != SPEI_SENTENCE_BOUNDARY) words.push_back(m);
        EXPECT_EQ(words, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Destinations, SapiModuleSpeakingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "RealTime" : "NoDestination";
                         });

}  // namespace
}  // namespace sapi::testing
