// The bridge's marker texts, the tokens of a tag string, the phoneme list
// and the sentence table, on their own.
#include "bridge_markers.h"
#include <cstring>
#include <gtest/gtest.h>
#include "plat/sapi.h"
#include "tts_engine.h"

namespace sapi {
namespace {

TEST(BridgeMarkersTest, MarkersAreWrittenAsTheEngineReadsThem) {
    EXPECT_EQ(volumeMarker(80), "\\#V80 ");
    EXPECT_EQ(rateMarker(-3), "\\#v-3 ");
    EXPECT_EQ(sentenceMarker(12), "\\#sn12,      ");
    EXPECT_EQ(wordMarker(6, 5, false), "\\#wd6,5 ");
    EXPECT_EQ(wordMarker(6, 5, true), "\\#wd6,5\\s ");
    EXPECT_EQ(SanitizeBookmarkName(u"a b\\c"), u"a_b_c");
}

// The count fills exactly the six blanks, and a count beyond five digits
// is written as the largest that fits.
TEST(BridgeMarkersTest, TheSentenceCountFillsItsSixBlanks) {
    const struct {
        uint32_t count;
        const char* written;
    } cases[] = {{11, "\\#sn3,00011 x"}, {99999, "\\#sn3,99999 x"}, {123456, "\\#sn3,99999 x"}};
    for (const auto& c : cases) {
        std::u16string chunk;
        appendText(chunk, sentenceMarker(3) + "x");
        fillSentenceCount(chunk, chunk.size() - 1 - kSentenceCountWidth, c.count);
        EXPECT_EQ(plat::sapi::narrow(chunk), c.written) << c.count;
    }
}

TEST(BridgeMarkersTest, TokensRunBetweenDelimiters) {
    char text[] = "\\#wd1,2 \\\\kx \\";
    size_t position = 0;
    std::vector<std::string> tokens;
    while (char* token = NextMarkerToken(text, "\\", &position)) tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"#wd1,2 ", "kx "}));
    char empty[] = "";
    position = 0;
    EXPECT_EQ(NextMarkerToken(empty, "\\", &position), nullptr);
}

// The list keeps at most 2047 codes and its 0; the index stops at the 0,
// also before any list came, and there no phoneme comes next.
TEST(BridgeMarkersTest, ThePhonemeIndexStopsAtTheListsEnd) {
    PhonemeList list;
    list.advance();
    EXPECT_EQ(list.index(), 0u);
    EXPECT_EQ(list.next(), kIpaCodeNone);
    IpaCode n = 0;
    list.collect([&n](IpaCode* code) {
        *code = ++n;
        return n <= 3000;
    });
    EXPECT_EQ(list.size(), PhonemeList::kMaxCodes);
    EXPECT_EQ(list.next(), 1u);
    for (int i = 0; i < 3000; ++i) list.advance();
    EXPECT_EQ(list.index(), PhonemeList::kMaxCodes);
    EXPECT_EQ(list.next(), kIpaCodeNone);
    n = 0;
    list.collect([&n](IpaCode* code) {
        *code = 40 + n;
        return ++n <= 2;
    });
    EXPECT_EQ(list.size(), 2u);
    list.advance();
    EXPECT_EQ(list.next(), 41u);
}

// A row after each sentence end followed by a blank, at most 1023, and the
// end of the text as the last row whatever the count.
TEST(BridgeMarkersTest, TheSentenceTableKeepsItsFinalRow) {
    plat::sapi::SPVTEXTFRAG first, second;
    first.text = u"Uno. Dos.\tTres.";
    second.text = u"Cuatro!";
    first.pNext = &second;
    EXPECT_EQ(buildSentenceTable({&first, &second}), (SentenceTable{{0, 0}, {0, 4}, {0, 9}, {2, 0}}));
    plat::sapi::SPVTEXTFRAG many;
    for (int i = 0; i < 1100; ++i) many.text += u"a. ";
    const SentenceTable table = buildSentenceTable({&many});
    ASSERT_EQ(table.size(), kMaxSentenceRows + 1);
    EXPECT_EQ(table.back(), (TextPlace{1, 0}));
    EXPECT_EQ(table[kMaxSentenceRows - 1], (TextPlace{0, 3 * (kMaxSentenceRows - 1) - 1}));
}

}  // namespace
}  // namespace sapi
