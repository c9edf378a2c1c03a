#include "rtl/helpers/system/dt.h"

#include <os2/format.h>

#include <chrono>

namespace {

constexpr ULONG February = 2;
constexpr ULONG DaysIn400Years = 146097;

// With a February of 30 days, the months begin at the whole parts of a straight line; this is it, in hundredths.
constexpr ULONG MonthSlope = 3057;
constexpr ULONG MonthOffset = 3007;

/// The days by which February falls short of 30.
ULONG februaryShortfall(ULONG year)
{
    return dtLeapYear(year) ? 1 : 2;
}

void formatStamp(PSZ buffer, ULONG year, ULONG month, ULONG day, ULONG hours, ULONG minutes, ULONG seconds)
{
    const std::string stamp = os2::format("%4u%02u%02u%02u%02u%02u", year, month, day, hours, minutes, seconds);
    buffer[stamp.copy(buffer, DT_STAMP_SIZE - 1)] = '\0';
}

} // namespace

ULONG dtGetULongTime()
{
    using namespace std::chrono;
    DATETIME now;
    DosGetDateTime(&now);
    const milliseconds time =
        hours(now.hours) + minutes(now.minutes) + seconds(now.seconds) + duration<int, std::centi>(now.hundredths);
    return static_cast<ULONG>(time.count());
}

void dtFormatFileStamp(PSZ buffer, const FDATE* date, const FTIME* time)
{
    formatStamp(buffer, FirstFileYear + date->year, date->month, date->day, time->hours, time->minutes,
                time->twosecs * 2);
}

void dtFormatStamp(PSZ buffer, const DATETIME* time)
{
    formatStamp(buffer, time->year, time->month, time->day, time->hours, time->minutes, time->seconds);
}

BOOL dtLeapYear(ULONG year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

ULONG dtDaysBeforeMonth(ULONG month)
{
    return (month * MonthSlope - MonthOffset) / 100;
}

ULONG dtDaysOfYears(ULONG years)
{
    return years * 365 + years / 4 + years / 400 - years / 100;
}

ULONG dtDayNumber(ULONG year, ULONG month, ULONG day)
{
    return dtDaysOfYears(year - 1) + dtDaysBeforeMonth(month) + day - (month > February ? februaryShortfall(year) : 0);
}

void dtDayNumberToDate(ULONG dayNumber, ULONG* year, ULONG* month, ULONG* day)
{
    // The estimate is at most two years short. Days are compared by their difference, which survives an overflow.
    *year = static_cast<ULONG>(std::uint64_t{dayNumber} * 400 / DaysIn400Years);
    while (static_cast<LONG>(dayNumber - dtDaysOfYears(*year)) > 0)
        ++*year;

    ULONG dayOfYear = dayNumber - dtDaysOfYears(*year - 1);
    if (dayOfYear + februaryShortfall(*year) > dtDaysBeforeMonth(February + 1))
        dayOfYear += februaryShortfall(*year);
    *month = (dayOfYear * 100 + MonthOffset) / MonthSlope;
    *day = dayOfYear - dtDaysBeforeMonth(*month);
}
