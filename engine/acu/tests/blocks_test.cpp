// ACU's blocks: SIG's samples cut into 250 ms blocks, the phoneme each block
// starts, the tags it carries, and the events around them.
#include <cstdio>
#include "acu_fixture.h"
#include "testsupport/tempdir.h"
#include "testsupport/wave.h"

namespace {

using acu_test::AcuChannelTest;
using acu_test::Event;
using acu_test::periodicSamples;
using acu_test::SigOutput;

struct Format {
    uint32_t rate;
    char coding;
    uint32_t blockBytes;
};

class AcuBlockFormatTest : public AcuChannelTest, public testing::WithParamInterface<Format> {};

// Two and a half blocks of samples in three uneven pieces: full blocks of the
// format's size and 250 ms, the rest in a shorter last block, the bytes as
// they came, one start of audio and one end of speech.
TEST_P(AcuBlockFormatTest, BlocksHold250MsAndTheRestGoesOutLast) {
    const Format f = GetParam();
    ASSERT_EQ(setAudio(f.rate, f.coding), SNV_OK);
    const uint32_t width = AcuBytesPerSample(f.coding);
    const uint32_t items = f.blockBytes * 5 / 2 / width;
    const std::vector<uint8_t> all = periodicSamples(items, 80, f.coding);
    const uint32_t cuts[] = {0, items / 3, items / 3 + 7, items};
    for (int n = 0; n < 3; ++n) {
        std::vector<uint8_t> piece(all.begin() + cuts[n] * width, all.begin() + cuts[n + 1] * width);
        SigOutput out(piece, cuts[n + 1] - cuts[n]);
        ASSERT_EQ(feed(out.block), SNV_OK);
    }
    EXPECT_EQ(count(TTSEVT_DATA), 2u) << "full blocks go out as they fill";
    ASSERT_EQ(flush(), SNV_OK);

    const std::vector<Event> blocks = only(TTSEVT_DATA);
    ASSERT_EQ(blocks.size(), 3u);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(blocks[n].bytes.size(), f.blockBytes);
        EXPECT_EQ(blocks[n].duration, 250);
        EXPECT_EQ(blocks[n].capacity, f.blockBytes);
    }
    EXPECT_EQ(blocks[2].bytes.size(), f.blockBytes / 2);
    EXPECT_EQ(blocks[2].duration, 125);
    EXPECT_EQ(dataBytes(), all);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().code, static_cast<uint32_t>(TTSEVT_AUDIOSTART));
    EXPECT_EQ(events.back().code, static_cast<uint32_t>(TTSEVT_ENDOFSPEECH));
    EXPECT_EQ(count(TTSEVT_AUDIOSTART), 1u);
    EXPECT_EQ(count(TTSEVT_ENDOFSPEECH), 1u);
    EXPECT_FALSE(reported("unflushed"));
}

INSTANTIATE_TEST_SUITE_P(Formats, AcuBlockFormatTest,
                         testing::Values(Format{16000, 'l', 8000}, Format{8000, 'l', 4000}, Format{8000, 'a', 2000},
                                         Format{8000, 'u', 2000}, Format{16000, 'a', 4000}));

