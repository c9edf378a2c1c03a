/*
 * Turns a date or a time into text, with the order of the parts, the separators and the 12- or
 * 24-hour clock chosen by the caller. The file variants unpack their stamp into a DATETIME and
 * pass null for the half they know nothing of, so strhDateTime does the formatting for both. The
 * text is built as a string first and copied out last, so a buffer needs room for the whole of it
 * and a NUL.
 */
#include "rtl/helpers/text/strh.h"

#include <os2/format.h>
#include <os2/profiles.h>

namespace {

constexpr int HoursPerHalfDay = 12;
constexpr std::size_t MaxSuffixLength = 8;

std::string dateText(const DATETIME& moment, ULONG format, char separator)
{
    const auto day = os2::format("%02d", moment.day);
    const auto month = os2::format("%02d", moment.month);
    const auto year = os2::format("%04d", moment.year);
    switch (format) {
    case DateMonthDayYear: return month + separator + day + separator + year;
    case DateDayMonthYear: return day + separator + month + separator + year;
    case DateYearMonthDay: return year + separator + month + separator + day;
    default: return year + separator + day + separator + month;
    }
}

std::string halfDaySuffix(int hours)
{
    const bool morning = hours < HoursPerHalfDay;
    // The cut keeps a long suffix from the profile within FormatBufferSize: 8 characters of clock,
    // a space, 8 of suffix and the NUL make 18.
    return os2::profileString(HINI_USERPROFILE, "PM_National", morning ? "s1159" : "s2359", morning ? "AM" : "PM")
        .substr(0, MaxSuffixLength);
}

std::string timeText(const DATETIME& moment, ULONG format, char separator)
{
    const auto clock = [&](int hours) {
        return os2::format("%02d%c%02d%c%02d", hours, separator, moment.minutes, separator, moment.seconds);
    };
    if (format != Time12Hours)
        return clock(moment.hours);
    const int hours = moment.hours % HoursPerHalfDay;
    // Hours 0 and 12 both leave 0 and show as 12, so 00:05:00 becomes 12:05:00 with the morning
    // suffix.
    return clock(hours == 0 ? HoursPerHalfDay : hours) + ' ' + halfDaySuffix(moment.hours);
}

ULONG store(PSZ buffer, const std::string& text)
{
    return strhncpy0(buffer, text.c_str(), text.size());
}

} // namespace

ULONG strhDateTime(PSZ date, PSZ time, const DATETIME* moment, ULONG dateFormat, char dateSeparator, ULONG timeFormat,
                   char timeSeparator)
{
    ULONG length = 0;
    if (date)
        length = store(date, dateText(*moment, dateFormat, dateSeparator));
    if (time)
        length = store(time, timeText(*moment, timeFormat, timeSeparator));
    return length;
}

ULONG strhFileDate(PSZ buffer, const FDATE* date, ULONG format, char separator)
{
    DATETIME moment{};
    moment.day = date->day;
    moment.month = date->month;
    moment.year = FirstFileYear + date->year;
    return strhDateTime(buffer, nullptr, &moment, format, separator, Time24Hours, separator);
}

ULONG strhFileTime(PSZ buffer, const FTIME* time, ULONG format, char separator)
{
    DATETIME moment{};
    moment.hours = time->hours;
    moment.minutes = time->minutes;
    // The stamp holds units of two seconds, so 29 gives 58.
    moment.seconds = time->twosecs * 2;
    return strhDateTime(nullptr, buffer, &moment, DateMonthDayYear, separator, format, separator);
}
