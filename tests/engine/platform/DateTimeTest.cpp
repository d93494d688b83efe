/*
 * Checks a calendar date-time value: its one text form, the strict parser for it, day arithmetic
 * and day numbers. Formatting and parsing must undo each other, and Parse reports bad text through
 * an empty optional.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

using engine::DateTime;

TEST(DateTime, RoundTripsThroughItsTextForm) {
    const DateTime t{2026, 12, 31, 23, 59, 58};
    EXPECT_EQ(t.ToString(), "2026-12-31 23:59:58");
    EXPECT_EQ(DateTime::Parse(t.ToString()), t);
    EXPECT_EQ(t.DateString(), "2026-12-31");
}

TEST(DateTime, RejectsAnythingButTheStoredForm) {
    // Covers a missing time, month 13, 29 February outside a leap year, a T separator, hour 24, a
    // leading space and a letter inside the month.
    for (const char* bad : {"", "2026-12-31", "2026-13-01 00:00:00", "2026-02-29 00:00:00",
                            "2026-12-31T23:59:58", "2026-12-31 24:00:00", " 2026-12-31 23:59:58",
                            "2026-1a-31 23:59:58"}) {
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    }
    EXPECT_TRUE(DateTime::Parse("2024-02-29 00:00:00").has_value());
}

TEST(DateTime, AddsDaysAcrossMonthYearAndLeapDay) {
    struct Case {
        DateTime from;
        int days;
        DateTime to;
    };
    const Case cases[] = {
        {{2026, 12, 31, 23, 59, 0}, 1, {2027, 1, 1, 23, 59, 0}},
        {{2024, 2, 28, 12, 0, 0}, 1, {2024, 2, 29, 12, 0, 0}},
        {{2023, 2, 28, 12, 0, 0}, 1, {2023, 3, 1, 12, 0, 0}},
        {{2000, 3, 1, 0, 0, 0}, -1, {2000, 2, 29, 0, 0, 0}},
        {{1969, 12, 31, 0, 0, 0}, 1, {1970, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from.AddDays(c.days), c.to) << c.from.ToString();
}

TEST(DateTime, DayNumbersCountCalendarDays) {
    EXPECT_EQ((DateTime{1970, 1, 1}.DayNumber()), 0);
    // 30 years of 365 days make 10950, and the 7 leap days from 1972 to 1996 bring it to 10957.
    EXPECT_EQ((DateTime{2000, 1, 1}.DayNumber()), 10957);
    EXPECT_EQ((DateTime{1969, 12, 31}.DayNumber()), -1);
    EXPECT_LT((DateTime{2026, 12, 31, 23, 59, 59}), (DateTime{2027, 1, 1, 0, 0, 0}));
}
