#include "rtl/helpers/controls/cctl_menu_button.h"

#include "rtl/helpers/controls/subclass.h"

#include <os2/controls.h>
#include <os2/menus.h>

#include <utility>

namespace {

class MenuButton {
public:
    MenuButton(HWND hwnd, HMODULE module, ULONG menuId) : m_hwnd(hwnd), m_module(module), m_menuId(menuId) {}

    MRESULT press();
    MRESULT release();
    MRESULT endMenu();

    PFNWP oldProcedure = nullptr;

private:
    void openMenu();

    const HWND m_hwnd;
    const HMODULE m_module;
    const ULONG m_menuId;
    /// It is destroyed with the button, which owns it.
    HWND m_loadedMenu = NULLHANDLE;
    bool m_down = false;
    bool m_menuOpen = false;
};

MRESULT MenuButton::press()
{
    if (WinIsWindowEnabled(m_hwnd)) {
        m_down = true;
        WinSetFocus(m_hwnd);
        WinSetCapture(m_hwnd);
        WinSendMsg(m_hwnd, BM_SETHILITE, TRUE);
    }
    return TRUE;
}

MRESULT MenuButton::release()
{
    if (!std::exchange(m_down, false))
        return TRUE;
    WinSetCapture(NULLHANDLE);
    if (m_menuOpen || !WinIsWindowEnabled(m_hwnd))
        endMenu();
    else
        openMenu();
    return TRUE;
}

MRESULT MenuButton::endMenu()
{
    m_menuOpen = false;
    WinSendMsg(m_hwnd, BM_SETHILITE, FALSE);
    return 0;
}

void MenuButton::openMenu()
{
    const HWND hwnd = m_hwnd;
    if (m_menuId && !m_loadedMenu)
        m_loadedMenu = WinLoadMenu(hwnd, m_module, m_menuId);
    const HWND menu =
        m_menuId
            ? m_loadedMenu
            : HWNDFROMMP(WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_COMMAND, WinQueryWindowUShort(hwnd, QWS_ID)));
    RECTL button;
    if (!WinQueryWindowRect(hwnd, &button))
        return; // the owner has destroyed the button, and this record with it
    m_menuOpen = WinPopupMenu(hwnd, hwnd, menu, button.xLeft, button.yTop - 1, PU_ABOVE);
    if (!m_menuOpen)
        endMenu();
}

} // namespace

BOOL ctlMenuButtonFromButton(HWND hwndButton, HMODULE module, ULONG menuId)
{
    return ctl::attach(hwndButton, ctl_fnwpMenuButton, std::make_unique<MenuButton>(hwndButton, module, menuId)) !=
           nullptr;
}

MRESULT ctl_fnwpMenuButton(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* button = os2::windowData<MenuButton>(hwnd);
    if (!button)
        return 0;
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return button->press();
    case WM_BUTTON1UP: return button->release();
    case WM_BUTTON1CLICK: return TRUE;
    case WM_SETFOCUS: return 0;
    case WM_COMMAND: WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), msg, mp1, mp2); return 0;
    case WM_MENUEND: return button->endMenu();
    case WM_DESTROY: return ctl::detach(hwnd, button);
    }
    return button->oldProcedure(hwnd, msg, mp1, mp2);
}
