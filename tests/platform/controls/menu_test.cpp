/*
 * Loads the sample menu as a menu bar and as a popup, chooses items by mouse and keyboard, and
 * checks the posted commands in order. Other checks change the menu through messages and follow
 * the lifetime of its submenus, which are windows of their own.
 */
#include "tests/platform/controls/fixture.h"

#include <os2/menus.h>

namespace {

class Menus : public SampleDialog {
protected:
    // TRUE extends the search to submenus; with FALSE an item such as Recent is not found from the
    // bar.
    static MPARAM anywhere(USHORT item) { return MPFROM2SHORT(item, TRUE); }
};

TEST_F(Menus, ABarPostsTheEnabledItemsByMouseAndKeyboard)
{
    const HWND bar = WinLoadMenu(m_dialog, NULLHANDLE, id::Menu);
    EXPECT_EQ(WinWindowFromID(m_dialog, FID_MENU), bar);
    m_dialog.chooseMenu({"File", "Recent", "First"});
    m_dialog.press("Alt+F, S");
    // Print is still disabled: choosing it posts nothing and leaves the menu open, hence the two
    // Esc below. After it is enabled, the same choice adds the one Print command expected.
    m_dialog.chooseMenu({"File", "Print"});
    m_dialog.press("Esc, Esc");
    EXPECT_TRUE(WinEnableMenuItem(bar, id::Print, TRUE));
    m_dialog.chooseMenu({"File", "Print"});
    m_dialog.chooseMenu({"View", "Tree"});
    EXPECT_EQ(
        events(),
        (Events{{id::First, WM_COMMAND}, {id::Save, WM_COMMAND}, {id::Print, WM_COMMAND}, {id::Tree, WM_COMMAND}}));
    EXPECT_EQ(WinSendMsg(bar, MM_QUERYITEMATTR, anywhere(id::Tree), MIA_CHECKED), MIA_CHECKED);

    // The entry field gets the keys again.
    m_dialog.press("End, X");
    EXPECT_EQ(m_dialog[id::Name].text(), "firstx");
}

TEST_F(Menus, APopupEndsBeforeItsCommand)
{
    const HWND popup = WinLoadMenu(HWND_OBJECT, NULLHANDLE, id::Menu);
    ASSERT_TRUE(WinPopupMenu(m_dialog, m_dialog, popup, 20, 200));
    m_dialog.chooseMenu({"File", "Recent", "First"});
    // The end of the menu is recorded ahead of the command; Esc below gives the end alone.
    EXPECT_EQ(events(), (Events{{id::Menu, WM_MENUEND}, {id::First, WM_COMMAND}}));

    WinPopupMenu(m_dialog, m_dialog, popup, 20, 200);
    m_dialog.press("Esc");
    EXPECT_EQ(events(), (Events{{id::Menu, WM_MENUEND}}));
}

TEST_F(Menus, ItemsAreFoundChangedAndDestroyedWithTheirSubmenus)
{
    EXPECT_EQ(WinLoadMenu(m_dialog, NULLHANDLE, id::Menu + 1), NULLHANDLE);
    const HWND bar = WinLoadMenu(m_dialog, NULLHANDLE, id::Menu);
    std::string text;
    EXPECT_FALSE(WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(id::Recent, FALSE), MPFROMP(&text)));
    EXPECT_EQ(WinSendMsg(bar, MM_QUERYITEMTEXT, anywhere(id::Recent), MPFROMP(&text)), 7u);
    // A submenu is an object window with the id of its item.
    const HWND recent = WinWindowFromID(HWND_OBJECT, id::Recent);
    ASSERT_NE(recent, NULLHANDLE);

    const MENUITEM added{.iPosition = 0, .id = 999};
    EXPECT_EQ(WinSendMsg(recent, MM_INSERTITEM, MPFROMP(&added), MPFROMP("old")), 0u);
    // The message goes to the bar, yet reaches the item in the submenu of a submenu.
    WinSendMsg(bar, MM_SETITEMTEXT, anywhere(added.id), MPFROMP("~New"));
    // The tilde counts towards the length, so "~New" gives 4.
    EXPECT_EQ(WinSendMsg(bar, MM_QUERYITEMTEXT, anywhere(added.id), MPFROMP(&text)), 4u);
    EXPECT_EQ(text, "~New");
    m_dialog.chooseMenu({"File", "Recent", "New"});
    EXPECT_EQ(events(), (Events{{added.id, WM_COMMAND}}));

    // The result is the number of items left. Deleting File also destroys the Recent submenu
    // nested in it, and View moves up to position 0.
    EXPECT_EQ(WinSendMsg(bar, MM_DELETEITEM, anywhere(id::File)), 1u);
    EXPECT_FALSE(WinIsWindow(recent));
    EXPECT_EQ(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, 0), id::View);
    const HWND view = WinWindowFromID(HWND_OBJECT, id::View);
    ASSERT_NE(view, NULLHANDLE);
    // The submenu is no child of the dialog, but must go with the bar that the dialog owns.
    WinDestroyWindow(m_dialog);
    EXPECT_FALSE(WinIsWindow(view));
}

} // namespace
