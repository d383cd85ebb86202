/*
 * Pins down the volume results: one test runs the pass over a phrase whose records carry preset
 * volumes, the other feeds tag text to a bare prosody channel and checks the volume it ends with.
 */
#include "fon/volume.h"
#include <gtest/gtest.h>
#include "prosody_fixture.h"

namespace {

using namespace prosodytest;

TEST(Volume, PresetsKeptOthersNominal) {
    Phrase phrase({{"t a t a #", kSOS}});
    phrase[1].volume = 6553;
    phrase.tag(0, "\\V50");
    phrase[5].volume = 1;  // the end record
    FonApplyVolume(phrase.channel());
    EXPECT_EQ(phrase[0].volume, 13107);
    EXPECT_EQ(phrase[1].volume, 6553);
    for (uint32_t j = 2; j <= 5; ++j) EXPECT_EQ(phrase[j].volume, 13107) << j;
    EXPECT_EQ(phrase.channel().volume, 13107u);
}

TEST(Volume, TagsMoveTheCurrentVolume) {
    struct Case {
        const char* tags;
        uint32_t from, volume;
    };
    // "\V50" gives half of 13107, but "\volume=50" half of 26214. Steps are 1310 wide and add up,
    // as in 13107 + 1310 + 1310 = 15727; "+" at 26214 and "-" at 1310 change nothing.
    const Case cases[] = {
        {"\\V", 500, 13107},  {"\\V+", 13107, 14417},      {"\\V+", 26214, 26214},     {"\\V-", 13107, 11797},
        {"\\V-", 1310, 1310}, {"\\V50", 0, 6553},          {"\\volume", 500, 13107},   {"\\volume+", 26214, 26214},
        {"\\volume-", 0, 0},  {"\\volume-", 13107, 11797}, {"\\volume=100", 0, 26214}, {"\\volume=50", 0, 13107},
        {"\\volume=0", 9, 0}, {"\\V\\V+\\V+", 0, 15727},   {"\\Vx", 77, 77},
    };
    fon::ProsodyChannel ch;
    for (const Case& c : cases) {
        ch.volume = c.from;
        fon::applyVolumeTags(ch, c.tags);
        EXPECT_EQ(ch.volume, c.volume) << c.tags << " from " << c.from;
    }
}

}  // namespace
