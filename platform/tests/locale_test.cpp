// The user's locale formats, the formats a test fixes, and a fixed clock.
#include "plat/locale.h"
#include <gtest/gtest.h>
#include "plat/thread.h"

using namespace plat;

// Checks that locale formats and the clock can be replaced for a test and given back by passing
// null, and that a time is formatted as its pattern says. The replacements outlast the call that
// sets them, so a test has to reset them.
TEST(LocaleFormats, FixedFormatsHoldUntilReset) {
    const LocaleFormats user = localeFormats();
    EXPECT_FALSE(user.shortDate.empty());
    EXPECT_FALSE(user.longTime.empty());

    const LocaleFormats fixed{"%d.%m.%Y", "%H.%M.%S", ','};
    setLocaleFormats(&fixed);
    EXPECT_EQ(localeFormats().shortDate, "%d.%m.%Y");
    EXPECT_EQ(localeFormats().longTime, "%H.%M.%S");
    EXPECT_EQ(localeFormats().decimalSeparator, ',');
    setLocaleFormats(nullptr);
    EXPECT_EQ(localeFormats().shortDate, user.shortDate);
    EXPECT_EQ(localeFormats().decimalSeparator, user.decimalSeparator);
}

TEST(LocaleFormats, FormatLocalTime) {
    const LocalTime t{2026, 3, 7, 9, 5, 4};
    EXPECT_EQ(formatLocalTime("%d/%m/%Y %H:%M:%S", t), "07/03/2026 09:05:04");
    // Weekday and day of the year are worked out from the date: 31 + 28 + 7 = 66, padded to three
    // digits.
    EXPECT_EQ(formatLocalTime("%a %j", t), "Sat 066");
    EXPECT_EQ(formatLocalTime("", t), "");
}

TEST(LocalTimeSource, FixedClockUntilReset) {
    setLocalTimeSource([] { return LocalTime{2001, 2, 3, 4, 5, 6}; });
    const LocalTime fixed = localTime();
    // Reset before the checks, so the real clock is back for the last one.
    setLocalTimeSource(nullptr);
    EXPECT_EQ(fixed.year, 2001);
    EXPECT_EQ(fixed.second, 6);
    EXPECT_GE(localTime().year, 2024);
}
