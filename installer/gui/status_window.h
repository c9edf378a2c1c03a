#pragma once
/// The windows that only say what Dorvak is doing: the please-wait window and the list of an installation's steps.

#include <os2/types.h>

/// Between two windows side by side; it leaves room for the borders that the host draws around both.
constexpr LONG WindowGap = 12;

void guiBeginPleaseWait();
/// Destroys the please-wait window of the start-up; whichever window comes next calls this.
void guiEndPleaseWait();

/// Shows the window that guiSetStatus works on.
void guiCreateStatusWindow(bool disableRemoval);
/// Moves the status window to the left of another, with their tops level.
void guiPlaceStatusWindow(HWND beside);
