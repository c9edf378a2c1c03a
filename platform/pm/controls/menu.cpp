/*
 * Implements menu bars, popup menus and submenus as Qt menus whose actions mirror a list of item
 * records. Messages find an item by its id, change its record and then have show() copy the record
 * to the action. A submenu is a menu of its own, tied to the one above by its owner; a chosen item
 * climbs these owners to learn which window gets WM_COMMAND. The functions at the end build menus
 * from templates and wrap the messages, so they work through window handles and not on the items
 * directly.
 */
#include "platform/pm/controls/editing.h"
#include "platform/pm/tree.h"

#include <os2/menus.h>
#include <os2/templates.h>

#include <QMenu>
#include <QMenuBar>

namespace os2::pm {
namespace {

/// mp1 = (id, whether to look in submenus), mp2 = (mask, new attributes). What WinEnableMenuItem and
/// WinCheckMenuItem send.
constexpr ULONG MM_SETITEMATTR = 0x0185;

/// A menu bar, a popup menu or a submenu. A submenu is an object window, owned by the menu that lists it.
class Menu : public WidgetControl<QWidget> {
public:
    using WidgetControl::WidgetControl;

    MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        // A submenu is no child window of this menu, so it has to be destroyed here. The items are
        // copied on Qt's thread first, and the loop runs over that copy.
        if (msg == WM_DESTROY)
            for (const Item& item : onQtThread([this] { return m_items; }))
                WinDestroyWindow(item.record.hwndSubMenu);
        return Control::message(msg, mp1, mp2);
    }

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        if (creation.flStyle & MS_ACTIONBAR) {
            auto* bar = new QMenuBar;
            bar->setNativeMenuBar(false);
            return bar;
        }
        auto* popup = new QMenu;
        QObject::connect(popup, &QMenu::aboutToHide, [this] { closed(); });
        return popup;
    }

    bool takesInputDirectly() const override { return true; }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        switch (msg) {
        case MM_INSERTITEM: return MPFROMLONG(mp1 ? insert(*pointerFrom<MENUITEM>(mp1), textFrom(mp2)) : MIT_ERROR);
        case MM_QUERYITEMCOUNT: return m_items.size();
        case MM_ITEMIDFROMPOSITION: return mp1 < m_items.size() ? m_items[mp1].record.id : MPFROMLONG(MIT_ERROR);
        // Answers with the number of items left in this menu, whether or not the id was found, and
        // also when the item deleted was in a submenu.
        case MM_DELETEITEM: handleForItem(msg, mp1, mp2); return m_items.size();
        case MM_SETITEMATTR:
        case MM_QUERYITEMATTR:
        case MM_SETITEMTEXT:
        case MM_QUERYITEMTEXT:
        case MM_QUERYITEMRECT: return handleForItem(msg, mp1, mp2).value_or(FALSE);
        default: return std::nullopt;
        }
    }

    // False for a menu bar, which cannot pop up. The flag set here lets closed() tell this menu
    // from a submenu that merely folds up.
    bool popUp(QPoint position, bool above)
    {
        auto* popup = qobject_cast<QMenu*>(window().widget());
        if (!popup)
            return false;
        m_poppedUp = true;
        // Keeps the click that closes the menu from being passed on to the widget beneath it.
        popup->setAttribute(Qt::WA_NoMouseReplay, above);
        // With a height of 100 and a position of y = 300 the top goes to 201, so the menu's last
        // row of pixels lies on 300.
        popup->popup(position - QPoint(0, above ? popup->sizeHint().height() - 1 : 0));
        return true;
    }

