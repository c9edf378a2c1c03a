/*
 * Rests a simulated pointer on a tool window and checks when the tooltip appears, where it stands,
 * what it says and what it tells its owner. The owner procedure logs notification codes and passes
 * text requests to giveText, which a test replaces to change the answer. The fixture resets both
 * before it creates a tooltip. The last test instead runs a program of its own on a display and
 * clicks through the tip.
 */
#include "rtl/helpers/controls/cctl_tooltip.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/support/display.h"
#include "tests/support/sanitizers.h"
#include "tests/support/system.h"

#include <os2/console.h>

#include <cstring>

namespace {

constexpr ULONG TooltipId = 19999;
constexpr ULONG Hour = 3'600'000;

std::vector<USHORT> notifications;
// Must hold a function whenever a tooltip may ask for text, since calling an empty std::function
// throws.
std::function<void(TOOLTIPTEXT&)> giveText;

MRESULT ownerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_CONTROL || SHORT1FROMMP(mp1) != TooltipId)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    notifications.push_back(SHORT2FROMMP(mp1));
    if (SHORT2FROMMP(mp1) == TTN_NEEDTEXT)
        giveText(*pointerFrom<TOOLTIPTEXT>(mp2));
    return 0;
}

class Tooltip : public test::WindowTest {
protected:
    using Codes = std::vector<USHORT>;

    Tooltip()
    {
        notifications.clear();
        giveText = [](TOOLTIPTEXT& answer) { answer.pszText = "A tip"; };
        // The class has to be registered before create can make a window of it.
        ctlRegisterTooltip(NULLHANDLE);
        create(0);
    }

