// Pitch, speed and volume through their API scales, in FON and CAT.
#include "core/record/prosody_controls.h"
#include <gtest/gtest.h>
#include "keyword_records.h"

namespace {

using keywordtest::Records;

struct Triple {
    int32_t minimum, standard, maximum;
    bool operator==(const Triple&) const = default;
};

// Serves the "<< b" labels below and lets EXPECT_EQ print both triples when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Triple& t) {
    return out << t.minimum << ", " << t.standard << ", " << t.maximum;
}

using Set = SNVResult (*)(SNVInstanceRecord*, int32_t);
using ScaleGet = void (*)(SNVInstanceRecord*, int32_t*, int32_t*, int32_t*);

TEST(ProsodyControls, ApiValuesMapOntoTheVoiceRangeOnTheDefaultScale) {
    struct Case {
        const char* what;
        Set set;
        // Pointer to member, so that one table row reads the same quantity from fonProsody and
        // from catProsody.
        SNVProsodyControl SNVStageProsody::*quantity;
        int32_t api;
        uint32_t internal;
    };
    // The mapping bends at the middle: API 0 to 50 spans the voice's minimum to its default, 50 to
    // 100 its default to its maximum. Pitch 25 gives 50 + 25/50 * (100 - 50) = 75. Values outside
    // the scale stop at the nearer end, so 250 gives 500 and -5 gives 50.
    const Case cases[] = {
        {"pitch middle is the default", SNVSetPitch, &SNVStageProsody::pitch, 50, 100},
        {"pitch top is the maximum", SNVSetPitch, &SNVStageProsody::pitch, 100, 500},
        {"pitch bottom is the minimum", SNVSetPitch, &SNVStageProsody::pitch, 0, 50},
        {"pitch between", SNVSetPitch, &SNVStageProsody::pitch, 25, 75},
        {"pitch beyond the scale", SNVSetPitch, &SNVStageProsody::pitch, 250, 500},
        {"negative pitch is the minimum", SNVSetPitch, &SNVStageProsody::pitch, -5, 50},
        {"speed middle", SNVSetSpeed, &SNVStageProsody::speed, 50, 128},
        {"speed top", SNVSetSpeed, &SNVStageProsody::speed, 100, 500},
        {"volume middle is nominal", SNVSetVolume, &SNVStageProsody::volume, 50, 13107},
        {"volume top is twice nominal", SNVSetVolume, &SNVStageProsody::volume, 100, 26214},
        {"volume bottom is silence", SNVSetVolume, &SNVStageProsody::volume, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that no value left by an earlier case can satisfy the
        // check.
        Records r;
        EXPECT_EQ(c.set(r.engine.get(), c.api), SNV_OK) << c.what;
        EXPECT_EQ((r.engine->params.fonProsody.*c.quantity).value, c.internal) << c.what;
        EXPECT_EQ((r.engine->params.catProsody.*c.quantity).value, c.internal) << c.what;
    }
}

TEST(ProsodyControls, GetAnswersCatsValueOnCatsScale) {
    Records r;
    int32_t value = -1;
    ASSERT_EQ(SNVSetPitch(r.engine.get(), 50), SNV_OK);
    ASSERT_EQ(SNVGetPitch(r.engine.get(), &value), SNV_OK);
    EXPECT_EQ(value, 50);
    ASSERT_EQ(SNVSetSpeed(r.engine.get(), 80), SNV_OK);
    ASSERT_EQ(SNVGetSpeed(r.engine.get(), &value), SNV_OK);
    EXPECT_EQ(value, 80);

    // A voice whose ranges differ in FON and CAT: each maps through its own.
    r.engine->params.catProsody.pitch.range = {60, 300, 120};
    // FON still has its maximum of 500 while CAT's is now 300, so one call must leave two
    // different values.
    ASSERT_EQ(SNVSetPitch(r.engine.get(), 100), SNV_OK);
    EXPECT_EQ(r.engine->params.fonProsody.pitch.value, 500u);
    EXPECT_EQ(r.engine->params.catProsody.pitch.value, 300u);
    // Only CAT's value changes; FON's 500 would read back as 100. 90 lies halfway between CAT's
    // minimum 60 and default 120, hence 25, halfway from 0 to 50.
    r.engine->params.catProsody.pitch.value = 90;
    ASSERT_EQ(SNVGetPitch(r.engine.get(), &value), SNV_OK);
    EXPECT_EQ(value, 25);
}

TEST(ProsodyControls, ScalesOfAllZeroTakeTheVoicesOwn) {
    Records r;
    Triple t{};
    ASSERT_EQ(SNVSetVolumeScale(r.engine.get(), 0, 0, 0), SNV_OK);
    SNVGetVolumeScale(r.engine.get(), &t.minimum, &t.standard, &t.maximum);
    EXPECT_EQ(t, (Triple{0, 100, 200}));
    // 100 is now the standard and gives the nominal 13107; on the default scale it would be the
    // top and give 26214.
    ASSERT_EQ(SNVSetVolume(r.engine.get(), 100), SNV_OK);
    EXPECT_EQ(r.engine->params.catProsody.volume.value, 13107u);

    ASSERT_EQ(SNVSetPitchScale(r.engine.get(), 0, 0, 0), SNV_OK);
    SNVGetPitchScale(r.engine.get(), &t.minimum, &t.standard, &t.maximum);
    EXPECT_EQ(t, (Triple{50, 100, 500}));
    // Scale and voice range are now both 50, 100, 500, so a value passes unchanged: 100 + 120/400
    // * 400 = 220. The default scale would stop it at the maximum, 500.
    ASSERT_EQ(SNVSetPitch(r.engine.get(), 220), SNV_OK);
    EXPECT_EQ(r.engine->params.fonProsody.pitch.value, 220u) << "values are Hz now";
}

TEST(ProsodyControls, ScaleOutOfOrderIsRefusedAndLeavesTheScales) {
    // In turn: a standard below the minimum, a standard above the maximum, and a negative minimum
    // in an otherwise ordered scale.
    const Triple bad[] = {{10, 5, 20}, {0, 30, 20}, {-10, 0, 10}};
    for (const Triple& b : bad) {
        Records r;
        EXPECT_EQ(SNVSetSpeedScale(r.engine.get(), b.minimum, b.standard, b.maximum), SNV_ERR_ARGUMENT) << b;
        EXPECT_NE(r.engine->log.lastError[0], 0) << b;
        Triple t{};
        SNVGetSpeedScale(r.engine.get(), &t.minimum, &t.standard, &t.maximum);
        EXPECT_EQ(t, (Triple{0, 50, 100})) << b;
        // FON's own copy is checked beside the getter's answer, so a refused scale that was stored
        // in part would show.
        EXPECT_EQ(r.engine->params.fonProsody.speed.scale.middle, 50u) << b;
    }
}

TEST(ProsodyControls, NewScaleGoesToFonAndCatAndOutputsAreOptional) {
    Records r;
    ASSERT_EQ(SNVSetPitchScale(r.engine.get(), 1, 5, 9), SNV_OK);
    EXPECT_EQ(r.engine->params.fonProsody.pitch.scale.high, 9u);
    int32_t standard = 0;
    SNVGetPitchScale(r.engine.get(), nullptr, &standard, nullptr);
    EXPECT_EQ(standard, 5);
    // 9 is the top of the new scale and so gives the maximum; on the default scale it would give
    // 50 + 9/50 * 50 = 59.
    ASSERT_EQ(SNVSetPitch(r.engine.get(), 9), SNV_OK);
    EXPECT_EQ(r.engine->params.fonProsody.pitch.value, 500u);
}

}  // namespace
