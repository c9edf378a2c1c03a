/*
 * Gives the default answer to messages that a window's own procedure leaves alone. Keys, mouse
 * buttons and help requests move on to an owner or parent, whose procedure may send them here
 * again, so they climb one window at a time. Text queries and changes work on the text stored in
 * the window, and a change of position is broken down into WM_SIZE.
 */
#include "platform/pm/control.h"
#include "platform/pm/controls/help_tables.h"
#include "platform/pm/tree.h"

using namespace os2;
using namespace os2::pm;

namespace {

/// Where what a window does not want goes next. A frame inside another window belongs to that, whoever owns it, and
/// nothing leaves a top-level frame.
HWND nextInLine(const Window& window)
{
    return isFrame(window) || !window.owner() ? window.parent() : window.owner();
}

MRESULT passOnKey(const Window& window, MPARAM mp1, MPARAM mp2)
{
    // F1 without Shift, Ctrl or Alt becomes a WM_HELP posted to the same window. Combined with one
    // of them, it travels on like other keys.
    if (const Key key(mp1, mp2); key.isPress(VK_F1) && !(key.flags & (KC_SHIFT | KC_CTRL | KC_ALT))) {
        WinPostMsg(window.handle(), WM_HELP, window.id(), CMDSRC_ACCELERATOR);
        return TRUE;
    }
    return WinSendMsg(nextInLine(window), WM_CHAR, mp1, mp2);
}

MRESULT passOnButton(const Window& window, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    POINTL point = POINTFROMMP(mp1);
    // Buttons pressed on a control stay there. For other windows the point is converted to the
    // owner's coordinates, which also fails, and so ends the journey, when there is no valid
    // owner.
    if (window.control() || !WinMapWindowPoints(window.handle(), window.owner(), &point))
        return FALSE;
    return WinSendMsg(window.owner(), msg, MPFROM2SHORT(point.x, point.y), mp2);
}

MRESULT passOnHelp(const Window& window, MPARAM mp1, MPARAM mp2)
{
    // A frame asks its client first, so the client does not ask back.
    const auto frame = findWindow(window.id() == FID_CLIENT ? window.parent() : window.handle());
    // The climb stops at the first frame for which help was shown. Otherwise a top-level frame
    // asks its owner and an inner one its parent.
    if (!frame || showHelpFor(frame->handle()))
        return 0;
    return WinSendMsg(frame->isTopLevel() ? frame->owner() : frame->parent(), WM_HELP, mp1, mp2);
}

void explainChange(HWND hwnd, const SWP& now, const SWP& before)
{
    // A mere move sends nothing. WM_SIZE carries the old size in the first parameter and the new
    // one in the second.
    if (now.fl & SWP_SIZE)
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(before.cx, before.cy), MPFROM2SHORT(now.cx, now.cy));
}

} // namespace

namespace os2::pm {

bool takeText(Window& window, const WNDPARAMS& parameters)
{
    if (!(parameters.fsStatus & WPM_TEXT))
        return false;
    window.update([&](Window::State& state) { state.text = parameters.pszText ? parameters.pszText : ""; });
    return true;
}

bool giveText(std::string_view text, WNDPARAMS& parameters)
{
    // On entry cchText is the buffer's size including the final zero, on return the length of the
    // text. "Hello" with a size of 4 is stored as "Hel" and returns 3; if only the length is asked
    // for, it returns 5.
    if ((parameters.fsStatus & WPM_TEXT) && parameters.cchText > 0) {
        text = text.substr(0, parameters.cchText - 1);
        parameters.pszText[text.copy(parameters.pszText, text.size())] = '\0';
    }
    parameters.cchText = static_cast<ULONG>(text.size());
    return parameters.fsStatus & (WPM_TEXT | WPM_CCHTEXT);
}

} // namespace os2::pm

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return 0;
    switch (msg) {
    // Marks the window as painted; an area left invalid would bring WM_PAINT again and again.
    case WM_PAINT: WinValidateRect(hwnd, nullptr); return 0;
    // Closing ends the message loop; the window itself is not destroyed here.
    case WM_CLOSE: WinPostMsg(NULLHANDLE, WM_QUIT); return 0;
    case WM_SETWINDOWPARAMS: return takeText(*window, *pointerFrom<WNDPARAMS>(mp1));
    case WM_QUERYWINDOWPARAMS: return giveText(window->text(), *pointerFrom<WNDPARAMS>(mp1));
    // The parameter points to two SWP structures, the new position first and the old one second.
    case WM_WINDOWPOSCHANGED: explainChange(hwnd, pointerFrom<SWP>(mp1)[0], pointerFrom<SWP>(mp1)[1]); return 0;
    case WM_CONTROLPOINTER: return mp2;
    case WM_HELP: return passOnHelp(*window, mp1, mp2);
    case WM_CHAR: return passOnKey(*window, mp1, mp2);
    }
    // The range starts after WM_MOUSEMOVE, so mouse movement is not passed to the owner.
    return msg > WM_MOUSEMOVE && msg <= WM_MOUSELAST ? passOnButton(*window, msg, mp1, mp2) : 0;
}
