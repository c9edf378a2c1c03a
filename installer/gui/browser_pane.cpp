/*
 * Gives a dialog around a container its resizing, context menus, help and keyboard handling. The
 * constructor stores the object in the window word, and defaultProcedure finds it there for each
 * message that the derived pane's procedure passes on. On WM_DESTROY it deletes the object, so a
 * pane must be created with new and must not be used after that message.
 */
#include "installer/gui/browser_pane.h"

#include "installer/gui/browser.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/settings.h"

#include <os2/menus.h>

#include <utility>

BrowserPane::BrowserPane(HWND hwnd, std::span<const WINHADJUSTITEM> layout, std::initializer_list<ULONG> contextMenus)
    : m_hwnd(hwnd), m_container(WinWindowFromID(hwnd, id::PaneContainer)), m_layout(layout)
{
    guiSetControlsFont(hwnd);
    // Without a position this only notes where the controls are now; later sizes are measured from
    // there.
    layOut(nullptr);
    for (const ULONG menuId : contextMenus)
        m_menus[menuId] = WinLoadMenu(HWND_OBJECT, NULLHANDLE, menuId);
    WinSetWindowPtr(hwnd, QWL_USER, this);
}

BrowserPane::~BrowserPane()
{
    WinSetWindowPtr(m_hwnd, QWL_USER, nullptr);
    for (const auto& [menuId, menu] : m_menus)
        WinDestroyWindow(menu);
    // Without a layout, the call frees what the cache holds.
    winhAdjustControls(m_hwnd, nullptr, 0, nullptr, &m_firstPositions);
}

void BrowserPane::layOut(const SWP* position)
{
    if (!position || position->fl & SWP_SIZE)
        winhAdjustControls(m_hwnd, m_layout.data(), m_layout.size(), position, &m_firstPositions);
}

void BrowserPane::showMenu(ULONG menuId, PRECORDCORE record)
{
    const HWND menu = m_menus.at(menuId);
    guiCheckViews(menu);
    m_menuRecord = record;
    cnrhShowContextMenu(m_container, record, menu, m_hwnd);
}

bool BrowserPane::chooseView(ULONG& setting, ULONG view)
{
    if (std::exchange(setting, view) == view)
        return false;
    guiSaveSettings();
    guiCheckViews(WinWindowFromID(G_browser.frame, FID_MENU));
    return true;
}

MRESULT BrowserPane::defaultProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* const pane = os2::windowData<BrowserPane>(hwnd);
    // Messages can come before the object is stored; as WM_NULL they match no case and go to the
    // default procedure.
    switch (pane ? msg : WM_NULL) {
    case WM_WINDOWPOSCHANGED: pane->layOut(pointerFrom<SWP>(mp1)); break;
    case WM_MENUEND:
        // Takes away the mark that the open menu had put on its record.
        return WinSendMsg(pane->m_container, CM_SETRECORDEMPHASIS, MPFROMP(pane->m_menuRecord),
                          MPFROM2SHORT(FALSE, CRA_SOURCE));
    case WM_SYSCOMMAND:
    case WM_HELP: return WinPostMsg(G_browser.frame, msg, mp1, mp2);
    case WM_CONTROL:
        if (mp1 == MPFROM2SHORT(id::PaneContainer, CN_HELP))
            return guiDisplayHelp(panel::Browser);
        break;
    case WM_CHAR:
        if (guiSwitchPaneByKey(mp1, mp2))
            return TRUE;
        break;
    // The virtual destructor ends the derived pane as well.
    case WM_DESTROY: delete pane; break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
