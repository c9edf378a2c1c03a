#pragma once
/// Where a tip stands and how it is drawn.

#include "rtl/helpers/controls/cctl_tooltip.h"

#include <string>

namespace tooltip {

struct Colors {
    LONG text;
    LONG background;
};

Colors colorsOf(HWND hwndTooltip);

/// The tooltip window's rectangle on the desktop, shadow included.
RECTL placeFor(HWND hwndTooltip, const std::string& text, const TOOLINFO& tool, POINTL pointer);

void paint(HWND hwndTooltip, const std::string& text, Colors colors);

} // namespace tooltip
