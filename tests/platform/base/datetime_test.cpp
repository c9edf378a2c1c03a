/*
 * Checks that DosGetDateTime returns local time whose timezone field holds the minutes to add for
 * UTC, here -330.
 */
#include <os2/datetime.h>

#include <gtest/gtest.h>

#include <ctime>

TEST(DateTime, IsLocalAndNamesItsZone)
{
    // TZ counts westward, so -5:30 lies east of Greenwich.
    setenv("TZ", "EAST-5:30", 1);
    const std::time_t before = std::time(nullptr);
    DATETIME now;
    DosGetDateTime(&now);

    std::tm fields{now.seconds, now.minutes, now.hours, now.day, now.month - 1, now.year - 1900};
    const std::time_t utc = timegm(&fields) + now.timezone * 60;
    EXPECT_EQ(now.timezone, -330);
    EXPECT_EQ(now.weekday, fields.tm_wday);
    EXPECT_GE(utc, before);
    EXPECT_LE(utc, std::time(nullptr) + 1);
}
