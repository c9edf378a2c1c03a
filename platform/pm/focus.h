#pragma once
/// The focus is the layer's, and changes in the order of the messages; Qt's focus follows it.

#include "platform/pm/window.h"

namespace os2::pm {

/// WinSetFocus for a move that the user makes with the keyboard, which Qt shows more plainly.
void moveFocusByKey(HWND hwnd);
/// The window within a top-level window that gets its keys.
HWND keyTarget(Window& topLevel);

/// Whether showing this top-level window makes it the active one.
bool wantsActivation(Window& topLevel);
/// Activates the owner of an active window that has just been hidden, or else leaves no window the focus.
void passActivationOn(Window& topLevel);

// What Qt has done by itself, if that still holds when its turn in the queue comes.
void followActivation(Window& topLevel);
void followFocus(Window& window);

} // namespace os2::pm
