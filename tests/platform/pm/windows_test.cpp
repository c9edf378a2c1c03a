/*
 * Checks windows through the PM calls themselves: destruction, failed creation, window words,
 * order and parenthood, resizing, painting, inherited parameters and frames. Tests build a frame
 * and client with createMain, put plain windows into it, hook single messages with watch or paint,
 * and then compare handles, rectangles or pixels. Coordinates have their origin at the bottom
 * left, and the right and top edges of a rectangle lie outside it.
 */
#include "tests/platform/pm/ids.h"
#include "tests/platform/pm/procedures.h"
#include "tests/support/canvas.h"

#include <os2/menus.h>

#include <clocale>

namespace test {
namespace {

using Windows = WindowTest;

RECTL boundsOf(HWND hwnd)
{
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return {position.x, position.y, position.x + position.cx, position.y + position.cy};
}

HWND paint(HWND hwnd, const LONG& color)
{
    // The handler holds a reference to color, so a test can change the variable between paints,
    // and the variable must outlive the window's last paint. WM_PAINT is answered here and does
    // not reach the previous procedure.
    return handle(hwnd, [&](HWND self, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg != WM_PAINT)
            return std::nullopt;
        RECTL area;
        const HPS space = WinBeginPaint(self, &area);
        WinFillRect(space, area, color);
        return WinEndPaint(space);
    });
}

TEST_F(Windows, DestructionTakesChildrenAndOwnedWindowsAlong)
{
    const HWND client = createMain();
    const HWND child = createPlain(client);
    const HWND owned = createPlain(HWND_DESKTOP, {0, 0, 10, 10}, 0, client);
    std::vector<HWND> order;
    for (const HWND hwnd : {client, child, owned})
        watch(hwnd, WM_DESTROY, [&, hwnd](MPARAM, MPARAM) {
            order.push_back(hwnd);
            // Destroying a window again from its own WM_DESTROY must not send the message a second
            // time; the list below has each handle once.
            WinDestroyWindow(hwnd);
        });

    EXPECT_TRUE(WinDestroyWindow(parentOf(client)));
    EXPECT_EQ(order, (std::vector{client, owned, child}));

    SWP position;
    EXPECT_FALSE(WinDestroyWindow(child) || WinQueryWindowPos(child, &position) || WinSetWindowText(child, "x") ||
                 WinShowWindow(child, TRUE) || WinSetFocus(child) || WinSetWindowPtr(child, QWL_USER, this) ||
                 createPlain(child));
}

TEST_F(Windows, CreationCanFail)
{
    // The procedure creates a child and then refuses WM_CREATE with a nonzero result, so the
    // failed window already has a child that must go with it.
    WinRegisterClass(
        "Refusing",
        [](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> MRESULT { return msg == WM_CREATE && createPlain(hwnd); }, 0, 0);
    for (const PCSZ className : {"Refusing", "Unknown"})
        EXPECT_FALSE(WinCreateWindow(HWND_DESKTOP, className, "", 0, 0, 0, 9, 9, 0, HWND_TOP, 0)) << className;
    EXPECT_TRUE(os2::childWindows(HWND_DESKTOP).empty());
    EXPECT_FALSE(WinRegisterClass(WC_FRAME, WinDefWindowProc, 0, 0));
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST_F(Windows, WordsStayWithinTheirClassesSize)
{
    WinRegisterClass("Worded", WinDefWindowProc, 0, 12);
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, "Worded", "", 0x19, 0, 0, 0, 0, 0, HWND_TOP, 42);
    EXPECT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, this) && WinSetWindowULong(hwnd, 8, 5));
    // With 12 bytes, four bytes at 8 just fit (8 + 4 = 12), while at 9 they would end at 13 and an
    // 8-byte pointer at 8 would end at 16. A refused write must leave the 5 in place.
    EXPECT_FALSE(WinSetWindowULong(hwnd, 9, 6) || WinSetWindowPtr(hwnd, 8, this) || WinSetWindowUShort(hwnd, -9, 6));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), this);
    EXPECT_EQ(WinQueryWindowULong(hwnd, 8), 5u);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 42);

    // Bits outside the mask stay: 0x19 loses 0x01, which is in the mask but not in the value, and
    // keeps 0x18.
    WinSetWindowBits(hwnd, QWL_STYLE, WS_DISABLED, WS_DISABLED | 0x01);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), WS_DISABLED | 0x18);
}

