#include <climits>
#include <gtest/gtest.h>
#include "snv/textconv.h"

namespace textconv_semitones_test {
namespace {

TEST(ScaleBySemitones, Intervals) {
    struct Case {
        uint32_t value;
        int32_t tenths;
        uint16_t expected;
    };
    const Case cases[] = {
        {200, 0, 200},    {200, 120, 400},  // an octave up
        {200, -120, 100},                   // an octave down
        {200, 70, 300},                     // a fifth: 3/2
        {200, -70, 133},                    // 200 x 2/3
        {200, 10, 211},                     // 200 x 18/17
        {200, 5, 205},                      // half a semitone: 5 tenths of 200/17
        {200, -5, 195},   {200, 15, 217},   // 211 + (211/17 x 5) / 10
        {200, 130, 423},                    // an octave and a semitone: 400 x 18/17
        {200, 240, 800},                    // two octaves
        {200, -250, 47},                    // two octaves and a semitone down: 50 x 17/18
        {100, 20, 112},                     // 100 x 46/41
        {0, 70, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVScaleBySemitones(c.value, c.tenths), c.expected) << c.value << " by " << c.tenths;
    }
}

// Values whose product with the ratio passes 16 bits are still scaled
// exactly; results beyond 16 bits saturate.
TEST(ScaleBySemitones, LargeValuesAndIntervals) {
    EXPECT_EQ(SNVScaleBySemitones(2000, 20), 2243);  // 2000 x 46/41
    EXPECT_EQ(SNVScaleBySemitones(40000, 120), 65535);
    EXPECT_EQ(SNVScaleBySemitones(40000, 125), 65535);
    EXPECT_EQ(SNVScaleBySemitones(200, INT_MAX), 65535);
    EXPECT_EQ(SNVScaleBySemitones(200, INT_MIN), 0);
    EXPECT_EQ(SNVScaleBySemitones(65535, -120), 32767);
}

}  // namespace
}  // namespace textconv_semitones_test
