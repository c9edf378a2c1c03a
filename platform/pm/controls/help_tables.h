#pragma once

#include <os2/types.h>

namespace os2::pm {

/// The default processing of WM_HELP: shows the panel that the help table has for this frame or dialog, or for the
/// control in it that has the focus. False when there is none, so that the message goes on to the owner.
bool showHelpFor(HWND hwnd);

} // namespace os2::pm
