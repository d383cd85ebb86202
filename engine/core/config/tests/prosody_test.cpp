/*
 * Checks how descriptor texts become prosody ranges and how values travel between a range and a
 * scale. The parsing tests compare the result code and the whole range, because a failed parse
 * also leaves a defined range behind. The mapping tests share one range and one scale and cover
 * the corners, values outside them and values that need rounding. The last test takes the special
 * cases: an all-zero scale, null arguments, and a default or middle that coincides with the low
 * end.
 */
#include "core/config/prosody.h"
#include <gtest/gtest.h>

// Beside the type, where the test macros look for it.
static std::ostream& operator<<(std::ostream& out, const SNVProsodyRange& r) {
    // Prints the members in the order the tables below initialise them, so a failure message can
    // be held against the expected braces directly.
    return out << "{min " << r.minimum << ", max " << r.maximum << ", default " << r.defaultValue << "}";
}

namespace {

// The text gives minimum, default, maximum, but the range is written minimum, maximum, default:
// "80,120,300" is expected as {80, 300, 120}.
struct RangeCase {
    const char* what;
    const char* text;
    SNVResult result;
    SNVProsodyRange range;
};

TEST(ParseBaselineRange, Texts) {
    // The failing rows show how far parsing got. "600,700,800" is in order, so its maximum is
    // lowered to 500; the crossed limits then end the parse before the default is touched, leaving
    // {600, 500, 700}. "60, 40, 200" fails the order check earlier and keeps its numbers as read.
    const RangeCase cases[] = {
        {"empty keeps the start", "", SNV_OK, {50, 500, 100}},
        {"commas", "80,120,300", SNV_OK, {80, 300, 120}},
        {"blanks and semicolons", " 80 ; 120\t300 ", SNV_OK, {80, 300, 120}},
        {"limits brought within 50 to 500", "10, 100, 900", SNV_OK, {50, 500, 100}},
        {"default follows a lowered maximum", "60,600,700", SNV_OK, {60, 500, 500}},
        {"default below minimum", "60, 40, 200", SNV_ERR_ARGUMENT, {60, 200, 40}},
        {"too few numbers keep those read", "80 120", SNV_ERR_ARGUMENT, {80, 500, 120}},
        {"not a number", "80,120,x", SNV_ERR_ARGUMENT, {80, 500, 120}},
        {"negative number", "-80,120,300", SNV_ERR_ARGUMENT, {50, 500, 100}},
        {"range above what a voice can take", "600,700,800", SNV_ERR_ARGUMENT, {600, 500, 700}},
        {"range below what a voice can take", "10,20,30", SNV_ERR_ARGUMENT, {50, 30, 20}},
        {"huge number saturates", "60,100,99999999999", SNV_OK, {60, 500, 100}},
    };
    for (const RangeCase& c : cases) {
        // The odd start values show that the parser overwrites the range even when it fails at the
        // first number, as for "-80,120,300".
        SNVProsodyRange range{1, 2, 3};
        EXPECT_EQ(SNVParseBaselineRange(&range, c.text), c.result) << c.what;
        EXPECT_EQ(range, c.range) << c.what;
    }
    EXPECT_EQ(SNVParseBaselineRange(nullptr, "80,120,300"), SNV_ERR_ARGUMENT);
}

TEST(ParseSpeedRange, EmptyTextIsAnError) {
    SNVProsodyRange range{};
    EXPECT_EQ(SNVParseSpeedRange(&range, ""), SNV_ERR_ARGUMENT);
    // The failed call must still have stored the speed start, whose default is 128 and not the
    // baseline's 100.
    EXPECT_EQ(range, (SNVProsodyRange{50, 500, 128}));
    EXPECT_EQ(SNVParseSpeedRange(&range, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(SNVParseSpeedRange(&range, "100,150,400"), SNV_OK);
    EXPECT_EQ(range, (SNVProsodyRange{100, 400, 150}));
}

TEST(CopyRange, OnlyOrderedRanges) {
    SNVProsodyRange to{1, 2, 3};
    // Unordered because the default, 50, lies below the minimum of 100. The ordered range further
    // down has its default equal to the minimum, which is allowed.
    const SNVProsodyRange unordered{100, 300, 50};
    EXPECT_EQ(SNVCopyRange(&to, &unordered), SNV_ERR_ARGUMENT);
    EXPECT_EQ(to, (SNVProsodyRange{1, 2, 3}));
    const SNVProsodyRange ordered{100, 300, 100};
    EXPECT_EQ(SNVCopyRange(&to, &ordered), SNV_OK);
    EXPECT_EQ(to, ordered);
    EXPECT_EQ(SNVCopyRange(nullptr, &ordered), SNV_ERR_ARGUMENT);
}

// Minimum 50, maximum 500, default 100; the scale runs from 0 to 10 with its middle at 5. The two
// halves have different slopes: 50 units below the default span five steps, 400 units above it
// span the other five.
const SNVProsodyRange kBaseline{50, 500, 100};
const SNVProsodyScale kScale{0, 10, 5};

TEST(RangeToScale, CornersAndBetween) {
    // 300 lies 200 of 400 units above the default, so it maps to 5 + 2.5, rounded up to 8. 51
    // gives 0.1 and rounds down to 0.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {100, 5}, {75, 3},  // 2.5 rounded up
        {50, 0},  {49, 0}, {0, 0}, {51, 0}, {500, 10}, {600, 10}, {300, 8}, {499, 10}, {101, 5},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SNVRangeToScale(&kBaseline, &kScale, value), expected) << value;
}

TEST(ScaleToRange, CornersAndBetween) {
    // 8 is three of the five steps above the middle: 100 + 3 * 400 / 5 = 340. 11 lies beyond the
    // scale and is held at 500.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {5, 100}, {0, 50}, {10, 500}, {11, 500}, {3, 80}, {8, 340}, {1, 60}, {9, 420},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SNVScaleToRange(&kBaseline, &kScale, value), expected) << value;
}

TEST(ProsodyMapping, DegenerateAndIdentity) {
    const SNVProsodyScale none{0, 0, 0};
    EXPECT_EQ(SNVRangeToScale(&kBaseline, &none, 77), 77u);
    EXPECT_EQ(SNVScaleToRange(&kBaseline, &none, 77), 77u);
    EXPECT_EQ(SNVRangeToScale(nullptr, &kScale, 77), 77u);
    EXPECT_EQ(SNVScaleToRange(&kBaseline, nullptr, 77), 77u);

    // The default at the minimum: everything below is the low end.
    const SNVProsodyRange atMinimum{50, 500, 50};
    // 50 is both the minimum and the default here; the default takes precedence, giving 5 and not
    // 0.
    EXPECT_EQ(SNVRangeToScale(&atMinimum, &kScale, 50), 5u);
    EXPECT_EQ(SNVRangeToScale(&atMinimum, &kScale, 40), 0u);
    EXPECT_EQ(SNVRangeToScale(&atMinimum, &kScale, 275), 8u);  // 5 + 2.5 rounded up

    // A scale whose middle is its low end maps everything below to the minimum.
    const SNVProsodyScale middleLow{5, 10, 5};
    EXPECT_EQ(SNVScaleToRange(&kBaseline, &middleLow, 5), 100u);
    EXPECT_EQ(SNVScaleToRange(&kBaseline, &middleLow, 4), 50u);
    EXPECT_EQ(SNVScaleToRange(&kBaseline, &middleLow, 10), 500u);
}

}  // namespace