    void create(ULONG style)
    {
        WinDestroyWindow(m_tip);
        m_tip = WinCreateWindow(HWND_DESKTOP, WC_TOOLTIP, "", style, 0, 0, 0, 0, m_owner, HWND_TOP, TooltipId);
        // An initial delay of one millisecond lets the tip appear almost at once, and an hour of
        // show time keeps it from vanishing while a test looks at it.
        WinSendMsg(m_tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
        WinSendMsg(m_tip, TTM_SETDELAYTIME, TTDT_SHOWTIME, Hour);
    }

    // TOOLTEXT_ASKOWNER makes the tooltip fetch the text through TTN_NEEDTEXT. By default the id
    // is a window handle and the tooltip subclasses that window to see its mouse messages; with
    // flags 0 the id is a plain number.
    TOOLINFO tool(ULONG id, ULONG flags = TTF_IDISHWND | TTF_SUBCLASS) const
    {
        return {.cbSize = sizeof(TOOLINFO),
                .ulFlags = flags,
                .hwndOwner = m_owner,
                .ulToolID = id,
                .pszText = TOOLTEXT_ASKOWNER};
    }

    // Takes the structure by value, so whatever the tooltip writes into it is lost and a caller
    // sees the result alone. Tests that need the contents keep a TOOLINFO of their own.
    MRESULT send(ULONG msg, TOOLINFO info) const { return WinSendMsg(m_tip, msg, 0, MPFROMP(&info)); }
    bool becomes(bool visible) const
    {
        return test::dispatchUntil([&] { return (WinIsWindowVisible(m_tip) != FALSE) == visible; });
    }

    /// Returns the tip's place.
    RECTL restAt(POINTL point) const
    {
        // The point is relative to the tool, but the tip is a child of the desktop, so the place
        // returned is in screen coordinates.
        m_tool.moveMouse(point);
        EXPECT_TRUE(becomes(true));
        return test::placeOf(m_tip);
    }

    const HWND m_owner = test::createHostWindow(300, 200, ownerProcedure);
    const test::Window m_tool = test::createStatic(m_owner, {0, 0, 300, 200});
    HWND m_tip = NULLHANDLE;
};

TEST_F(Tooltip, ShowsWhileThePointerRests)
{
    send(TTM_ADDTOOL, tool(m_tool));
    const RECTL place = restAt({50, 60});
    // The host stands at 100, 100 on the screen, so the pointer is at 150, 160. The tip is centred
    // on it and hangs down from its height.
    EXPECT_EQ(place.xLeft + place.width() / 2, 150);
    EXPECT_EQ(place.yTop, 160);
    EXPECT_EQ(notifications, (Codes{TTN_NEEDTEXT, TTN_SHOW}));

    // A move by a single pixel is enough to pop the tip and to start over with a new request for
    // the text.
    restAt({51, 60});
    EXPECT_EQ(notifications, (Codes{TTN_NEEDTEXT, TTN_SHOW, TTN_POP, TTN_NEEDTEXT, TTN_SHOW}));

    // With an hour of initial delay the tip cannot come back between the click and the check.
    WinSendMsg(m_tip, TTM_SETDELAYTIME, TTDT_INITIAL, Hour);
    m_tool.click({51, 60});
    EXPECT_FALSE(WinIsWindowVisible(m_tip));

    // This one setting has to replace both the initial delay and the show time, which were an hour
    // each. Otherwise neither TTN_SHOW nor TTN_POP would arrive.
    WinSendMsg(m_tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1);
    notifications.clear();
    m_tool.moveMouse({70, 60});
    EXPECT_TRUE(test::dispatchUntil([] { return notifications == Codes{TTN_NEEDTEXT, TTN_SHOW, TTN_POP}; }));
}

TEST_F(Tooltip, HidesWhenDeactivatedAndWithoutAText)
{
    send(TTM_ADDTOOL, tool(m_tool));
    restAt({50, 60});
    WinSendMsg(m_tip, TTM_ACTIVATE, FALSE);
    EXPECT_TRUE(becomes(false));

    WinSendMsg(m_tip, TTM_ACTIVATE, TRUE);
    // Leaves the answer untouched, so there is no text and TTN_SHOW must not follow. back() below
    // needs a non-empty list, which the first rest has ensured.
    giveText = [](TOOLTIPTEXT&) {};
    m_tool.moveMouse({60, 60});
    EXPECT_TRUE(test::dispatchUntil([] { return notifications.back() == TTN_NEEDTEXT; }));
    EXPECT_FALSE(WinIsWindowVisible(m_tip));
}

TEST_F(Tooltip, WrapsItsTextAndStaysOnTheScreen)
{
    // Adds 14 characters at a time and ends at 308, too many for one line of the tip. The tooltip
    // gets a pointer into this string, so it must live until giveText is replaced further down.
    const std::string text = [] {
        std::string words;
        while (words.size() < 300)
            words += "several words ";
        return words;
    }();
    giveText = [&](TOOLTIPTEXT& answer) { answer.pszText = text.c_str(); };
    create(TTS_SHADOW);
    send(TTM_ADDTOOL, tool(m_tool));
    const LONG screen = WinQuerySysValue(SV_CXSCREEN);
    // Puts the host into the lower right corner of the screen. A wide tip centred on a pointer 10
    // pixels from the right edge would run far outside, but it may pass the right and lower edges
    // by no more than 10 pixels.
    WinSetWindowPos(WinQueryWindow(m_owner, QW_PARENT), NULLHANDLE, screen - 300, 0, 0, 0, SWP_MOVE);
    const RECTL place = restAt({290, 5});
    EXPECT_EQ(place.xRight, screen + 10);
    EXPECT_EQ(place.yBottom, -10);
    EXPECT_LE(place.width(), 320);
    EXPECT_GT(place.height(), 60);

    giveText = [](TOOLTIPTEXT& answer) { std::strcpy(answer.szText, "Below"); };
    create(0);
    WinSetWindowPos(WinQueryWindow(m_owner, QW_PARENT), NULLHANDLE, 100, 100, 0, 0, SWP_MOVE);
    // TTF_CENTERBELOW places the tip by the tool instead of the pointer. The tool spans 100 to
    // 400, so the centre is 250 and the tip starts at the tool's lower edge, 100. The tolerance of
    // 1 allows for an odd width.
    send(TTM_ADDTOOL, tool(m_tool, TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERBELOW));
    const RECTL below = restAt({10, 150});
    EXPECT_EQ(below.yTop, 100);
    EXPECT_NEAR(below.xLeft + below.width() / 2, 250, 1);
}

TEST_F(Tooltip, KeepsAListOfTools)
{
    for (const ULONG id : {1, 2, 3})
        EXPECT_TRUE(send(TTM_ADDTOOL, tool(id, 0)));
    send(TTM_DELTOOL, tool(2));
    EXPECT_EQ(WinSendMsg(m_tip, TTM_GETTOOLCOUNT), 2u);
    EXPECT_FALSE(send(TTM_GETTOOLINFO, tool(2)));
    EXPECT_TRUE(send(TTM_GETTOOLINFO, tool(3)));
    EXPECT_FALSE(WinSendMsg(m_tip, TTM_ADDTOOL));

    // A cbSize that ends before pszText must keep the tooltip from writing that field. Indexes
    // start at 0, so with tools 1 and 3 left, index 1 is tool 3 and index 2 is past the end.
    TOOLINFO shorter{.cbSize = offsetof(TOOLINFO, pszText)};
    EXPECT_FALSE(WinSendMsg(m_tip, TTM_ENUMTOOLS, 2, MPFROMP(&shorter)));
    EXPECT_TRUE(WinSendMsg(m_tip, TTM_ENUMTOOLS, 1, MPFROMP(&shorter)));
    EXPECT_EQ(shorter.ulToolID, 3u);
    EXPECT_EQ(shorter.pszText, nullptr);

    // szText wins over pszText when both are set. It is filled without a closing null, so the text
    // has to stop at the 80 bytes of the array.
    giveText = [](TOOLTIPTEXT& answer) {
        answer.pszText = "loses";
        std::memset(answer.szText, 'x', sizeof answer.szText);
    };
    TOOLINFO asked = tool(3);
    WinSendMsg(m_tip, TTM_GETTEXT, 0, MPFROMP(&asked));
    EXPECT_EQ(asked.pszText, std::string(80, 'x'));
}

TEST_F(Tooltip, LeavesNothingDangling)
{
    send(TTM_ADDTOOL, tool(m_tool));
    restAt({50, 60});
    EXPECT_TRUE(send(TTM_GETCURRENTTOOL, tool(0)));
    // Removes the tool whose tip is showing. Afterwards there must be no current tool, and asking
    // for the tip to show must do no harm.
    send(TTM_DELTOOL, tool(m_tool));
    EXPECT_FALSE(send(TTM_GETCURRENTTOOL, tool(0)));
    WinSendMsg(m_tip, TTM_SHOWTOOLTIP, TRUE);

    // The tool outlives one tooltip and serves the next, which its owner destroys in the middle of asking.
    send(TTM_ADDTOOL, tool(m_tool));
    // Destroys the tooltip while the tool is still registered with it. The move that follows
    // reaches the tool before the new tooltip knows about it.
    create(0);
    m_tool.moveMouse({60, 60});
    send(TTM_ADDTOOL, tool(m_tool));
    // Once this returns, the tooltip has a text but no window left, and must not go on to use it.
    // The last move then checks that the tool still copes with the mouse.
    giveText = [](TOOLTIPTEXT& answer) {
        std::strcpy(answer.szText, "Too late");
        WinDestroyWindow(answer.hwndTooltip);
    };
    m_tool.moveMouse({70, 60});
    EXPECT_TRUE(test::dispatchUntil([&] { return !WinIsWindow(m_tip); }));
    m_tool.moveMouse({80, 60});
}

TEST_F(Tooltip, SurvivesATrapInAMessage)
{
    TRAPS_ON_PURPOSE();
    constexpr MPARAM WildPointer = 0x100;
    // The tooltip has to read a TOOLINFO at an address that is not valid. The trap ends in a
    // result of 0 and a log file, and the same tooltip must still accept a tool afterwards.
    EXPECT_EQ(WinSendMsg(m_tip, TTM_GETTEXT, 0, WildPointer), 0u);
    EXPECT_TRUE(test::exists("C:\\trap.log"));
    EXPECT_TRUE(send(TTM_ADDTOOL, tool(1, 0)));
}

TEST(TooltipOnADisplay, AClickOnTheTipReachesTheWindowBehindIt)
{
    const test::Display display;
    test::Process program([&] {
        // Set before the message queue is created, so that the process opens its windows on the
        // test's own display.
        setenv("DISPLAY", display.name().c_str(), 1);
        WinCreateMsgQueue(NULLHANDLE);
        ctlRegisterTooltip(NULLHANDLE);
        const HWND client = test::createHostWindow(300, 200);
        const HWND tip = WinCreateWindow(HWND_DESKTOP, WC_TOOLTIP, "", 0, 0, 0, 0, 0, client, HWND_TOP, TooltipId);
        WinSetWindowPos(tip, HWND_TOP, 110, 110, 280, 180, SWP_SHOW | SWP_ZORDER | SWP_MOVE | SWP_SIZE);
        // The title comes last, so a window found by it already has the tip in front.
        WinSetWindowText(WinQueryWindow(client, QW_PARENT), "Covered");
        // Prints before dispatching, and names the window to which the button message is
        // addressed.
        for (QMSG message; WinGetMsg(&message); WinDispatchMsg(&message))
            if (message.msg == WM_BUTTON1DOWN)
                os2::print(message.hwnd == client ? "client" : "tip");
        return 0;
    });
    const std::string window = display.activate("Covered");
    // This point lies inside the area the tip covers, which leaves a margin of 10 pixels around it
    // in the host.
    display.click(window, 150, 100);
    test::eventually([&] { return !program.output().empty(); });
    EXPECT_EQ(program.output(), "client");
}

} // namespace
