/*
 * Answers queries for screen, scroll bar, border and icon sizes, tells whether there is a display,
 * and sounds alarms. Work that concerns Qt's style or its beep is handed to the Qt thread.
 */
#include "platform/pm/application.h"
#include "platform/pm/qt_thread.h"

#include <os2/pointers.h>
#include <os2/windows.h>

#include <os2/system.h>

#include <QApplication>
#include <QStyle>

using namespace os2::pm;

// A value that is not listed gives 0.
LONG WinQuerySysValue(LONG value)
{
    constexpr LONG SizeBorder = 5;
    switch (value) {
    case SV_CXSIZEBORDER: return SizeBorder;
    case SV_CXSCREEN: return screenGeometry().width();
    case SV_CYSCREEN: return screenGeometry().height();
    case SV_CXVSCROLL:
    // The style belongs to the GUI thread, so the caller waits while that reads the metric.
    case SV_CYHSCROLL: return onQtThread([] { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); });
    case SV_CXICON:
    case SV_CYICON: return IconSize;
    }
    return 0;
}

bool os2::hasDisplay()
{
    return !unattended();
}

BOOL WinAlarm(ULONG kind)
{
    constexpr ULONG EventFrequency = 880;
    constexpr ULONG EventMilliseconds = 50;
    // Event alarms are a run of WA_EVENT_COUNT consecutive kinds.
    if (kind >= WA_FIRST_EVENT && kind < WA_FIRST_EVENT + WA_EVENT_COUNT)
        return DosBeep(EventFrequency, EventMilliseconds) == NO_ERROR;
    if (kind != WA_WARNING)
        return FALSE;
    // A program without windows does not start Qt for the sake of a beep.
    if (qtStarted())
        postToQtThread(QApplication::beep);
    return TRUE;
}