TEST_F(AcuChannelTest, AnEmptyCodingIsLinearAndTheChannelStartsAt16000) {
    EXPECT_EQ(ch().sampleRate, 16000u);
    EXPECT_EQ(ch().coding, 'l');
    EXPECT_EQ(ch().blockSize, 8000u);
    ASSERT_EQ(setAudio(8000, 0), SNV_OK);
    EXPECT_EQ(ch().coding, 'l');
    EXPECT_EQ(ch().blockSize, 4000u);
    ASSERT_EQ(setAudio(0, 'u'), SNV_OK) << "no voice yet: the rate stays";
    EXPECT_EQ(ch().sampleRate, 8000u);
    EXPECT_EQ(ch().blockSize, 2000u);
    EXPECT_EQ(setAudio(500, 'l'), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(reported("Invalid sample rate 500"));
    EXPECT_EQ(AcuBlockDuration(8000, 16000, 'l'), 250);
    EXPECT_EQ(AcuBlockDuration(2000, 8000, 'a'), 250);
}

// Markers at item positions: a block takes the code of the phoneme starting
// in it and the tags of its markers; a block where none starts has none.
TEST_F(AcuChannelTest, ABlockCarriesThePhonemeAndTagsThatStartInIt) {
    // Blocks of 4000 samples: one and a half, the rest of the second, half a third.
    SigOutput out(periodicSamples(6000, 100, 'l'), 6000);
    out.marker(0, 101, "\\kuno").marker(3000, 102).marker(5000, 103, "\\kdos\\audio(vol=3)");
    ASSERT_EQ(feed(out.block), SNV_OK);
    SigOutput rest(periodicSamples(2000, 100, 'l'), 2000);
    ASSERT_EQ(feed(rest.block), SNV_OK);
    SigOutput last(periodicSamples(2000, 100, 'l'), 2000);
    ASSERT_EQ(feed(last.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);

    const std::vector<Event> blocks = only(TTSEVT_DATA);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].ipa, 102u) << "the last phoneme starting in the block";
    EXPECT_EQ(blocks[0].phonemeStart, 1);
    EXPECT_EQ(blocks[0].text, "\\kuno");
    EXPECT_EQ(blocks[1].ipa, 103u);
    EXPECT_EQ(blocks[1].text, "\\kdos\\audio(vol=3)");
    EXPECT_EQ(blocks[2].ipa, IPA_CODE_NONE);
    EXPECT_EQ(blocks[2].phonemeStart, 0);
    EXPECT_EQ(blocks[2].text, "");

    // A block's tag events come just before its data event.
    std::vector<uint32_t> order;
    for (const Event& e : events) order.push_back(e.code);
    const std::vector<uint32_t> expected = {TTSEVT_AUDIOSTART, TTSEVT_BOOKMARK,   TTSEVT_TAG, TTSEVT_DATA,
                                            TTSEVT_BOOKMARK,   TTSEVT_AUDIO,      TTSEVT_TAG, TTSEVT_DATA,
                                            TTSEVT_DATA,       TTSEVT_ENDOFSPEECH};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(only(TTSEVT_BOOKMARK)[1].text, "dos");
    EXPECT_EQ(only(TTSEVT_AUDIO)[0].text, "(vol=3)");
    EXPECT_TRUE(reported("Syntax error in \"vol=3\"")) << "the mixer has no command vol";
}

