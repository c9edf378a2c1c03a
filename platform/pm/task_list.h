#pragma once

#include <os2/messages.h>

namespace os2::pm {

/// Whether the handle is one that the task list has given for a window of another process.
bool isForeignWindow(HWND hwnd);
/// False when that window has gone.
bool postToForeignWindow(const QMSG& message);

} // namespace os2::pm
