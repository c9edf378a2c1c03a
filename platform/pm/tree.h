#pragma once
/// What the sources of the window manager share about the tree of windows.

#include "platform/pm/window.h"

namespace os2::pm {

/// Makes a window that has a handle but no place in the tree yet.
WindowPtr addWindow(WindowClass windowClass, std::shared_ptr<Queue> queue);
/// Takes the window out of the tree and makes its handle stale.
void removeWindow(Window& window);
/// Oldest first.
std::vector<WindowPtr> windowsOf(const Queue& queue);
/// Removes the windows of a thread that can no longer take messages.
void abandonWindowsOf(const Queue& queue);

/// Puts the window among the children of `parent`, at HWND_TOP, HWND_BOTTOM or behind a sibling.
void link(Window& window, HWND parent, HWND insertBehind);
/// Whether the window is a descendant of the desktop, and so has a widget that the layer looks after.
bool isOnDesktop(Window& window);
bool isFrame(const Window& window);
/// Whether the window and all its ancestors are enabled.
bool takesInput(HWND hwnd);

/// Calls `use` with the widget on the Qt thread, if the window has one.
void withWidget(Window& window, const std::function<void(QWidget&)>& use);
/// Gives the widget the window's parent, place and state. Qt thread only.
void attachWidget(Window& window);
/// Gives the widget the window's rectangle. Qt thread only.
void placeWidget(Window& window);
/// Gives the widget the window's own font and colours. Qt thread only.
void applyPresParams(Window& window);
/// Brings the window up to date with a widget that the user or a Qt layout has moved, sized, shown or hidden.
void followWidget(Window& window);

/// Stores the text of WM_SETWINDOWPARAMS; false when there is none.
bool takeText(Window& window, const WNDPARAMS& parameters);
/// Answers WM_QUERYWINDOWPARAMS with this text.
bool giveText(std::string_view text, WNDPARAMS& parameters);

/// Sends to a window of the calling thread and posts to any other, whose thread may be waiting for this one.
void tell(HWND hwnd, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0);
/// Posts what a click or a key amounts to. It comes before any input made since, which must find the windows as the
/// command leaves them: a button that was clicked twice while the program was busy may be disabled by then.
bool postCommand(HWND hwnd, ULONG msg, USHORT id, USHORT source);

} // namespace os2::pm

/// Whether `hwnd` is `ancestor` or lies below it.
BOOL WinIsChild(HWND hwnd, HWND ancestor);
BOOL WinSetOwner(HWND hwnd, HWND owner);
