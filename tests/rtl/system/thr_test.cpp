#include "rtl/helpers/system/thr.h"

#include <os2/resources.h>
#include <os2/windows.h>

#include <gtest/gtest.h>

namespace {

void pollUntilAskedToExit(PTHREADINFO info)
{
    while (!info->exitRequest)
        DosSleep(1);
}

} // namespace

TEST(ThreadHelpers, ARecordFollowsItsThreadFromStartToEnd)
{
    THREADINFO info{.exitRequest = TRUE};
    BOOL running = FALSE;
    ASSERT_TRUE(thrCreate(&info, pollUntilAskedToExit, &running, THRF_WAITFORSTART | THRF_MESSAGEQUEUE, 7));
    EXPECT_TRUE(running);
    const TID thread = thrQueryID(&info);
    EXPECT_GT(thread, thrQueryOwnID());

    EXPECT_TRUE(thrStopAndWait(&info));
    EXPECT_EQ(thrQueryID(&info), 0U);
    EXPECT_FALSE(thrWaitEnd(&info));
    DosWaitThread(thread);
    EXPECT_FALSE(running);
    EXPECT_NE(info.messageQueue, NULLHANDLE);
    EXPECT_EQ(DosPostEventSem(info.startEvent), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(thrCreate(nullptr, pollUntilAskedToExit, nullptr, 0, 0));
}

TEST(ThreadHelpers, OnlyAKilledThreadLeavesItsRecordAsItWas)
{
    THREADINFO info;
    BOOL running = FALSE;
    ASSERT_TRUE(thrCreate(&info, pollUntilAskedToExit, &running, THRF_WAITFORSTART, 0));
    const TID thread = thrQueryID(&info);
    DosSuspendThread(thread);
    EXPECT_TRUE(thrKill(&info));
    DosWaitThread(thread);
    EXPECT_TRUE(running);
    EXPECT_EQ(thrQueryID(&info), thread);

    ASSERT_TRUE(thrCreate(
        &info, [](PTHREADINFO) { os2::endThread(); }, nullptr, THRF_MESSAGEQUEUE, 0));
    thrWaitEnd(&info);
    EXPECT_TRUE(info.exitComplete);
    EXPECT_TRUE(thrKill(&info));
}

TEST(ThreadHelpers, RunSyncKeepsTheCallersWindowsAlive)
{
    const HAB anchor = WinInitialize();
    const HMQ queue = WinCreateMsgQueue(anchor);
    static HEV dispatched;
    DosCreateEventSem(nullptr, &dispatched, FALSE);
    const auto procedure = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        return msg == WM_USER ? DosPostEventSem(dispatched) : WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    ASSERT_TRUE(WinRegisterClass("Other", procedure, 0, 0));
    const HWND other = WinCreateWindow(HWND_OBJECT, "Other", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0);

    const auto askAndReport = [](PTHREADINFO info) {
        WinPostMsg(static_cast<HWND>(info->userData), WM_USER, 99);
        DosWaitEventSem(dispatched, SEM_INDEFINITE_WAIT);
        WinPostMsg(info->notifyWindow, WM_USER, 5);
    };
    EXPECT_EQ(thrRunSync(anchor, askAndReport, other), 5U);

    const auto quit = [](PTHREADINFO info) { WinPostMsg(info->notifyWindow, WM_QUIT, 5); };
    EXPECT_EQ(thrRunSync(anchor, quit, 0), 0U);
    EXPECT_EQ(thrRunSync(anchor, nullptr, 0), ERROR_INVALID_PARAMETER);
    WinDestroyMsgQueue(queue);
    WinTerminate(anchor);
}

TEST(ThreadHelpers, RunSyncGetsAReportThatALoopFurtherInHasTaken)
{
    const HMQ queue = WinCreateMsgQueue(WinInitialize());
    const auto reportInOwnLoop = [](HWND, ULONG msg, MPARAM notifyWindow, MPARAM) -> MRESULT {
        if (msg == WM_USER && WinPostMsg(HWNDFROMMP(notifyWindow), WM_USER, 5))
            for (QMSG message; WinPeekMsg(&message, PM_REMOVE);)
                WinDispatchMsg(&message);
        return 0;
    };
    ASSERT_TRUE(WinRegisterClass("Modal", reportInOwnLoop, 0, 0));
    const HWND modal = WinCreateWindow(HWND_OBJECT, "Modal", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0);

    const auto work = [](PTHREADINFO info) { WinSendMsg(HWNDFROMMP(info->userData), WM_USER, info->notifyWindow); };
    EXPECT_EQ(thrRunSync(NULLHANDLE, work, modal), 5U);
    WinDestroyMsgQueue(queue);
}