private:
    struct Item {
        MENUITEM record;
        std::string text;
        QAction* action;
    };

    static Menu* menuOf(HWND hwnd)
    {
        const WindowPtr window = findWindow(hwnd);
        return window && window->widget() ? window->controlAs<Menu>() : nullptr;
    }

    LONG insert(const MENUITEM& record, std::string_view text)
    {
        // A negative position and one past the end both append: with 3 items, -1 and 9 become 3.
        const bool atEnd = record.iPosition < 0 || std::cmp_greater_equal(record.iPosition, m_items.size());
        const LONG position = atEnd ? static_cast<LONG>(m_items.size()) : record.iPosition;
        const Menu* submenu = menuOf(record.hwndSubMenu);
        // Checked before the action is made, so a refused item leaves nothing behind. A menu
        // listed within itself would make the searches through submenus endless.
        if (record.afStyle & MIS_SUBMENU && (!submenu || submenu == this))
            return MIT_ERROR;

        auto* action = new QAction(&widget());
        action->setSeparator(record.afStyle & MIS_SEPARATOR);
        if (record.afStyle & MIS_SUBMENU) {
            action->setMenu(qobject_cast<QMenu*>(&submenu->widget()));
            // chosen() follows this owner upwards to find the top menu.
            submenu->window().update([this](Window::State& state) { state.owner = window().handle(); });
        }
        QObject::connect(action, &QAction::triggered, [this, action] { chosen(action); });
        // The action goes before the one now at this position, so this must come ahead of the
        // insertion into m_items. That keeps both in the same order.
        widget().insertAction(atEnd ? nullptr : m_items[position].action, action);
        show(*m_items.insert(m_items.begin() + position, {record, std::string(text), action}));
        return position;
    }

    void show(const Item& item) const
    {
        const bool checked = item.record.afAttribute & MIA_CHECKED;
        item.action->setText(window().toQtLabel(item.text));
        item.action->setEnabled(!(item.record.afAttribute & MIA_DISABLED));
        // An item is checkable only while it is checked, so an unchecked one shows no empty box.
        item.action->setCheckable(checked);
        item.action->setChecked(checked);
    }

    /// Gives nothing when there is no such item.
    std::optional<MRESULT> handleForItem(ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        // This menu's own items come first, then the submenus in order if the second half of mp1
        // asks for them. With an id used twice, the first one found in that order is taken.
        for (std::size_t position = 0; position < m_items.size(); ++position)
            if (m_items[position].record.id == SHORT1FROMMP(mp1))
                return handleAt(position, msg, mp2);
        if (SHORT2FROMMP(mp1))
            for (const Item& item : m_items)
                if (Menu* submenu = menuOf(item.record.hwndSubMenu))
                    if (const auto result = submenu->handleForItem(msg, mp1, mp2))
                        return result;
        return std::nullopt;
    }

    MRESULT handleAt(std::size_t position, ULONG msg, MPARAM mp2)
    {
        Item& item = m_items[position];
        item.record.iPosition = static_cast<SHORT>(position);
        USHORT& attributes = item.record.afAttribute;
        switch (msg) {
        case MM_DELETEITEM: remove(position); return TRUE;
        case MM_QUERYITEMATTR: return attributes & mp2;
        case MM_QUERYITEMTEXT: return answerText(item.text, mp2);
        case MM_QUERYITEMRECT: return answer(rectangleOf(item.action), mp2);
        case MM_SETITEMTEXT: item.text = textFrom(mp2); break;
        // Takes the bits under the mask from the new value and keeps the others. Attributes 0110
        // with mask 0011 and new value 0001: the difference is 0111, under the mask 0011, and the
        // result 0101.
        case MM_SETITEMATTR: attributes ^= (attributes ^ SHORT2FROMMP(mp2)) & SHORT1FROMMP(mp2); break;
        }
        // Only the two messages that change an item get this far. Deletion has to return earlier,
        // as its item no longer exists.
        show(item);
        return TRUE;
    }

    template <class T>
    static bool answer(const T& value, MPARAM target)
    {
        if (target)
            *pointerFrom<T>(target) = value;
        return target != 0;
    }

    RECTL rectangleOf(QAction* action) const
    {
        // Presentation Manager counts y from the bottom and Qt from the top, so the rectangle is
        // turned over within the height of the menu.
        if (const auto* popup = qobject_cast<QMenu*>(&widget()))
            return flipped(popup->actionGeometry(action), popup->sizeHint().height());
        return window().fromQt(static_cast<QMenuBar&>(widget()).actionGeometry(action));
    }

    void remove(std::size_t position)
    {
        delete m_items[position].action;
        // The handle is copied into the lambda because the item holding it is erased on the next
        // line.
        window().later([submenu = m_items[position].record.hwndSubMenu] { WinDestroyWindow(submenu); });
        m_items.erase(m_items.begin() + position);
    }

    void chosen(const QAction* action) const
    {
        // The search cannot fail: remove() deletes an action together with its item, so an action
        // that still fires is in the list.
        const Item& item = *std::ranges::find(m_items, action, &Item::action);
        // Qt has toggled the check mark, which is the program's to change.
        show(item);
        const Menu* root = this;
        // From a submenu of a submenu this takes two steps up, and stops at the first menu whose
        // owner is not a menu. That owner gets the command.
        while (const Menu* above = menuOf(root->window().owner()))
            root = above;
        WinPostMsg(root->window().owner(), WM_COMMAND, item.record.id, CMDSRC_MENU);
    }

    void closed()
    {
        // Resetting the flag while reading it gives one WM_MENUEND for each popUp().
        if (std::exchange(m_poppedUp, false))
            WinPostMsg(window().owner(), WM_MENUEND, window().id(), window().handle());
    }

    std::vector<Item> m_items;
    bool m_poppedUp = false;
};

