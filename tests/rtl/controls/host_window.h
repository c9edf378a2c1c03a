/*
 * Creates the windows the control tests work on and turns window positions into rectangles,
 * counted from the lower left as Presentation Manager does.
 */
#pragma once

#include "tests/support/windows.h"

#include <os2/controls.h>

namespace test {

/// A showing frame with a client of this size; returns the client.
inline HWND createHostWindow(LONG cx, LONG cy, PFNWP procedure = WinDefWindowProc)
{
    HWND client = NULLHANDLE;
    // Registration comes first because the frame creates its client from this class, and with it
    // the given procedure.
    WinRegisterClass("Host", procedure, 0, 0);
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR, "Host", "Host", 0, NULLHANDLE, 0, &client);
    WinSetWindowPos(frame, HWND_TOP, 100, 100, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    dispatchMessages();
    return client;
}

inline HWND createStatic(HWND parent, const RECTL& place)
{
    return WinCreateWindow(parent, WC_STATIC, "", WS_VISIBLE | SS_TEXT, place.xLeft, place.yBottom, place.width(),
                           place.height(), parent, HWND_TOP, 0);
}

/// In its parent's coordinates.
inline RECTL placeOf(HWND hwnd)
{
    // Starts zeroed, so a query that writes nothing gives an empty rectangle at 0, 0.
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return {position.x, position.y, position.x + position.cx, position.y + position.cy};
}

} // namespace test

// GoogleTest finds PrintTo through the namespace of the argument's type, so this one stands
// outside namespace test.
inline void PrintTo(const RECTL& rect, std::ostream* out)
{
    *out << '{' << rect.xLeft << ", " << rect.yBottom << ", " << rect.xRight << ", " << rect.yTop << '}';
}
