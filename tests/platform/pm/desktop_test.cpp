/*
 * Plays the user and the session against real windows and checks how frames, system colours, the
 * task list and message loops respond. Where a call blocks, drive gets two functions: one that
 * runs the loop and one that acts meanwhile. The watchers let their messages pass on to the
 * window's own procedure.
 */
#include "tests/platform/pm/ids.h"
#include "tests/platform/pm/procedures.h"
#include "tests/support/desktop.h"

#include <os2/colors.h>
#include <os2/pointers.h>
#include <os2/tasks.h>
#include <os2/threads.h>

#include <atomic>

namespace test {
namespace {

using Desktop = WindowTest;

POINTL cornerOf(HWND hwnd)
{
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return {position.x, position.y};
}

TEST_F(Desktop, DraggingWithButton2BeginsADragThatCanMoveTheFrame)
{
    const Window client = createMain();
    const HWND frame = parentOf(client);
    std::atomic<int> drags = 0, clicks = 0;
    watch(client, WM_BUTTON2CLICK, [&](MPARAM, MPARAM) { ++clicks; });
    watch(client, WM_BEGINDRAG, [&](MPARAM, MPARAM) {
        ++drags;
        WinSendMsg(frame, WM_TRACKFRAME, TF_MOVE);
    });
    const auto beginDrag = [&] {
        client.pressMouse({100, 100}, Button::Right);
        client.moveMouse({120, 100});
    };

    drive(runMessageLoop, [&] {
        client.drag({100, 100}, {150, 100});
        // One pixel is too little for a drag, so this counts as the single click expected at the
        // end.
        client.drag({100, 100}, {101, 100}, Button::Right);
        EXPECT_EQ(drags, 0);

        beginDrag();
        // The frame follows from where the drag began, (120, 100), not from the press: 30 right
        // and 20 up take it from (50, 60) to (80, 80).
        client.releaseMouse({150, 120}, Button::Right);
        EXPECT_EQ(cornerOf(frame), (POINTL{80, 80}));

        beginDrag();
        client.press("Esc");
        client.releaseMouse({200, 150}, Button::Right);
        EXPECT_EQ(cornerOf(frame), (POINTL{80, 80}));

        // Posted, because a send would not return before tracking ended, and the keys that end it
        // come next. Each arrow moves 8: two to the right and one down give (96, 72).
        WinPostMsg(frame, WM_TRACKFRAME, TF_MOVE);
        client.press("Right, Right, Down, Return");
        EXPECT_EQ(cornerOf(frame), (POINTL{96, 72}));
        WinPostMsg(frame, WM_QUIT);
    });
    EXPECT_EQ(drags, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Desktop, NewSystemColoursReachEveryWindowOnceAndRepaintIt)
{
    const HWND client = createMain();
    const HWND hidden = createPlain(HWND_DESKTOP);
    WinShowWindow(hidden, FALSE);
    std::vector<HWND> told;
    for (const HWND hwnd : {parentOf(client), client, hidden})
        watch(hwnd, WM_SYSCOLORCHANGE, [&, hwnd](MPARAM, MPARAM) { told.push_back(hwnd); });
    LONG painted = 0;
    watch(client, WM_PAINT, [&](MPARAM, MPARAM) { painted = WinQuerySysColor(SYSCLR_WINDOW); });
    dispatchMessages();

    changeWindowColor(0x123456);
    dispatchMessages();
    // Sorting makes the order of arrival irrelevant but keeps duplicates, so a window told twice
    // fails the comparison. The expected list relies on handles that grow in order of creation.
    std::ranges::sort(told);
    EXPECT_EQ(told, (std::vector{parentOf(client), client, hidden}));
    EXPECT_EQ(painted, 0x123456);
}

TEST_F(Desktop, AFrameBringsItsIconAndItsTaskListEntry)
{
    EXPECT_EQ(frameIconColor(parentOf(createMain()), IconSize), -1);
    const HWND frame = parentOf(createMain(FCF_ICON | FCF_TASKLIST));
    EXPECT_EQ(frameIconColor(frame, IconSize), 0x0000FF);
    EXPECT_EQ(frameIconColor(frame, MiniIconSize), 0xFF0000);

    SWCNTRL entry = WinQuerySwitchList().at(0);
    EXPECT_STREQ(entry.szSwtitle, "Main");
    EXPECT_EQ(entry.hwndIcon, WinSendMsg(frame, WM_QUERYICON));
    // Adding an entry for a window that has one replaces it, so the list stays at one.
    const HSWITCH renewed = WinAddSwitchEntry(&entry);
    EXPECT_EQ(WinQuerySwitchList().size(), 1u);

    WinDestroyWindow(frame);
    EXPECT_FALSE(WinDestroyPointer(entry.hwndIcon));
    EXPECT_TRUE(WinQuerySwitchList().empty());
    EXPECT_FALSE(WinSwitchToProgram(renewed));
}

TEST_F(Desktop, TheEndOfTheSessionEndsEveryLoopThatHasNotAskedToStay)
{
    std::atomic<HMQ> staying = NULLHANDLE;
    QMSG first{};
    TID worker;
    DosCreateThread(&worker, [&] {
        const HMQ queue = WinCreateMsgQueue(0);
        WinCancelShutdown(queue, TRUE);
        // Published after the request to stay, since the other side ends the session as soon as it
        // sees the handle.
        staying = queue;
        WinGetMsg(&first);
    });
    const HWND frame = parentOf(createMain());
    drive(
        [&] {
            EXPECT_EQ(runDialog(loadDialog(id::Form, frame)), DID_CANCEL);
            runMessageLoop();
        },
        [&] {
            Window::find("File Exists");
            dispatchUntil([&] { return staying != NULLHANDLE; });
            endSession();
        });
    // The worker is still in its first WinGetMsg. Had the end of the session reached its queue,
    // first would hold that message instead.
    WinPostQueueMsg(staying, WM_USER);
    DosWaitThread(worker);
    EXPECT_EQ(first.msg, WM_USER);
}

} // namespace
} // namespace test