TEST_F(Windows, OrderAndRelationsChangeButNeverFormARing)
{
    const HWND client = createMain();
    const HWND red = paint(createPlain(client, {0, 0, 50, 50}), Red);
    const HWND blue = paint(createPlain(client, {0, 0, 50, 50}, 0, red), Blue);
    const HWND third = createPlain(client, {100, 100, 200, 200});
    EXPECT_EQ(Window(client).pixel({5, 5}), Blue);

    // The second argument is the window to go behind, so blue drops below red; childWindows lists
    // the topmost first.
    WinSetWindowPos(blue, red, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(os2::childWindows(client), (std::vector{third, red, blue}));
    EXPECT_EQ(Window(client).pixel({5, 5}), Red);

    EXPECT_TRUE(WinSetParent(red, third));
    EXPECT_EQ(Window(client).pixel({5, 5}), Blue);
    EXPECT_EQ(Window(client).pixel({105, 105}), Red);
    POINTL point{1, 2};
    WinMapWindowPoints(red, HWND_DESKTOP, &point);
    // Red lies at 0,0 in third, third at 100,100 in the client and the frame at 50,60 on the
    // desktop: 1 + 100 + 50 = 151 and 2 + 100 + 60 = 162.
    EXPECT_EQ(point, (POINTL{151, 162}));

    EXPECT_FALSE(WinSetParent(third, red));
}

TEST_F(Windows, ChildrenKeepTheirDistanceFromTheBottomWhenTheUserResizes)
{
    const Window client = createMain();
    paint(createPlain(client, {10, 20, 30, 40}), Red);
    std::vector<MPARAM> sizes;
    watch(client, WM_SIZE, [&](MPARAM before, MPARAM now) { sizes = {before, now}; });

    Window(parentOf(client)).resize(320, 260);
    EXPECT_EQ(sizes, (std::vector{MPFROM2SHORT(300, 200), MPFROM2SHORT(320, 260)}));
    for (const POINTL inside : {POINTL{10, 20}, POINTL{29, 39}})
        EXPECT_EQ(client.pixel(inside), Red);
    for (const POINTL outside : {POINTL{10, 19}, POINTL{29, 40}})
        EXPECT_NE(client.pixel(outside), Red);
}

TEST_F(Windows, AProcedureMayAdjustItsPosition)
{
    const HWND hwnd = createPlain(createMain(), {0, 0, 10, 10});
    watch(hwnd, WM_ADJUSTWINDOWPOS, [](MPARAM mp1, MPARAM) {
        pointerFrom<SWP>(mp1)->cx = 77;
        pointerFrom<SWP>(mp1)->fl &= ~SWP_HIDE;
    });
    WinSetWindowPos(hwnd, 0, 5, 6, 1, -4, SWP_MOVE | SWP_SIZE | SWP_HIDE);
    // The width comes from the procedure, 5 + 77 = 82; the height of -4 is expected to end as 0.
    EXPECT_EQ(boundsOf(hwnd), (RECTL{5, 6, 82, 6}));
    EXPECT_TRUE(WinIsWindowVisible(hwnd));
}

TEST_F(Windows, OnlyWhatIsInvalidIsPaintedAndScrollingMovesTheRest)
{
    LONG color = Red;
    const Window client = paint(createMain(), color);
    // The first paint must be over before color changes, or the whole window would come out green.
    dispatchMessages();

    color = Green;
    const RECTL part{0, 0, 10, 10};
    WinInvalidateRect(client, &part, FALSE);
    EXPECT_EQ(client.pixel({9, 9}), Green);
    EXPECT_EQ(client.pixel({10, 10}), Red);

    color = Blue;
    // The content moves up by 30: green rows 0 to 9 land on 30 to 39, red follows from 40, and the
    // uncovered rows 0 to 29 are painted in the new blue.
    WinScrollWindow(client, 0, 30, nullptr);
    for (const auto& [y, expected] : {std::pair{29, Blue}, {30, Green}, {39, Green}, {40, Red}})
        EXPECT_EQ(client.pixel({5, y}), expected) << y;
}

TEST_F(Windows, PresentationParametersAreInherited)
{
    const HWND client = createMain();
    const HWND heir = createPlain(client, {0, 0, 20, 20});
    const HWND other = createPlain(client, {30, 0, 50, 20});
    WinSetPresParam(other, PP_BACKGROUNDCOLOR, sizeof Blue, &Blue);
    std::vector<HWND> told;
    for (const HWND hwnd : {heir, other})
        watch(hwnd, WM_PRESPARAMCHANGED, [&, hwnd](MPARAM, MPARAM) { told.push_back(hwnd); });

    WinSetPresParam(client, PP_BACKGROUNDCOLOR, sizeof Red, &Red);
    // The second window has a colour of its own, so the client's change does not concern it and it
    // gets no message.
    EXPECT_EQ(told, std::vector{heir});
    LONG color = 0;
    EXPECT_EQ(WinQueryPresParam(heir, PP_BACKGROUNDCOLOR, sizeof color, &color, QPF_NOINHERIT), 0u);
    EXPECT_EQ(WinQueryPresParam(heir, PP_BACKGROUNDCOLOR, sizeof color, &color, 0), sizeof color);
    EXPECT_EQ(color, Red);
    EXPECT_EQ(Window(other).pixel({1, 1}), Blue);
}

TEST_F(Windows, AFrameLaysOutItsMenuAndTakesItsCommandsToTheClient)
{
    const HWND client = createMain(FCF_MENU);
    const Window frame = parentOf(client);
    const RECTL menu = boundsOf(frame[FID_MENU]);
    EXPECT_EQ(menu, (RECTL{0, boundsOf(client).yTop, 300, 200}));
    EXPECT_GT(menu.height(), 10);
    RECTL room{0, 0, 300, 200};
    // TRUE asks for the client's rectangle from the frame's, which leaves out the menu.
    WinCalcFrameRect(frame, &room, TRUE);
    EXPECT_EQ(room, boundsOf(client));

    std::vector<MPARAM> commands;
    watch(client, WM_COMMAND, [&](MPARAM command, MPARAM) { commands.push_back(command); });
    frame.chooseMenu({"File", "Exit"});
    frame.press("Alt+F, X");
    EXPECT_EQ(commands, (std::vector<MPARAM>{id::Exit, id::Exit}));

    drive(runMessageLoop, [&] { frame.close(); });
    EXPECT_TRUE(frame.isVisible()) << "closing only ends the loop";
}

TEST_F(Windows, AMaximisedFrameKeepsItsNormalPosition)
{
    const HWND client = createMain();
    const HWND frame = parentOf(client);
    std::vector<ULONG> changes;
    watch(client, WM_MINMAXFRAME, [&](MPARAM mp1, MPARAM) { changes.push_back(pointerFrom<SWP>(mp1)->fl); });

    WinSendMsg(frame, WM_SYSCOMMAND, SC_MAXIMIZE);
    // The new size may arrive some time after the command, so messages are processed until the
    // client is wider than 300.
    ASSERT_TRUE(dispatchUntil([&] { return boundsOf(client).width() > 300; }));
    SWP position;
    WinQueryWindowPos(frame, &position);
    EXPECT_TRUE(position.fl & SWP_MAXIMIZE);
    for (const auto& [word, value] :
         {std::pair{QWS_XRESTORE, 50}, {QWS_YRESTORE, 60}, {QWS_CXRESTORE, 300}, {QWS_CYRESTORE, 200}})
        EXPECT_EQ(WinQueryWindowUShort(frame, word), value) << word;

    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    EXPECT_FALSE(WinIsWindowShowing(client));
    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_TRUE(WinIsWindowShowing(client));
    EXPECT_EQ(changes, (std::vector{SWP_RESTORE | SWP_MAXIMIZE, SWP_MINIMIZE, SWP_RESTORE}));
}

} // namespace
} // namespace test
