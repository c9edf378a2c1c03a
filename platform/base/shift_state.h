#pragma once

#include <os2/keyboard.h>

namespace os2::host {

/// Presentation Manager sees the keys, and tells the KBDSTF_* of those that are down.
void noteShiftState(USHORT state);

} // namespace os2::host
