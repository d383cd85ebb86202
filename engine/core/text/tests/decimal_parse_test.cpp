#include "core/text/decimal_parse.h"
#include <gtest/gtest.h>

namespace {

TEST(ParseFixedPoint, SecondsToHundredThousandths) {
    struct {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"1.5", 150000},          {"3", 300000},  {"2.1234567", 212346},  // the sixth decimal adds 1
        {"2.123451", 212346},                                             // so does a sixth decimal of 1
        {"2.123450", 212345},     {"0.00001", 1}, {"7.", 700000},
        {" \t4.2", 420000},       {"", 0},        {"42949.67295", 0xFFFFFFFF},
        {"99999999", 0xFFFFFFFF},  // beyond 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFixedPoint(c.text), c.value) << c.text;
}

TEST(ParseGainValue, GainWords) {
    struct {
        const char* text;
        uint16_t gain;
    } cases[] = {
        {"0.5", 6553},    {"2", 26214},       {"1,25", 16383},    {"1", 13107},
        {"0", 0},         {"4.99999", 65534}, {"0.123456", 1618},  // decimals past the fifth are ignored
        {"5.0", 13107},                                            // integer part above 4
        {"256.5", 13107},                                          // not read modulo 256
        {"-1", 13107},    {nullptr, 13107},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseGainValue(c.text), c.gain) << (c.text ? c.text : "(null)");
}

}  // namespace
