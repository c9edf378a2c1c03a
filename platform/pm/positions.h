#pragma once

#include "platform/pm/window.h"

namespace os2::pm {

/// Keeps a rectangle within the 16 bits that messages and displays have for it; a negative size becomes 0.
RECTL boundsOf(LONG x, LONG y, LONG cx, LONG cy);

/// Sends WM_WINDOWPOSCHANGED for the SWP_* that have changed, and has the window painted if need be.
void reportChange(Window& window, ULONG changes, const RECTL& oldBounds);

} // namespace os2::pm