const ControlClass<Menu> menuClass(WC_MENU, true);

HWND createMenu(const MenuTemplate& items, HWND parent, HWND owner, ULONG style, ULONG id)
{
    using Kind = MenuItemTemplate::Kind;

    const HWND menu = WinCreateWindow(parent, WC_MENU, "", style, 0, 0, 0, 0, owner, HWND_BOTTOM, id);
    if (!menu)
        return NULLHANDLE;
    for (const MenuItemTemplate& item : items) {
        MENUITEM record{.afStyle = item.style, .afAttribute = item.attributes, .id = item.id};
        record.afStyle |= item.kind == Kind::Separator ? MIS_SEPARATOR : MIS_TEXT;
        if (item.kind == Kind::Submenu) {
            record.afStyle |= MIS_SUBMENU;
            // The submenu must exist before its item is inserted, since insert() refuses a submenu
            // item without one. The recursion builds it complete with its own items.
            record.hwndSubMenu = createMenu(item.items, HWND_OBJECT, menu, 0, item.id);
        }
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&record), MPFROMP(item.text.c_str()));
    }
    return menu;
}

// The mask holds just this attribute, so the item's others stay as they are. TRUE has submenus
// searched too.
BOOL setAttribute(HWND menu, USHORT id, USHORT attribute, bool on)
{
    return WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(attribute, on ? attribute : 0));
}

} // namespace
} // namespace os2::pm

using namespace os2::pm;

HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id)
{
    // Loaded before the old bar is destroyed, so that a missing template leaves the frame's menu
    // untouched.
    const auto items = os2::loadMenuTemplate(module, id);
    if (!items)
        return NULLHANDLE;
    // Only a frame directly on the desktop gets a menu bar. For any other owner the menu is made
    // as an object window, ready for WinPopupMenu().
    if (WinQueryClassName(owner) != WC_FRAME || WinQueryWindow(owner, QW_PARENT) != HWND_DESKTOP)
        return createMenu(*items, HWND_OBJECT, owner, 0, id);

    // The old bar goes first, because the new one takes the same id, FID_MENU.
    WinDestroyWindow(WinWindowFromID(owner, FID_MENU));
    const HWND bar = createMenu(*items, owner, owner, WS_VISIBLE | MS_ACTIONBAR, FID_MENU);
    WinSendMsg(owner, WM_UPDATEFRAME);
    return bar;
}

BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, ULONG options)
{
    const WindowPtr window = findWindow(menu);
    Menu* control = window ? window->controlAs<Menu>() : nullptr;
    POINTL point{x, y};
    // The new owner is the window that will receive WM_COMMAND and WM_MENUEND for this menu.
    if (!control || !WinMapWindowPoints(parent, HWND_DESKTOP, &point) || !WinSetOwner(menu, owner))
        return FALSE;
    return onQtThread([&] { return control->popUp(toScreen(point), options & PU_ABOVE); });
}

BOOL WinEnableMenuItem(HWND menu, USHORT id, BOOL enable)
{
    return setAttribute(menu, id, MIA_DISABLED, !enable);
}

BOOL WinCheckMenuItem(HWND menu, USHORT id, BOOL check)
{
    return setAttribute(menu, id, MIA_CHECKED, check);
}
