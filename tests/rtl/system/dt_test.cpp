#include "rtl/helpers/system/dt.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono;

TEST(Dt, DayNumbersAgreeWithTheCalendar)
{
    ULONG number = 1;
    for (sys_days day = 1y / January / 1; day < sys_days(401y / March / 2); day += days(1), ++number) {
        const year_month_day date(day);
        const std::tuple<ULONG, ULONG, ULONG> expected(int(date.year()), unsigned(date.month()), unsigned(date.day()));
        ULONG year, month, dayOfMonth;
        dtDayNumberToDate(number, &year, &month, &dayOfMonth);
        ASSERT_EQ(std::tuple(year, month, dayOfMonth), expected);
        ASSERT_EQ(dtDayNumber(year, month, dayOfMonth), number);
    }
}

TEST(Dt, StampsHaveFourteenDigits)
{
    char stamp[DT_STAMP_SIZE];
    const FDATE date{.day = 31, .month = 12, .year = 19};
    const FTIME time{.twosecs = 29, .minutes = 59, .hours = 23};
    dtFormatFileStamp(stamp, &date, &time);
    EXPECT_STREQ(stamp, "19991231235958");
    const DATETIME early{.hours = 1, .minutes = 2, .seconds = 3, .day = 4, .month = 5, .year = 2006};
    dtFormatStamp(stamp, &early);
    EXPECT_STREQ(stamp, "20060504010203");
}

TEST(Dt, TheTimeOfDayIsInMilliseconds)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const auto before = floor<duration<std::int64_t, std::centi>>(system_clock::now());
    const milliseconds time(dtGetULongTime());
    const auto after = system_clock::now();
    const auto sinceBefore = (time - before.time_since_epoch() % days(1) + days(1)) % days(1);
    EXPECT_LE(sinceBefore, after - before);
}
