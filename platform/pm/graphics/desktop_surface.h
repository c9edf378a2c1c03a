#pragma once

#include "platform/pm/graphics/surface.h"

namespace os2::pm {

/// The host lets no program draw on its screen. So what is drawn on this surface is shown, for as long as it lives, in
/// a window that lies over all others and is cut to the drawn pixels.
std::shared_ptr<Surface> newDesktopSurface();

} // namespace os2::pm
