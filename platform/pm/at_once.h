#pragma once
/// A program may show a window, such as a note to wait, and then work on without taking messages. What it changes
/// outside of a window procedure therefore reaches the display at once.

#include "platform/pm/scoped_value.h"
#include "platform/pm/window.h"

namespace os2::pm {

/// While this lives the calling thread is known to return to a message loop, where Qt gets its turn anyway.
class InMessageLoop : ScopedValue<bool> {
public:
    InMessageLoop();
};

/// Lets Qt paint now if the window is showing, unless the calling thread is in a message loop.
/// A top-level window that `isNew` has yet to be put up by the host.
void showAtOnce(Window& window, bool isNew = false);
/// The same for a widget, also in a message loop. Qt thread only.
void paintNow(QWidget& widget, bool isNew);

} // namespace os2::pm
