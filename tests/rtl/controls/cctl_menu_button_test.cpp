/*
 * Turns a push button into a menu button and drives it with clicks, Escape and menu choices,
 * checking its highlight and the commands its owner receives. The owner procedure records
 * WM_COMMAND messages in s_commands and answers them with s_menu. A button made with a menu id
 * takes its menu from that resource, while one made with id 0 depends on the owner's answer.
 */
#include "rtl/helpers/controls/cctl_menu_button.h"
#include "tests/rtl/controls/host_window.h"

#include <os2/menus.h>

using namespace test;

namespace {

constexpr USHORT ButtonId = 7;
constexpr ULONG MenuId = 1;
constexpr USHORT Save = 42;

class MenuButton : public WindowTest {
protected:
    using Commands = std::vector<USHORT>;

    static MRESULT ownerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg != WM_COMMAND)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        s_commands.push_back(SHORT1FROMMP(mp1));
        return s_menu;
    }

    bool isHighlighted() const { return WinSendMsg(m_button, BM_QUERYHILITE); }

    static inline Commands s_commands;
    static inline HWND s_menu;
    const HWND m_host = createHostWindow(200, 100, ownerProcedure);
    const Window m_button =
        WinCreateWindow(m_host, WC_BUTTON, "More", WS_VISIBLE, 10, 10, 80, 28, m_host, HWND_TOP, ButtonId);
};

TEST_F(MenuButton, StaysDownUntilItsMenuEnds)
{
    ASSERT_TRUE(ctlMenuButtonFromButton(m_button, NULLHANDLE, MenuId));
    m_button.click();
    EXPECT_TRUE(isHighlighted());
    EXPECT_FALSE(WinQueryCapture());
    m_button.press("Esc");
    EXPECT_FALSE(isHighlighted());

    m_button.click();
    m_button.chooseMenu({"Save"});
    EXPECT_FALSE(isHighlighted());
    EXPECT_EQ(s_commands, Commands{Save});
}

TEST_F(MenuButton, WithoutAnIdAsksItsOwner)
{
    ASSERT_TRUE(ctlMenuButtonFromButton(m_button, NULLHANDLE, 0));
    m_button.click();
    EXPECT_FALSE(isHighlighted());

    s_menu = WinLoadMenu(HWND_OBJECT, NULLHANDLE, MenuId);
    m_button.click();
    m_button.chooseMenu({"Save"});
    // s_menu is still null at the first click, so the button does not stay down, yet both clicks
    // report ButtonId before the chosen item adds Save.
    EXPECT_EQ(s_commands, (Commands{ButtonId, ButtonId, Save}));
}

} // namespace
