/*
 * Carries items from one window to another in two ways. DrgDrag captures the mouse and runs its
 * own message loop until the button is released, then offers the items to the window there;
 * DrgLazyDrag only puts them into G_picked, where they wait for DrgLazyDrop. Both offer them by
 * DM_DROP, going up from the target through its ancestors.
 */
#include <os2/drag.h>

#include <mutex>
#include <utility>

namespace {

std::mutex G_pickedMutex;
std::shared_ptr<DRAGINFO> G_picked;

/// The innermost visible window of the program at a point of the desktop.
HWND windowAt(POINTL point, HWND parent = HWND_DESKTOP)
{
    for (const HWND child : os2::childWindows(parent)) {
        RECTL area{};
        if (WinIsWindowShowing(child) && WinQueryWindowRect(child, &area) &&
            WinMapWindowRect(child, HWND_DESKTOP, &area) && area.contains(point))
            return windowAt(point, child);
    }
    // With no child at the point this is the parent itself, at the outermost level the desktop,
    // which offer refuses.
    return parent;
}

/// Returns the window, or the nearest of its ancestors, that took the items.
HWND offer(HWND target, DRAGINFO& info)
{
    for (; target && target != HWND_DESKTOP; target = WinQueryWindow(target, QW_PARENT))
        if (WinIsWindowEnabled(target) && WinSendMsg(target, DM_DROP, MPFROMP(&info)))
            return target;
    return NULLHANDLE;
}

/// Dispatches all but the input until the drag ends; gives where the items were dropped, on the desktop.
std::optional<POINTL> followMouse(HWND source, HPOINTER image)
{
    for (QMSG message{}; WinIsWindow(source);) {
        WinSetPointer(image);
        if (!WinGetMsg(&message)) {
            // The quit message ended this loop only; posted again, it reaches the loop outside
            // too.
            WinPostMsg(message.hwnd, WM_QUIT);
            break;
        }
        if (message.msg == WM_BUTTON2UP) {
            POINTL point = POINTFROMMP(message.mp1);
            WinMapWindowPoints(message.hwnd, HWND_DESKTOP, &point);
            return point;
        }
        if (message.msg == WM_CHAR && os2::Key(message.mp1, message.mp2).isPress(VK_ESC))
            break;
        if (message.msg != WM_CHAR && (message.msg < WM_MOUSEFIRST || message.msg > WM_MOUSELAST))
            WinDispatchMsg(&message);
    }
    return std::nullopt;
}

} // namespace

HWND DrgDrag(DRAGINFO& info, const DRAGIMAGE& image)
{
    if (!WinSetCapture(info.hwndSource))
        return NULLHANDLE;
    const auto drop = followMouse(info.hwndSource, image.hImage);
    // The capture and the pointer are given back before the offer, whose receiver may run for long
    // or open windows.
    WinSetCapture(NULLHANDLE);
    WinSetPointer(WinQuerySysPointer(SPTR_ARROW));
    if (!drop)
        return NULLHANDLE;
    info.ptlDrop = *drop;
    return offer(windowAt(*drop), info);
}

BOOL DrgLazyDrag(std::shared_ptr<DRAGINFO> info, const DRAGIMAGE& image)
{
    {
        const std::lock_guard lock(G_pickedMutex);
        // Items already picked up block new ones only while their source window exists.
        if (!info || (G_picked && WinIsWindow(G_picked->hwndSource)))
            return FALSE;
        G_picked = std::move(info);
    }
    WinSetPointer(image.hImage);
    return TRUE;
}

BOOL DrgLazyDrop(HWND target)
{
    std::unique_lock lock(G_pickedMutex);
    const auto info = std::exchange(G_picked, nullptr);
    // Unlocked before any message is sent: a receiver that calls DrgLazyDrag or DrgLazyDrop would
    // otherwise lock the mutex again.
    lock.unlock();
    if (!info)
        return FALSE;
    WinSetPointer(WinQuerySysPointer(SPTR_ARROW));
    WinQueryPointerPos(&info->ptlDrop);
    const HWND taker = offer(target, *info);
    // The source is told even when nobody took the items, then with NULLHANDLE; they are no longer
    // picked up either way.
    WinSendMsg(info->hwndSource, DM_DROPNOTIFY, MPFROMP(info.get()), taker);
    return taker != NULLHANDLE;
}
