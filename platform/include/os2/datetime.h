#pragma once

#include <os2/types.h>

/// Local date and time. The package database stores this record.
struct DATETIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR hundredths;
    UCHAR day;
    UCHAR month;
    USHORT year;
    SHORT timezone; ///< minutes west of UTC
    UCHAR weekday;  ///< 0 is Sunday
    UCHAR padding;
};
static_assert(sizeof(DATETIME) == 12);

void DosGetDateTime(DATETIME* now);
