#include "rtl/helpers/system/thr.h"

#include <os2/resources.h>
#include <os2/windows.h>

#include <memory>
#include <optional>

namespace {

constexpr ULONG StackSize = 288'000;
constexpr ULONG ReminderTimer = 1;
constexpr ULONG ReminderInterval = 10;

std::atomic_ref<TID> threadIdOf(THREADINFO& info)
{
    return std::atomic_ref(info.threadId);
}

void setFlag(BOOL* flag, BOOL value)
{
    if (flag)
        std::atomic_ref<BOOL>(*flag).store(value);
}

/// Should the thread be ended in between, the system takes its queue back.
void runWithQueue(THREADINFO& info)
{
    const HAB anchorBlock = info.anchorBlock = WinInitialize();
    if (!anchorBlock)
        return;
    if (const HMQ queue = info.messageQueue = WinCreateMsgQueue(anchorBlock)) {
        info.entry(&info);
        WinDestroyMsgQueue(queue);
    }
    WinTerminate(anchorBlock);
}

void runThread(THREADINFO& info)
{
    // Once the id is 0 the owner may take the record away.
    BOOL* const runningFlag = info.runningFlag;
    const HEV startEvent = info.startEvent;

    setFlag(runningFlag, TRUE);
    if (startEvent)
        DosPostEventSem(startEvent);

    bool killed = false;
    try {
        if (info.flags & THRF_MESSAGEQUEUE)
            runWithQueue(info);
        else
            info.entry(&info);
    } catch (const os2::ThreadEnd& end) {
        killed = end.killed;
    }

    if (startEvent)
        DosCloseEventSem(startEvent);
    if (!killed) {
        info.exitComplete = TRUE;
        threadIdOf(info) = 0;
        setFlag(runningFlag, FALSE);
    }
}

void fill(THREADINFO& info, PFNTHREAD entry, BOOL* runningFlag, ULONG flags, USERVALUE userData)
{
    std::construct_at(&info);
    info.size = sizeof info;
    info.entry = entry;
    info.runningFlag = runningFlag;
    info.flags = flags;
    info.userData = userData;
}

APIRET start(THREADINFO& info)
{
    if (!info.entry)
        return ERROR_INVALID_PARAMETER;
    if (info.flags & THRF_WAITFORSTART)
        if (const APIRET rc = DosCreateEventSem(nullptr, &info.startEvent, FALSE))
            return rc;

    const HEV startEvent = info.startEvent;
    const APIRET rc = DosCreateThread(
        &info.threadId, [&info] { runThread(info); }, StackSize);
    if (startEvent && rc != NO_ERROR)
        DosCloseEventSem(startEvent);
    else if (startEvent)
        DosWaitEventSem(startEvent, SEM_INDEFINITE_WAIT);
    return rc;
}

/// The record and the notify window of thrRunSync. Both outlast the thread even when a window procedure throws.
struct SyncRun {
    SyncRun(PFNTHREAD entry, USERVALUE userData)
    {
        fill(info, entry, nullptr, THRF_MESSAGEQUEUE, userData);
        info.notifyWindow = WinCreateWindow(HWND_OBJECT, WC_BUTTON, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0);
        WinSetWindowPtr(info.notifyWindow, QWL_USER, this);
        WinSubclassWindow(info.notifyWindow, takeReport);
    }

    ~SyncRun()
    {
        const os2::DeferThreadEnd deferred;
        thrWaitEnd(&info);
        WinDestroyWindow(info.notifyWindow);
    }

    /// The report may arrive in a loop further in, such as a message box's. The timer then wakes thrRunSync's own.
    static MRESULT takeReport(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg != WM_USER)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        os2::windowData<SyncRun>(hwnd)->report = mp1;
        WinStartTimer(hwnd, ReminderTimer, ReminderInterval);
        return 0;
    }

    THREADINFO info;
    std::optional<MPARAM> report;
};

} // namespace

BOOL thrCreate(PTHREADINFO info, PFNTHREAD entry, BOOL* runningFlag, ULONG flags, USERVALUE userData)
{
    if (!info)
        return FALSE;
    fill(*info, entry, runningFlag, flags, userData);
    return start(*info) == NO_ERROR;
}

MPARAM thrRunSync(HAB, PFNTHREAD entry, USERVALUE userData)
{
    // Not on the stack: the thread goes on using its record when a trap makes this one jump away.
    const auto run = std::make_unique<SyncRun>(entry, userData);
    if (const APIRET rc = run->info.notifyWindow ? start(run->info) : ERROR_INVALID_HANDLE)
        return rc;
    for (QMSG message; !run->report && WinGetMsg(&message);)
        WinDispatchMsg(&message);
    return run->report.value_or(0);
}

BOOL thrRequestExit(PTHREADINFO info)
{
    if (info)
        info->exitRequest = TRUE;
    return info != nullptr;
}

BOOL thrWaitEnd(PTHREADINFO info)
{
    const TID thread = info ? threadIdOf(*info).load() : 0;
    if (thread == 0 || DosWaitThread(thread) != NO_ERROR)
        return FALSE;
    threadIdOf(*info) = 0;
    return TRUE;
}

BOOL thrStopAndWait(PTHREADINFO info)
{
    if (info && threadIdOf(*info) != 0) {
        thrRequestExit(info);
        thrWaitEnd(info);
    }
    return TRUE;
}

BOOL thrKill(PTHREADINFO info)
{
    // The system resumes a suspended thread as it kills it, so the thread gets no further in between.
    if (const TID thread = thrQueryID(info))
        DosKillThread(thread);
    return TRUE;
}

TID thrQueryID(PTHREADINFO info)
{
    return info && !info->exitComplete ? threadIdOf(*info).load() : 0;
}

TID thrQueryOwnID()
{
    return os2::currentThreadId();
}
