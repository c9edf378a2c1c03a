#pragma once

#include <os2/keyboard.h>

namespace os2::host {

using NumLockSwitch = void (*)(bool on);

/// Presentation Manager sees the keys. It tells the KBDSTF_* of those that are down or locked, and how to change that.
void noteShiftState(USHORT state, NumLockSwitch numLockSwitch);

} // namespace os2::host
