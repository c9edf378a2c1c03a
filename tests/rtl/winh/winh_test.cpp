/*
 * Exercises the winh functions on one frame with its client and checks the outcome through plain
 * Win, Prf and Gpi calls. The Winh fixture builds the frame at a known place and size, and child()
 * adds controls at a fixed place inside the client, so many of the expected numbers follow from
 * those two. Positions are compared as Place arrays, with the origin at the lower left as usual in
 * Presentation Manager. Changing the fixture's numbers therefore means recalculating the
 * expectations in several tests.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/gpih.h"
#include "rtl/helpers/window/winh.h"
#include "tests/support/canvas.h"
#include "tests/support/system.h"
#include "tests/support/windows.h"

#include <os2/controls.h>
#include <os2/fonts.h>
#include <os2/help.h>

#include <array>

namespace {

/// x, y, cx, cy
using Place = std::array<LONG, 4>;

Place placeOf(HWND hwnd)
{
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return {position.x, position.y, position.cx, position.cy};
}

// The constructor runs again for each test, so a test may move or resize the frame without
// disturbing the next. The frame is created without SWP_SHOW; tests that need it visible show it
// themselves.
class Winh : public test::WindowTest {
protected:
    Winh()
    {
        WinRegisterClass("Client", WinDefWindowProc, 0, 0);
        const SWP position{.fl = SWP_MOVE | SWP_SIZE, .cy = 200, .cx = 300, .y = 60, .x = 50};
        m_frame = winhCreateStdWindow(HWND_DESKTOP, &position, FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MINMAX, 0, "Title",
                                      0, "Client", 0, 7, nullptr, &m_client);
    }

    // The client is both parent and owner, so WinWindowFromID(m_client, id) finds the control and
    // it goes when the client goes. Without further arguments it is a visible static text, 30 wide
    // and 40 high at (10, 20).
    HWND child(ULONG id, PCSZ className = WC_STATIC, ULONG style = 0)
    {
        return WinCreateWindow(m_client, className, "", WS_VISIBLE | style, 10, 20, 30, 40, m_client, HWND_TOP, id);
    }

    BOOL restore(ULONG flags) { return winhRestoreWindowPos(m_frame, HINI_USERPROFILE, "App", "Pos", flags); }

    HWND m_frame = NULLHANDLE;
    HWND m_client = NULLHANDLE;
};

TEST_F(Winh, CreatesCentresAndListsAFrame)
{
    EXPECT_EQ(placeOf(m_frame), (Place{50, 60, 300, 200}));
    EXPECT_EQ(placeOf(m_client), (Place{0, 0, 300, 200}));
    EXPECT_EQ(WinWindowFromID(m_frame, FID_CLIENT), m_client);
    EXPECT_EQ(heap::take(winhQueryWindowText(m_frame)), "Title");
    EXPECT_EQ(winhQueryWindowText(m_client), nullptr);

    // Centring counts within the parent: (300 - 30) / 2 = 135 and (200 - 40) / 2 = 80, and the
    // size stays.
    winhCenterWindow(child(1));
    EXPECT_EQ(placeOf(WinWindowFromID(m_client, 1)), (Place{135, 80, 30, 40}));

    const HPOINTER icon = WinQuerySysPointer(SPTR_FILE);
    // The title is longer than the switch list entry holds, so the entry must end after 63
    // characters instead of failing.
    WinSetWindowText(m_frame, std::string(100, 'x'));
    EXPECT_TRUE(winhAddToTasklist(m_frame, icon));
    EXPECT_EQ(WinQuerySwitchList().at(0).szSwtitle, std::string(63, 'x'));
    EXPECT_EQ(WinSendMsg(m_frame, WM_QUERYICON), icon);

    // Starts as a valid handle, so that NULLHANDLE afterwards shows that the function wrote it. A
    // client that can't be created doesn't keep the frame from being returned.
    HWND client = m_client;
    EXPECT_TRUE(winhCreateStdWindow(HWND_DESKTOP, nullptr, 0, 0, "", 0, "Unknown", 0, 0, nullptr, &client));
    EXPECT_EQ(client, NULLHANDLE);
}

TEST_F(Winh, AMaximisedFrameIsStoredWithItsNormalPosition)
{
    // The frame is shown and its messages are handled first, so that the position read as normal
    // is a settled one. Otherwise the wait below could end on a late change that has nothing to do
    // with maximising.
    WinShowWindow(m_frame, TRUE);
    test::dispatchMessages();
    const Place normal = placeOf(m_frame);
    WinSendMsg(m_frame, WM_SYSCOMMAND, SC_MAXIMIZE);
    ASSERT_TRUE(test::dispatchUntil([&] { return placeOf(m_frame) != normal; }));
    ASSERT_TRUE(winhSaveWindowPos(m_frame, HINI_USERPROFILE, "App", "Pos"));

    // The stored entry is a whole SWP of nine LONGs, 36 bytes. It begins with fl, cy, cx, y, x,
    // which is why the words 4 to 1 are read backwards to make a Place.
    const std::string stored = os2::profileData(HINI_USERPROFILE, "App", "Pos").value();
    ASSERT_EQ(stored.size(), 36u);
    const auto* words = reinterpret_cast<const LONG*>(stored.data());
    EXPECT_EQ((Place{words[4], words[3], words[2], words[1]}), normal);
    EXPECT_FALSE(winhSaveWindowPos(NULLHANDLE, HINI_USERPROFILE, "App", "Pos"));
}

TEST_F(Winh, AStoredPositionIsPulledOntoTheScreen)
{
    const LONG width = WinQuerySysValue(SV_CXSCREEN), height = WinQuerySysValue(SV_CYSCREEN);
    // The first case must stay first: with SWP_MOVE alone the stored 120 x 110 is ignored and the
    // frame keeps the fixture's 300 x 200, which the later cases change. In the second, y is the
    // largest LONG, so adding the height to it would overflow; the result is still height - 110.
    // In the third, the negative corner is left alone, as -30 + 150 = 120 keeps part of the frame
    // in view.
    const struct {
        Place stored;
        ULONG flags;
        Place result;
    } cases[] = {
        {{width - 10, height - 10, 120, 110}, SWP_MOVE, {width - 300, height - 200, 300, 200}},
        {{width - 10, 0x7FFFFFFF, 120, 110}, SWP_MOVE | SWP_SIZE, {width - 120, height - 110, 120, 110}},
        {{-30, -20, 150, 140}, SWP_MOVE | SWP_SIZE, {-30, -20, 150, 140}},
    };
    for (const auto& [stored, flags, result] : cases) {
        const SWP record{.cy = stored[3], .cx = stored[2], .y = stored[1], .x = stored[0]};
        PrfWriteProfileData(HINI_USERPROFILE, "App", "Pos", &record, sizeof record);
        EXPECT_TRUE(restore(flags));
        EXPECT_EQ(placeOf(m_frame), result);
    }
}

TEST_F(Winh, WithoutAWholeStoredPositionTheFrameIsOnlyShown)
{
    // Nothing has been stored yet in this test. The next attempt finds an entry too short for an
    // SWP, which must count as none: the position stays, yet SWP_SHOW is still obeyed although the
    // result is FALSE.
    EXPECT_FALSE(restore(SWP_MOVE | SWP_SIZE));
    PrfWriteProfileString(HINI_USERPROFILE, "App", "Pos", "short");
    EXPECT_FALSE(restore(SWP_MOVE | SWP_SIZE | SWP_SHOW));
    EXPECT_EQ(placeOf(m_frame), (Place{50, 60, 300, 200}));
    EXPECT_TRUE(WinIsWindowVisible(m_frame));
}

TEST_F(Winh, ControlsFollowTheDialogFromWhereTheyFirstWere)
{
    const HWND moving = child(1), growing = child(2);
    // There is no control 9. It stands between the two others to show that a missing one is
    // skipped without ending the loop.
    const WINHADJUSTITEM items[] = {{1, WINH_MOVEX | WINH_MOVEY}, {9, WINH_SIZEX}, {2, WINH_MOVEY | WINH_SIZEX}};
    WINHADJUSTCACHE cache{};
    const auto resize = [&](LONG cx, LONG cy) {
        const SWP position{.cy = cy, .cx = cx};
        return winhAdjustControls(m_client, items, std::size(items), &position, &cache);
    };
    EXPECT_FALSE(winhAdjustControls(m_client, items, std::size(items), nullptr, &cache));
    // A resize in between must leave no trace: the next result counts from the client's 300 x 200
    // and not from 10 x 10. At 305 x 207 the differences are 5 and 7, so (10, 20) becomes (15, 27)
    // and the width 30 becomes 35.
    resize(10, 10);
    EXPECT_TRUE(resize(305, 207));
    EXPECT_EQ(placeOf(moving), (Place{15, 27, 30, 40}));
    EXPECT_EQ(placeOf(growing), (Place{10, 27, 35, 40}));

    // A call without items empties the cache. The same size then counts from where the controls
    // are now, so 5 and 7 are added a second time and (15, 27) becomes (20, 34).
    EXPECT_FALSE(winhAdjustControls(m_client, nullptr, 0, nullptr, &cache));
    resize(305, 207);
    EXPECT_EQ(placeOf(moving), (Place{20, 34, 30, 40}));
    winhAdjustControls(m_client, nullptr, 0, nullptr, &cache);
}

TEST_F(Winh, FontsAndColoursAreTheWindowsOwn)
{
    // The ids lie around the range 100 to 200 used below: 99 and 201 are just outside, 200 is its
    // last, and 0xFFFF is changed despite being outside. That makes the count 2.
    const HWND below = child(99), last = child(200), unnamed = child(0xFFFF);
    child(201);
    // A font name of 300 characters comes back cut to 99.
    winhSetFontParam(m_client, std::string(300, 'f').c_str());
    EXPECT_EQ(heap::take(winhGetFontParam(m_client)), std::string(99, 'f'));
    EXPECT_EQ(winhSetControlsFont(m_client, 100, 200, nullptr), 2u);
    EXPECT_EQ(winhGetFontParam(below), nullptr);
    EXPECT_EQ(heap::take(winhGetFontParam(last)), "9.WarpSans");
    EXPECT_EQ(heap::take(winhGetFontParam(unnamed)), "9.WarpSans");

    WinSetPresParam(m_client, PP_BACKGROUNDCOLOR, sizeof test::Red, &test::Red);
    const LONG fallback = WinQuerySysColor(SYSCLR_WINDOW);
    // The control has no background colour of its own. With TRUE the search goes on to the client
    // and finds red; with FALSE it stops at the control and the system colour is returned.
    // WINH_NO_PARAM gives the system colour even with TRUE.
    EXPECT_EQ(winhGetColorParam(last, PP_BACKGROUNDCOLOR, TRUE, SYSCLR_WINDOW), test::Red);
    EXPECT_EQ(winhGetColorParam(last, PP_BACKGROUNDCOLOR, FALSE, SYSCLR_WINDOW), fallback);
    EXPECT_EQ(winhGetColorParam(m_client, WINH_NO_PARAM, TRUE, SYSCLR_WINDOW), fallback);

    const HPOINTER before = WinQueryPointer();
    // The previous pointer is the return value, which lets a caller put it back later.
    EXPECT_EQ(winhShowWaitPointer(), before);
    EXPECT_EQ(WinQueryPointer(), WinQuerySysPointer(SPTR_WAIT));
}

TEST_F(Winh, HelpIsAssociatedUntilItIsDestroyed)
{
    EXPECT_EQ(winhCreateHelp(m_frame, nullptr, NULLHANDLE, 0, "Help"), NULLHANDLE);
    test::writeFile("C:\\A.HLP", ".panel 1 One\n");
    const HWND help = winhCreateHelp(m_frame, "C:\\A.HLP", NULLHANDLE, 0, "Help");
    ASSERT_TRUE(help);
    // The help was created for the frame but is asked for through the client, so the association
    // has to be found from a child too.
    EXPECT_EQ(WinQueryHelpInstance(m_client), help);
    EXPECT_TRUE(winhDestroyHelp(help, m_frame));
    EXPECT_FALSE(WinIsWindow(help));
    EXPECT_FALSE(winhDestroyHelp(NULLHANDLE, m_frame));
}

TEST_F(Winh, RegisteringAClassExplainsAFailure)
{
    // Fetches the class list anew on each call, since a list taken earlier would not show a later
    // registration. The Block frees the list when the lambda returns, so only the comparison with
    // nullptr leaves it.
    const auto registered = [](PCSZ name) {
        const heap::Block<OBJCLASS> list(winhQueryWPSClassList());
        return winhQueryWPSClass(list.get(), name) != nullptr;
    };
    CHAR failed[100] = "";
    EXPECT_EQ(winhRegisterClass("Mine", "C:\\MINE.DLL", failed, sizeof failed), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(std::string(failed).find("MINE") != std::string::npos) << failed;
    EXPECT_FALSE(registered("Mine"));

    test::writeFile("C:\\MINE.DLL", "module");
    // The module exists by now, so this failure comes from the empty class name and has another
    // code than the missing file.
    EXPECT_EQ(winhRegisterClass("", "C:\\MINE.DLL", failed, sizeof failed), ERROR_OPEN_FAILED);
    EXPECT_EQ(winhRegisterClass("Mine", "C:\\MINE.DLL", failed, sizeof failed), NO_ERROR);
    EXPECT_EQ(winhResetWPS(NULLHANDLE), WINH_RESET_DONE);
    EXPECT_TRUE(registered("Mine"));
    // Class names are compared with their case, unlike the path in the message above.
    EXPECT_FALSE(registered("MINE"));
}

TEST_F(Winh, WrappedTextReportsItsLinesAndTheirBox)
{
    const test::Canvas canvas(100, 100);
    RECTL word;
    GpiQueryTextBox(canvas, "longest", &word);
    // Three more than the longest word leaves room for "longest" but not for "one longest", so the
    // text breaks into "one", "longest" and "end". The box then shrinks to the width of that word
    // and to three line heights below its top at 100.
    RECTL box{5, 0, 5 + word.width() + 3, 100};
    EXPECT_EQ(winhDrawWrappedText(canvas, &box, "one longest\nend", DT_QUERYEXTENT), 3u);
    EXPECT_EQ(box, (RECTL{5, 100 - 3 * gpihLineHeight(canvas, ""), 5 + word.width(), 100}));

    const test::Picture blank = test::pictureOf(canvas);
    winhDrawWrappedText(canvas, &box, "one", 0);
    EXPECT_NE(test::pictureOf(canvas), blank);
}

TEST_F(Winh, AScrollBarIsScaledForLongContent)
{
    const HWND bar = child(1, WC_SCROLLBAR, SBS_VERT);
    // With 500 of 500 visible there is nothing to scroll, so the bar is disabled and the result is
    // FALSE. The last argument decides whether such a bar is hidden as well.
    EXPECT_FALSE(winhSetupScrollBar(bar, 500, 500, 0, FALSE));
    EXPECT_FALSE(WinIsWindowEnabled(bar));
    EXPECT_TRUE(WinQueryWindowULong(bar, QWL_STYLE) & WS_VISIBLE);
    winhSetupScrollBar(bar, 500, 500, 0, TRUE);
    EXPECT_FALSE(WinQueryWindowULong(bar, QWL_STYLE) & WS_VISIBLE);

    // A slider step stands for 100 units here, so the offset 3000 is position 30. The largest
    // offset, 20000 - 500 = 19500, makes 195 steps, and the range ends one further at 196.
    EXPECT_TRUE(winhSetupScrollBar(bar, 500, 20000, 3000, TRUE));
    EXPECT_TRUE(WinIsWindowEnabled(bar));
    EXPECT_EQ(WinSendMsg(bar, SBM_QUERYRANGE), MPFROM2SHORT(0, 196));
    EXPECT_EQ(WinSendMsg(bar, SBM_QUERYPOS), 30u);
}

TEST_F(Winh, ScrollingReachesBothEnds)
{
    const HWND bar = child(1, WC_SCROLLBAR, SBS_VERT);
    const RECTL area{0, 0, 300, 200};
    // A line is 15 and a page is the area's height, 200; offsets stay between 0 and total - 200.
    // So 700 + 200 stops at 1000 - 200 = 800, and slider 199 means 19900 but stops at 19899.
    // Slider 40000 has to be read as unsigned, being negative as a signed 16-bit number. For
    // 9000000, steps of 100 would end at 65535 * 100 = 6553500, so larger ones are needed to reach
    // 8999800.
    const struct {
        ULONG total;
        LONG from;
        USHORT command, slider;
        LONG to;
    } cases[] = {
        {1000, 10, SB_LINEUP, 0, 0},
        {1000, 10, SB_LINEDOWN, 0, 25},
        {1000, 700, SB_PAGEDOWN, 0, 800},
        {1000, 700, SB_PAGEUP, 0, 500},
        {100, 0, SB_PAGEDOWN, 0, 0},
        {20099, 0, SB_SLIDERTRACK, 30, 3000},
        {20099, 19890, SB_LINEDOWN, 0, 19899},
        {20099, 19800, SB_PAGEDOWN, 0, 19899},
        {20099, 0, SB_SLIDERPOSITION, 199, 19899},
        {40000, 0, SB_SLIDERPOSITION, 40000, 39800},
        {9000000, 0, SB_SLIDERPOSITION, 65535, 8999800},
    };
    for (const auto& c : cases) {
        LONG offset = c.from;
        winhSetupScrollBar(bar, area.height(), c.total, offset, FALSE);
        winhScrollByMessage(m_client, bar, &offset, &area, c.total, 15, WM_VSCROLL, MPFROM2SHORT(c.slider, c.command));
        EXPECT_EQ(offset, c.to) << c.total << " from " << c.from;
    }
}

TEST_F(Winh, ScrollingMovesThePictureAndTheSlider)
{
    const HWND bar = child(1, WC_SCROLLBAR);
    const RECTL area{0, 0, 300, 200};
    WinShowWindow(m_frame, TRUE);
    const HPS space = WinGetPS(m_client);
    WinFillRect(space, {100, 100, 101, 101}, test::Red);
    winhSetupScrollBar(bar, 300, 1000, 0, FALSE);
    for (const ULONG msg : {WM_VSCROLL, WM_HSCROLL}) {
        // Both messages start from 0, so the slider ends at 15 and not at 30. The red pixel at
        // (100, 100) moves up 15 for the vertical message and left 15 for the horizontal one, to
        // (85, 115).
        LONG offset = 0;
        winhScrollByMessage(m_client, bar, &offset, &area, 1000, 15, msg, MPFROM2SHORT(0, SB_LINEDOWN));
    }
    EXPECT_EQ(GpiQueryPel(space, {85, 115}), test::Red);
    EXPECT_EQ(WinSendMsg(bar, SBM_QUERYPOS), 15u);
    WinReleasePS(space);
}

} // namespace
