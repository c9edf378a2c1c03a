#pragma once
/// What the host's desktop does to a program, and shows of it. Part of test_windows.

#include "tests/support/windows.h"

namespace test {

/// The user chooses another SYSCLR_WINDOW.
void changeWindowColor(LONG color);
/// The user logs out.
void endSession();
/// The 0xRRGGBB in the middle of the icon that the host is given for a frame; -1 when there is none.
LONG frameIconColor(Window frame, int size);

} // namespace test
