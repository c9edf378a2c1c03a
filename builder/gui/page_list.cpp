// The page of the script notebook that lists the installer's pages.

#include "builder/gui/notebook_pages.h"
#include "builder/gui/object_thread.h"
#include "builder/gui/page_dialogs.h"
#include "builder/gui/page_support.h"
#include "rtl/helpers/window/cnrh.h"

#include <os2/menus.h>

#include <utility>

namespace {

class PageList {
public:
    PageList(HWND hwnd, const NOTEBOOKPARAM& parameter)
        : m_hwnd(hwnd), m_body(std::get<SCDorvakTag*>(parameter.edited)->getBody()),
          m_buttonMenu(WinLoadMenu(HWND_DESKTOP, NULLHANDLE, id::PagesMenu))
    {
        m_view.container = WinWindowFromID(hwnd, id::PagesContainer);
        m_view.popupMenu = WinLoadMenu(m_view.container, NULLHANDLE, id::PagesMenu);
        viewSetupPages(m_view.container, &m_view);
        postRequest(parameter.objectWindow, OWM_FILLPAGES, {hwnd, m_view.container, &m_body});
    }

    ~PageList()
    {
        WinDestroyWindow(m_buttonMenu);
        WinDestroyWindow(m_view.popupMenu);
    }

    bool handle(ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_COMMAND)
            command(SHORT1FROMMP(mp1));
        else if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == CN_CONTEXTMENU)
            showContextMenu(pointerFrom<RECORDCORE>(mp2));
        else if (msg == WM_MENUEND)
            WinSendMsg(m_view.container, CM_SETRECORDEMPHASIS, MPFROMP(std::exchange(m_contextRow, nullptr)),
                       MPFROM2SHORT(FALSE, CRA_SOURCE));
        else
            return false;
        return true;
    }

private:
    void command(ULONG id)
    {
        switch (id) {
        case id::PagesAdd: return showButtonMenu();
        case id::PagesRemove: return remove();
        case id::AddTextPage: return add(SCPageType::Text);
        case id::AddReadmePage: return add(SCPageType::Readme);
        case id::AddContainerPage: return add(SCPageType::Container);
        case id::AddConfigurePage: return add(SCPageType::Configure);
        case id::EditPage: return edit();
        }
    }

    /// The container is asked each time, so no row is remembered beyond its life.
    PageRow* selectedRow() const
    {
        return pointerFrom<PageRow>(WinSendMsg(m_view.container, CM_QUERYRECORDEMPHASIS, 0, CRA_SELECTED));
    }

    SCPageTag* pageOf(const PageRow* row) const { return row ? m_body.findPageByIndex(row->index) : nullptr; }

    void showButtonMenu() const
    {
        SWP button{};
        WinQueryWindowPos(WinWindowFromID(m_hwnd, id::PagesAdd), &button);
        WinEnableMenuItem(m_buttonMenu, id::EditPage, selectedRow() != nullptr);
        WinPopupMenu(m_hwnd, m_hwnd, m_buttonMenu, button.x, button.y);
    }

    void showContextMenu(PRECORDCORE row)
    {
        m_contextRow = row;
        WinEnableMenuItem(m_view.popupMenu, id::EditPage, row != nullptr);
        cnrhShowContextMenu(m_view.container, row, m_view.popupMenu, m_hwnd);
    }

    USHORT freeIndex() const
    {
        USHORT index = m_body.countPages() + 1;
        while (m_body.findPageByIndex(index))
            ++index;
        return index;
    }

    void add(SCPageType type)
    {
        SCPageTag page;
        page.setType(type);
        page.setIndex(freeIndex());
        if (!runPageDialog(m_hwnd, page))
            return;
        if (const SCPageTag* added = m_body.list<SCPageTag>().add(page))
            viewFillPages(m_view.container, {&added, 1});
    }

    void edit()
    {
        PageRow* row = selectedRow();
        if (SCPageTag* page = pageOf(row); page && runPageDialog(m_hwnd, *page))
            viewUpdatePage(m_view.container, *page, *row, true);
    }

    void remove()
    {
        PageRow* row = selectedRow();
        if (const SCPageTag* page = pageOf(row)) {
            m_body.removePageById(page->getId());
            viewRemoveRecords(m_view.container, row, 1);
        }
    }

    HWND m_hwnd;
    SCBodyTag& m_body;
    HWND m_buttonMenu;
    CNRVIEW m_view;
    PRECORDCORE m_contextRow = nullptr;
};

} // namespace

MRESULT fnwpPagePageTag(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<PageList>(hwnd, msg, mp1, mp2);
}
