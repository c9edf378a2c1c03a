/*
 * Lays out two panes around a split bar, drags the bar with the mouse and checks where the panes
 * end up and which position the split window reports. A position can be a distance from the left
 * or bottom edge, a negative distance from the opposite edge, or a percentage. Dragging must keep
 * that form, and resizing must then follow it.
 */
#include "rtl/helpers/controls/cctl_split.h"
#include "tests/rtl/controls/host_window.h"

#include <os2/colors.h>

#include <atomic>

namespace {

class SplitWindow : public test::WindowTest {
protected:
    void create(ULONG flags, LONG position)
    {
        // One test creates several split windows in turn, so the previous one goes first; on the
        // first call the handle is still null.
        WinDestroyWindow(m_split);
        const SPLITCDATA data{1000, flags, position, 30, 50, m_host};
        m_split = ctlCreateSplitWindow(NULLHANDLE, &data);
        m_first = test::createStatic(m_host, {});
        m_second = test::createStatic(m_host, {});
        WinSendMsg(m_split, CTLM_SETSPLITPANES, m_first, m_second);
        resize(401, 200);
    }

    void resize(LONG cx, LONG cy) { WinSetWindowPos(m_split, NULLHANDLE, 0, 0, cx, cy, SWP_SIZE); }

    void drag(LONG dx, LONG dy, bool cancel = false)
    {
        // The bar's place is relative to the split window but is used as a point in the host,
        // which holds while the split window sits at 0, 0 there.
        const test::Window host(m_host);
        const RECTL bar = test::placeOf(WinWindowFromID(m_split, ID_SPLITBAR));
        const POINTL from{bar.xLeft + 1, bar.yBottom + 1};
        const POINTL to{from.x + dx, from.y + dy};
        std::atomic<bool> done = false;
        // One function dispatches messages while the other feeds the mouse input, and done tells
        // the first to stop. It is set after the button is released, so the whole drag is handled
        // before drag returns.
        test::drive([&] { test::dispatchUntil([&] { return done.load(); }); },
                    [&] {
                        host.pressMouse(from);
                        host.moveMouse(to);
                        if (cancel)
                            host.press("Esc");
                        host.releaseMouse(to);
                        done = true;
                    });
    }

    const HWND m_host = test::createHostWindow(401, 200);
    const LONG m_bar = WinQuerySysValue(SV_CXSIZEBORDER);
    HWND m_split = NULLHANDLE;
    HWND m_first = NULLHANDLE;
    HWND m_second = NULLHANDLE;
};

TEST_F(SplitWindow, LaysOutItsPanes)
{
    // Half of 401 is cut to 200, and -100 puts the bar at 401 - 100 = 301. In the sunken case 25
    // percent of 200 is 50, and a border of one pixel around both panes makes the first end at 49
    // and the second start at 51 + m_bar.
    const struct {
        ULONG flags;
        LONG position;
        RECTL first, second;
    } cases[] = {
        {SPLIT_PERCENTAGE, 50, {0, 0, 200, 200}, {200 + m_bar, 0, 401, 200}},
        {0, -100, {0, 0, 301, 200}, {301 + m_bar, 0, 401, 200}},
        {SPLIT_HORIZONTAL, 70, {0, 0, 401, 70}, {0, 70 + m_bar, 401, 200}},
        {SPLIT_HORIZONTAL | SPLIT_PERCENTAGE | SPLIT_SUNKEN, 25, {1, 1, 400, 49}, {1, 51 + m_bar, 400, 199}},
    };
    for (const auto& c : cases) {
        create(c.flags, c.position);
        EXPECT_EQ(test::placeOf(m_first), c.first);
        EXPECT_EQ(test::placeOf(m_second), c.second);
    }
    // The last case left a sunken window: the border is dark above the first pane and light below
    // it.
    EXPECT_EQ(test::Window(m_split).pixel({100, 49}), WinQuerySysColor(SYSCLR_BUTTONDARK));
    EXPECT_EQ(test::Window(m_split).pixel({100, 0}), WinQuerySysColor(SYSCLR_BUTTONLIGHT));

    EXPECT_EQ(ctlCreateSplitWindow(NULLHANDLE, nullptr), NULLHANDLE);
    EXPECT_FALSE(ctlUpdateSplitWindow(m_host));
}

TEST_F(SplitWindow, KeepsTheFormOfItsPositionWhenDragged)
{
    // The limits 30 and 50 from create stop the second and third drag. With percentages, 200 + 101
    // = 301 of 401 pixels gives 75. A drag by nothing must still report 50, although 200 of 401 is
    // slightly less.
    const struct {
        ULONG flags;
        LONG position, dx, dy, expected;
    } cases[] = {
        {0, 100, 40, 7, 140},
        {0, 100, -90, 0, 30},
        {0, 100, 290, 0, 401 - 50 - m_bar},
        {SPLIT_PERCENTAGE, 50, 101, 0, 75},
        {SPLIT_PERCENTAGE, 50, 0, 0, 50},
        {SPLIT_HORIZONTAL, 70, 9, 20, 90},
        {0, -100, -20, 0, -120},
    };
    for (const auto& c : cases) {
        create(c.flags, c.position);
        drag(c.dx, c.dy);
        EXPECT_EQ(ctlQuerySplitPos(m_split), c.expected) << &c - cases;
    }
    // The last case stands at -120. Escape must leave it there even though the button is released
    // elsewhere, so at a width of 300 the second pane still gets 120 pixels less the bar.
    drag(-60, 0, true);
    resize(300, 200);
    EXPECT_EQ(test::placeOf(m_second).width(), 120 - m_bar);
}

} // namespace
