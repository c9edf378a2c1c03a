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
