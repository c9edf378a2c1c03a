/*
 * Builds and edits OS/2 menus by sending MM_ messages to the menu window. Items, separators and
 * submenus are all inserted through one helper, which checks the window first so that a failure
 * shows as MIT_ERROR. The functions that change a label read the whole text, edit the copy and
 * write it back, and an empty text counts as "no such item".
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"

#include <os2/menus.h>

namespace {

constexpr std::string_view Ellipsis = "...";

SHORT insert(HWND menu, const MENUITEM& item, PCSZ text)
{
    // A window that has gone answers 0, which would pass for a position.
    if (!WinIsWindow(menu))
        return MIT_ERROR;
    return static_cast<SHORT>(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text)));
}

std::string textOf(HWND menu, USHORT id)
{
    std::string text;
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, TRUE), MPFROMP(&text));
    return text;
}

BOOL setText(HWND menu, USHORT id, const std::string& text)
{
    return WinSendMsg(menu, MM_SETITEMTEXT, MPFROM2SHORT(id, TRUE), MPFROMP(text.c_str()));
}

} // namespace

SHORT winhAddMenuItem(HWND menu, SHORT position, USHORT id, PCSZ text, USHORT style, USHORT attribute)
{
    // MENUITEM takes the ID after style and attribute, unlike the parameters here, so the order of
    // the braces matters. The submenu handle stays null.
    return insert(menu, {position, style, attribute, id}, text);
}

HWND winhAddSubmenu(HWND menu, SHORT position, USHORT id, PCSZ text, USHORT style, USHORT firstId, PCSZ firstText,
                    USHORT firstStyle, USHORT firstAttribute)
{
    // The submenu starts under HWND_OBJECT and thus off the screen, with the menu as its owner.
    const HWND submenu = WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP, 0);
    const MENUITEM item{position, static_cast<USHORT>(style | MIS_SUBMENU), 0, id, submenu};
    if (!submenu || insert(menu, item, text) == MIT_ERROR)
        return submenu;
    WinSetWindowUShort(submenu, QWS_ID, id);
    // An ID of 0 means no first item, and the submenu stays empty.
    if (firstId)
        winhAddMenuItem(submenu, 0, firstId, firstText, firstStyle, firstAttribute);
    return submenu;
}

SHORT winhAddMenuSeparator(HWND menu, SHORT position, USHORT id)
{
    return winhAddMenuItem(menu, position, id, "", MIS_SEPARATOR, 0);
}

PSZ winhGetMenuItemText(HWND menu, USHORT id)
{
    // Null stands for an empty text. Otherwise the caller gets a heap copy of its own, independent
    // of the menu.
    const std::string text = textOf(menu, id);
    return text.empty() ? nullptr : heap::copy(text);
}

BOOL winhExtendMenuItemText(HWND menu, USHORT id, PCSZ text, BOOL tab)
{
    std::string label = textOf(menu, id);
    if (label.empty() || !text)
        return FALSE;
    // Only the first extension gets a tab, as a label has one column for keys: "Open" plus "F3"
    // gives "Open\tF3", and adding "F4" then gives "Open\tF3 F4".
    if (tab)
        label += label.find('\t') == label.npos ? '\t' : ' ';
    return setText(menu, id, label + text);
}

void winhStripMenuEllipsis(HWND menu, USHORT id)
{
    std::string label = textOf(menu, id);
    // Only the three dots go, and what follows them stays: "Open...\tF3" becomes "Open\tF3". A
    // label without dots is not written back.
    if (const std::size_t at = label.find(Ellipsis); at != label.npos)
        setText(menu, id, label.erase(at, Ellipsis.size()));
}

SHORT winhFindMenuItemAtPoint(HWND menu, const POINTL* point, RECTL* rectangle)
{
    const MRESULT count = WinSendMsg(menu, MM_QUERYITEMCOUNT);
    for (MPARAM position = 0; position < count; ++position) {
        const auto id = static_cast<SHORT>(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, position));
        // FALSE keeps the lookup to this menu level. The rectangle is overwritten for each item
        // tried, so it is meaningful only when an ID is returned.
        if (WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(rectangle)) &&
            rectangle->contains(*point))
            return id;
    }
    return MIT_ERROR;
}
