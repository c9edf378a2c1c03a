#pragma once
/// Which keys are down or locked, for the program's table and for <os2/keyboard.h>. Qt thread only.

#include <os2/types.h>

class QInputEvent;
class QKeyEvent;

namespace os2::pm {

/// 0 for a key that has no VK_* code.
USHORT virtualKeyOf(const QKeyEvent& event);

/// Follows a key or mouse event from the display.
void noteKeys(const QInputEvent& event);
/// Asks the display, for the times when another program has had the keys.
void catchUpWithKeys();

} // namespace os2::pm
