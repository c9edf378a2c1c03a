#pragma once
/// Effects on the screen. They draw into a presentation space of HWND_DESKTOP and return when they are over.

#include <os2/bitmaps.h>

/// Lets a bitmap grow to its size in the middle of the screen. Returns the number of frames that were drawn.
ULONG animZoomBitmap(HPS hps, HBITMAP bitmap, ULONG milliseconds);

/// Blacks the screen out like a tube that is switched off; its height closes in so many steps.
void animScreenOff(HPS hps, ULONG steps);
