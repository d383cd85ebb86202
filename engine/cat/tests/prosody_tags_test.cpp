// The prosody tags over the default ranges (speed 50..500 around 128,
// baseline 50..500 Hz around 100, gain 0..26214 around 13107) and the
// scale 0..100 around 50.
#include "cat/prosody_tags.h"
#include <gtest/gtest.h>
#include "core/record/prosody_controls.h"
#include "snv/textconv.h"

namespace {

using Field = SNVProsodyControl SNVStageProsody::*;
// Member pointers let one table of cases run over the three controls.
constexpr Field kSpeed = &SNVStageProsody::speed;
constexpr Field kPitch = &SNVStageProsody::pitch;
constexpr Field kGain = &SNVStageProsody::volume;

// Expected pitches come from the same library function, so its rounding need not be repeated here;
// 10 tenths are one semitone.
uint32_t semitones(uint32_t hz, int32_t tenths) { return SNVScaleBySemitones(hz, tenths); }

// The before value is put straight into the chosen control, and after is what the tag must leave
// there.
struct TagCase {
    uint32_t code;
    const char* value;
    Field field;
    uint32_t before;
    uint32_t after;
};

// Scale values run in two straight pieces that meet at the default. Speed 75 is halfway from 50 to
// 100, so 128 + (500 - 128) / 2 = 314; speed 25 gives 50 + (128 - 50) / 2 = 89. Volume +10 moves a
// fifth of the upper half: 13107 + 2621 = 15728. Speed -10% expects 116, as 128 x 100 / 110 gives,
// not the 115 of 128 x 90 / 100. A bare 50 halves the gain under code 4 but changes nothing under
// 57, where a setting needs its equals sign.
TEST(ProsodyTagsTest, EveryFormOfSpeedPitchGainAndVolume) {
    const TagCase cases[] = {
        // speed: v and speed
        {2, "", kSpeed, 200, 128},
        {2, "+10%", kSpeed, 128, 140},
        {2, "+50%", kSpeed, 400, 500},
        {2, "+", kSpeed, 128, 138},
        {2, "+", kSpeed, 500, 500},
        {2, "-10%", kSpeed, 128, 116},
        {2, "-", kSpeed, 55, 50},
        {2, "-", kSpeed, 50, 50},
        {2, "75", kSpeed, 128, 314},
        {2, "=75", kSpeed, 100, 314},
        {55, "=25", kSpeed, 128, 89},
        {55, "=50%", kSpeed, 128, 64},
        {55, "=200%", kSpeed, 400, 800},  // not brought within the range
        {2, "+10", kSpeed, 128, 128},     // forms speed does not know
        {2, "10Hz", kSpeed, 128, 128},
        {2, "fast", kSpeed, 128, 128},
        {55, "+10% ", kSpeed, 128, 140},  // as markup writes it, a blank after
        // pitch: t and pitch (Hz)
        {3, "", kPitch, 150, 100},
        {3, "+", kPitch, 100, semitones(100, 10)},
        {3, "+20", kPitch, 100, semitones(100, 20)},
        {3, "+10%", kPitch, 100, 110},
        {3, "+15Hz", kPitch, 100, 115},
        {3, "+", kPitch, 500, 500},
        {56, "+600%", kPitch, 100, 500},
        {3, "-", kPitch, 100, semitones(100, -10)},
        {3, "-5", kPitch, 100, semitones(100, -5)},
        {3, "-10%", kPitch, 100, 90},
        {3, "-30Hz", kPitch, 100, 70},
        {3, "-120Hz", kPitch, 100, 50},
        {3, "-", kPitch, 50, 50},
        {3, "50", kPitch, 300, 100},
        {56, "=100", kPitch, 100, 500},
        {56, "=50%", kPitch, 100, 50},
        {56, "=220Hz", kPitch, 100, 220},
        // gain: V
        {4, "", kGain, 5000, 13107},
        {4, "+", kGain, 13107, 14417},
        {4, "+", kGain, 26214, 26214},
        {4, "-", kGain, 13107, 11797},
        {4, "-", kGain, 1310, 1310},
        {4, "50", kGain, 13107, 6553},
        // volume
        {57, "", kGain, 5000, 13107},
        {57, "+10", kGain, 13107, 15728},
        {57, "+10%", kGain, 13107, 14417},
        {57, "+", kGain, 13107, 14417},
        {57, "+100", kGain, 13107, 26214},
        {57, "-10", kGain, 13107, 10486},
        {57, "-", kGain, 0, 0},
        {57, "-100", kGain, 13107, 0},
        {57, "=50%", kGain, 13107, 6553},
        {57, "=100", kGain, 13107, 26214},
        {57, "=0", kGain, 13107, 0},
        {57, "50", kGain, 5000, 5000},
    };
    for (const TagCase& c : cases) {
        // Fresh defaults for each case, so that no case sees the scale or value left by another.
        SNVStageProsody p = SNVDefaultStageProsody(false);
        (p.*c.field).value = c.before;
        cat::applyProsodyTag(p, c.code, c.value);
        EXPECT_EQ((p.*c.field).value, c.after) << "tag " << c.code << " \"" << c.value << "\" from " << c.before;
    }
}

// Gain moves by 3 x 1310 = 3930, pitch by two semitones and speed by 20 the other way: stronger is
// louder, higher and slower.
TEST(ProsodyTagsTest, EmphasisMovesGainPitchAndSpeedTogetherAndAnythingElseRestoresThem) {
    SNVStageProsody p = SNVDefaultStageProsody(false);
    cat::applyProsodyTags(p, "\\emphasis+ ");
    EXPECT_EQ(p.volume.value, 17037u);
    EXPECT_EQ(p.pitch.value, semitones(100, 20));
    EXPECT_EQ(p.speed.value, 108u);
    // Without the restoring tag in between, lowering 17037 by 3930 would only bring the gain back
    // to 13107.
    cat::applyProsodyTags(p, "\\emphasis\\emphasis-");
    EXPECT_EQ(p.volume.value, 9177u) << "restored, then lowered";
    EXPECT_EQ(p.pitch.value, semitones(100, -20));
    EXPECT_EQ(p.speed.value, 148u);
    // Emphasis is still lowered at this point. The expected 500 shows that a second minus neither
    // goes back to 128 first, which would give 148, nor passes the maximum.
    p.speed.value = 500;
    cat::applyProsodyTag(p, SNV_TAG_EMPHASIS, "-");
    EXPECT_EQ(p.speed.value, 500u) << "already at the maximum";
}

// A tag gives low, middle, high, while SNVProsodyScale holds low, high, middle: "0,10,20" becomes
// {0, 20, 10}. Comma, colon and semicolon all separate. A refused tag leaves the default {0, 100,
// 50}.
TEST(ProsodyTagsTest, RangeTagsSetTheScaleTheValuesAreGivenIn) {
    struct {
        uint32_t code;
        const char* value;
        Field field;
        SNVProsodyScale scale;  // low, high, middle
    } cases[] = {
        {5, "0,10,20", kPitch, {0, 20, 10}},     {58, "10:20:40", kPitch, {10, 40, 20}},
        {6, "1;5;9", kSpeed, {1, 9, 5}},         {59, "0, 5, 10", kSpeed, {0, 10, 5}},
        {60, "0,100,200", kGain, {0, 200, 100}}, {60, "", kGain, {0, 0, 0}},  // the range itself
        {60, "1:5:3", kGain, {0, 100, 50}},                                   // the middle outside: refused
        {58, "1,2", kPitch, {0, 100, 50}},                                    // two numbers: refused
    };
    for (const auto& c : cases) {
        SNVStageProsody p = SNVDefaultStageProsody(false);
        cat::applyProsodyTag(p, c.code, c.value);
        const SNVProsodyScale& s = (p.*c.field).scale;
        EXPECT_EQ(s.low, c.scale.low) << c.value;
        EXPECT_EQ(s.high, c.scale.high) << c.value;
        EXPECT_EQ(s.middle, c.scale.middle) << c.value;
    }
    // The tags take effect in order: 20 is the top only because the pitch scale was set before it,
    // as on the default scale it would lie below the middle. The empty speed range makes 300 a
    // plain value.
    SNVStageProsody p = SNVDefaultStageProsody(false);
    cat::applyProsodyTags(p, "\\Rt0,10,20\\t20\\Rv\\v300");
    EXPECT_EQ(p.pitch.value, 500u) << "the top of the new pitch scale";
    EXPECT_EQ(p.speed.value, 300u) << "on the range itself";
}

// The division rounds down: 500 x 100 / 128 is 390, where an unlimited 800 would give 625. Half
// the speed doubles a duration, so 80 becomes 160.
TEST(ProsodyTagsTest, PercentOfTheDefaultIsExactlyHundredAtTheDefault) {
    SNVStageProsody p = SNVDefaultStageProsody(false);
    EXPECT_EQ(cat::percentOfDefault(p.speed), 100u);
    p.speed.value = 64;
    EXPECT_EQ(cat::percentOfDefault(p.speed), 50u);
    p.speed.value = 800;
    EXPECT_EQ(cat::percentOfDefault(p.speed), 390u) << "brought within the range first";
    EXPECT_EQ(cat::durationAtSpeed(80, 50), 160u);
}

}  // namespace
