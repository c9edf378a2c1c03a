#include "platform/pm/focus.h"

#include "platform/pm/control.h"
#include "platform/pm/dialog_items.h"
#include "platform/pm/tree.h"

#include <QApplication>

using namespace os2;
using namespace os2::pm;
using State = Window::State;

namespace {

std::atomic<HWND> G_focusWindow = NULLHANDLE;

/// QWidget::isActiveWindow() also counts the owner of the active window.
bool isActive(const QWidget& topLevel)
{
    return QApplication::activeWindow() == &topLevel;
}

/// The window that holds Qt's focus within a top-level window.
HWND qtFocusIn(Window& topLevel)
{
    WindowPtr holder;
    withWidget(topLevel, [&](QWidget& widget) { holder = windowOf(widget.focusWidget()); });
    return holder ? holder->handle() : NULLHANDLE;
}

void focusWidget(Window& window, QWidget& widget, Qt::FocusReason reason, bool activate)
{
    QWidget& top = *widget.window();
    // Qt marks the focus only in a window in which it has seen the keyboard move it.
    if (reason == Qt::TabFocusReason)
        top.setAttribute(Qt::WA_KeyboardFocusChange);
    // A part of the widget that has the focus keeps it.
    if (windowOf(top.focusWidget()).get() != &window)
        widget.setFocus(reason);
    if (activate && top.isVisible() && !isActive(top) && top.windowType() != Qt::ToolTip) {
        top.raise();
        top.activateWindow();
    }
}

BOOL setFocus(HWND hwnd, Qt::FocusReason reason, bool activate)
{
    auto window = findWindow(hwnd);
    if (const auto client = window && isFrame(*window) ? findWindow(WinWindowFromID(hwnd, FID_CLIENT)) : nullptr)
        window = client;
    if (!window || !isOnDesktop(*window))
        return FALSE;

    hwnd = window->handle();
    window->topLevel()->update([&](State& state) { state.focus = hwnd; });
    const HWND previous = G_focusWindow.exchange(hwnd);
    withWidget(*window, [&](QWidget& widget) { focusWidget(*window, widget, reason, activate); });
    if (previous != hwnd) {
        tell(previous, WM_SETFOCUS, hwnd, FALSE);
        tell(hwnd, WM_SETFOCUS, previous, TRUE);
    }
    return TRUE;
}

} // namespace

namespace os2::pm {

void moveFocusByKey(HWND hwnd)
{
    setFocus(hwnd, Qt::TabFocusReason, false);
}

HWND keyTarget(Window& topLevel)
{
    const auto usable = [&](HWND hwnd) {
        return WinIsChild(hwnd, topLevel.handle()) && WinIsWindowVisible(hwnd) && takesInput(hwnd);
    };
    const HWND remembered = topLevel.get(&State::focus);
    if (usable(remembered) || (WinIsChild(remembered, topLevel.handle()) && !usable(topLevel.handle())))
        return remembered;
    const HWND chosenByQt = qtFocusIn(topLevel);
    if (usable(chosenByQt) && WinQueryClassName(chosenByQt) != WC_MENU)
        return chosenByQt;
    const HWND client = WinWindowFromID(topLevel.handle(), FID_CLIENT);
    return client ? client : topLevel.handle();
}

bool wantsActivation(Window& topLevel)
{
    if (!topLevel.control())
        return false;
    // An owned dialog with nothing to press only informs, beside the window in which the user works.
    return !topLevel.owner() || !isFrame(topLevel) || WinWindowFromID(topLevel.handle(), FID_CLIENT) ||
           !pushButtonsOf(topLevel.handle()).empty();
}

void passActivationOn(Window& topLevel)
{
    if (WinQueryActiveWindow() != topLevel.handle())
        return;
    // With no heir the focus still goes, since a field stores its text when it loses it.
    if (!WinIsWindowVisible(topLevel.owner()) || !WinSetActiveWindow(topLevel.owner()))
        tell(G_focusWindow.exchange(NULLHANDLE), WM_SETFOCUS, NULLHANDLE, FALSE);
}

void followActivation(Window& topLevel)
{
    bool active = false;
    withWidget(topLevel, [&](QWidget& widget) { active = isActive(widget) && widget.isVisible(); });
    if (active && isFrame(topLevel))
        setFocus(keyTarget(topLevel), Qt::ActiveWindowFocusReason, false);
}

void followFocus(Window& window)
{
    if (qtFocusIn(*window.topLevel()) == window.handle())
        setFocus(window.handle(), Qt::OtherFocusReason, false);
}

} // namespace os2::pm

BOOL WinSetFocus(HWND hwnd)
{
    return setFocus(hwnd, Qt::OtherFocusReason, true);
}

HWND WinQueryFocus()
{
    const HWND hwnd = G_focusWindow;
    return WinIsWindow(hwnd) ? hwnd : NULLHANDLE;
}

BOOL WinSetActiveWindow(HWND frame)
{
    const auto window = findWindow(frame);
    return window && WinSetFocus(keyTarget(*window->topLevel()));
}

HWND WinQueryActiveWindow()
{
    const auto window = findWindow(G_focusWindow);
    return window ? window->topLevel()->handle() : NULLHANDLE;
}
