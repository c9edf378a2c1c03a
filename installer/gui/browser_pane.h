#pragma once
/// What the two panes of the database browser have in common.

#include "rtl/helpers/window/cnrh.h"
#include "rtl/helpers/window/winh.h"

#include <map>

/// A dialog around a container. The object belongs to its window.
class BrowserPane {
public:
    BrowserPane(const BrowserPane&) = delete;
    virtual ~BrowserPane();

    /// The end of both dialog procedures.
    static MRESULT defaultProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

protected:
    /// `layout` must outlive the pane.
    BrowserPane(HWND hwnd, std::span<const WINHADJUSTITEM> layout, std::initializer_list<ULONG> contextMenus);

    /// Opens one of the context menus on a record, or on the background for null.
    void showMenu(ULONG menuId, PRECORDCORE record);
    /// Changes one of G_browserViews, here, in the profile and in the menu bar. False when that is its value already.
    static bool chooseView(ULONG& setting, ULONG view);

    const HWND m_hwnd;
    const HWND m_container;
    /// The subject of the latest context menu; whoever frees that record resets this.
    PRECORDCORE m_menuRecord = nullptr;

private:
    void layOut(const SWP* position);

    const std::span<const WINHADJUSTITEM> m_layout;
    WINHADJUSTCACHE m_firstPositions{};
    std::map<ULONG, HWND> m_menus;
};
