#pragma once
/// Times of day, time stamps and day numbers. Day 1 is 1 January of the year 1 in the Gregorian calendar.

#include <os2/datetime.h>
#include <os2/files.h>

/// The room for a stamp such as 19991231235958, with its NUL.
constexpr ULONG DT_STAMP_SIZE = 15;

/// Milliseconds since midnight, in steps of ten.
extern "C" ULONG dtGetULongTime();

void dtFormatFileStamp(PSZ buffer, const FDATE* date, const FTIME* time);
void dtFormatStamp(PSZ buffer, const DATETIME* time);

BOOL dtLeapYear(ULONG year);
/// Counts February as 30 days.
ULONG dtDaysBeforeMonth(ULONG month);
ULONG dtDaysOfYears(ULONG years);
ULONG dtDayNumber(ULONG year, ULONG month, ULONG day);
void dtDayNumberToDate(ULONG dayNumber, ULONG* year, ULONG* month, ULONG* day);