TEST_F(AcuChannelTest, TagsPastTheLastSampleGoOutAtTheEnd) {
    SigOutput out(periodicSamples(100, 100, 'l'), 100);
    out.marker(0, 7).marker(100, 8, "\\kfin");
    ASSERT_EQ(feed(out.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    ASSERT_EQ(count(TTSEVT_BOOKMARK), 1u);
    EXPECT_EQ(only(TTSEVT_BOOKMARK)[0].text, "fin");
    EXPECT_FALSE(reported("Not enough input samples"));
}

TEST_F(AcuChannelTest, TagTextsPast511CharactersKeepWhatFits) {
    const std::string first = "\\k" + std::string(300, 'a');
    const std::string second = "\\k" + std::string(300, 'b');
    const std::string fits = "\\k" + std::string(200, 'c');
    SigOutput out(periodicSamples(400, 100, 'l'), 400);
    out.marker(0, 1, first).marker(100, 2, second).marker(200, 3, fits);
    ASSERT_EQ(feed(out.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    EXPECT_TRUE(reported("Too long control tag"));
    ASSERT_EQ(count(TTSEVT_DATA), 1u);
    EXPECT_EQ(only(TTSEVT_DATA)[0].text, first + fits);
}

// SIG's output is checked, not trusted: markers out of order or past the
// samples are reported, and every sample still goes out.
TEST_F(AcuChannelTest, MisleadingMarkersAreReportedAndNoSampleIsLost) {
    SigOutput out(periodicSamples(1000, 100, 'l'), 1000);
    out.marker(500, 1).marker(100, 2).marker(1200, 3);
    ASSERT_EQ(feed(out.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    EXPECT_TRUE(reported("Misleading phonetic information (800 bytes) in \"CopiaFonema\""));
    EXPECT_TRUE(reported("Not enough input samples in \"CopiaFonema\""));
    EXPECT_EQ(dataBytes(), out.bytes);
}

TEST_F(AcuChannelTest, ALengthPastTheCapacityIsCutToTheCapacity) {
    SigOutput out(periodicSamples(100, 100, 'l'), 5000);
    ASSERT_EQ(feed(out.block), SNV_OK);
    SigOutput none(periodicSamples(100, 100, 'l'), 100);
    none.block.samples = nullptr;
    none.marker(10, 5, "\\kcinco");
    ASSERT_EQ(feed(none.block), SNV_OK);
    EXPECT_TRUE(reported("Not enough input samples"));
    ASSERT_EQ(flush(), SNV_OK);
    EXPECT_EQ(dataBytes(), out.bytes);
    EXPECT_EQ(count(TTSEVT_BOOKMARK), 1u);
}

TEST_F(AcuChannelTest, ATextWithoutSamplesEndsWithTheEndOfSpeechOnly) {
    SigOutput empty({}, 0);
    ASSERT_EQ(feed(empty.block), SNV_OK);
    EXPECT_TRUE(events.empty()) << "an empty output of SIG ends nothing: the end of the text does";
    ASSERT_EQ(flush(), SNV_OK);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, static_cast<uint32_t>(TTSEVT_ENDOFSPEECH));
    EXPECT_TRUE(reported("* AUDIO: End of speech"));
}

// A stop drops the block and raises nothing (the runtime raises the end of
// speech of a stop that raised none); the next text starts its audio anew.
TEST_F(AcuChannelTest, AStopDropsTheBlockAndTheNextTextStartsAgain) {
    SigOutput out(periodicSamples(5000, 100, 'l'), 5000);
    out.marker(4500, 9, "\\klost");
    ASSERT_EQ(feed(out.block), SNV_OK);
    ASSERT_EQ(count(TTSEVT_DATA), 1u);
    ASSERT_EQ(acu::kOps.resetChannel(channel), SNV_OK);
    EXPECT_EQ(count(TTSEVT_ENDOFSPEECH), 0u);
    EXPECT_TRUE(acu::kOps.needsInput(channel));

    events.clear();
    SigOutput next(periodicSamples(200, 100, 'l'), 200);
    ASSERT_EQ(feed(next.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    ASSERT_EQ(count(TTSEVT_AUDIOSTART), 1u);
    EXPECT_EQ(dataBytes(), next.bytes);
    EXPECT_EQ(count(TTSEVT_BOOKMARK), 0u);
    EXPECT_EQ(count(TTSEVT_ENDOFSPEECH), 1u);
}

TEST_F(AcuChannelTest, ALightChannelHasNoBlockBuffer) {
    close();
    open(true);
    SigOutput out(periodicSamples(100, 100, 'l'), 100);
    EXPECT_EQ(feed(out.block), SNV_ERR_AUDIO_NOT_INITIALIZED);
    EXPECT_TRUE(reported("Audio destination not initialized"));
    EXPECT_EQ(count(TTSEVT_DATA), 0u);
}

// SpeedFast= in a marker's tags scales the blocks that follow; a value out
// of range is refused and the block goes out as it is.
TEST_F(AcuChannelTest, TheSpeedTagScalesTheBlocksAndAValueOutOfRangeKeepsThem) {
    struct Case {
        const char* tag;
        size_t bytes;
        bool refused;
    };
    // 8000 bytes are 4000 samples, 40 periods of 100 samples (pitch 160 Hz).
    for (const Case& c : {Case{"\\SpeedFast=150", 12000, false}, Case{"\\SpeedFast=160", 8000, true},
                          Case{"\\SpeedFast=100", 8000, false}}) {
        SCOPED_TRACE(c.tag);
        events.clear();
        messages.clear();
        SigOutput out(periodicSamples(4000, 100, 'l'), 4000);
        out.marker(0, 1, c.tag, 160);
        ASSERT_EQ(feed(out.block), SNV_OK);
        ASSERT_EQ(count(TTSEVT_DATA), 1u);
        const Event block = only(TTSEVT_DATA)[0];
        EXPECT_NEAR(static_cast<double>(block.bytes.size()), static_cast<double>(c.bytes), 50.0);
        EXPECT_NEAR(block.duration, block.bytes.size() / 32.0, 1.0);
        EXPECT_EQ(reported("SpeedFast=160 out of range (50,150)."), c.refused);
        if (c.refused) {
            EXPECT_EQ(block.bytes, out.bytes);
        }
        ASSERT_EQ(flush(), SNV_OK);
    }
}

// An item found (any case) plays alone at once from its offset in the ".eps"
// file, the voice waiting for it; an item not in the list is reported.
TEST_F(AcuChannelTest, APrerecordedItemPlaysAloneBeforeTheVoiceGoesOn) {
    testsupport::TempDir dir;
    const testsupport::Samples item(800, 1000);
    dir.write("items.eps", std::string(44, 'x') + testsupport::waveBytes(16000, 1, item));
    AcuItemList list;
    list.count = 1;
    list.items.push_back({"Timbre", 44});
    std::snprintf(list.base, sizeof list.base, "%s", dir.file("items").c_str());
    ch().items = &list;
    SigOutput out(periodicSamples(200, 100, 'l'), 200);
    out.marker(0, 1, "\\_timbre").marker(100, 2, "\\_nada");
    ASSERT_EQ(feed(out.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    ch().items = nullptr;
    EXPECT_TRUE(reported("Prerecorded item \"nada\" not found"));
    EXPECT_EQ(ch().mixer, nullptr) << "the mixer ends with the text";

    const std::vector<Event> blocks = only(TTSEVT_DATA);
    ASSERT_EQ(blocks.size(), 2u);
    std::vector<uint8_t> heard(8000, 0);  // a quarter second of silence under the item
    std::memcpy(heard.data(), item.data(), item.size() * 2);
    EXPECT_EQ(blocks[0].bytes, heard);
    EXPECT_EQ(blocks[1].bytes, out.bytes);
}

// While the mixer records, the voice goes to the recording and no sound goes
// out, but the recorded block's tags raise their events (the recording's
// start is an audio event as every mixer command is); stopped and resumed,
// the recording plays under the next block.
TEST_F(AcuChannelTest, ARecordedBlockComesBackUnderTheNextOne) {
    SigOutput first(periodicSamples(4000, 100, 'l'), 4000);
    first.marker(0, 1, "\\audio(recstart=eco)");
    ASSERT_EQ(feed(first.block), SNV_OK);
    EXPECT_EQ(count(TTSEVT_DATA), 0u);
    ASSERT_EQ(count(TTSEVT_AUDIO), 1u);
    EXPECT_EQ(only(TTSEVT_AUDIO)[0].text, "(recstart=eco)");
    SigOutput silent(std::vector<uint8_t>(8000, 0), 4000);
    silent.marker(0, 2, "\\audio(recstop;resume=eco)");
    ASSERT_EQ(feed(silent.block), SNV_OK);
    ASSERT_EQ(flush(), SNV_OK);
    ASSERT_EQ(count(TTSEVT_DATA), 1u);
    EXPECT_EQ(only(TTSEVT_DATA)[0].bytes, first.bytes);
    EXPECT_EQ(only(TTSEVT_DATA)[0].text, "\\audio(recstop;resume=eco)") << "the voice block's tags";
}

}  // namespace
