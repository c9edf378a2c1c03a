#pragma once
/// What Qt does not do for us on an X display. On any other these have no effect. Qt thread only.

#include <optional>

class QWindow;

namespace os2::pm::x11 {

std::optional<bool> numLock();
void setNumLock(bool on);

/// Gives a showing window's mouse input to whatever lies behind it. Qt has a flag for this, but forgets it when it
/// makes the server's window anew, as it does in showing a tooltip.
void passMouseThrough(QWindow& window);

} // namespace os2::pm::x11
