#pragma once
/// Subclassed tool windows, which pass their mouse messages on to tooltips.

#include <os2/types.h>

namespace tooltip {

/// Calls may be repeated; the tool relays until each has been matched by stopRelaying().
void startRelaying(HWND hwndTool, HWND hwndTooltip);
void stopRelaying(HWND hwndTool, HWND hwndTooltip);

} // namespace tooltip
