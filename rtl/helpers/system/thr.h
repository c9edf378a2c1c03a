#pragma once
/// Worker threads, each with a record that its creator owns and that stays in place while the thread lives.

#include <os2/messages.h>
#include <os2/semaphores.h>

#include <atomic>

/// The thread gets an anchor block and a message queue.
constexpr ULONG THRF_MESSAGEQUEUE = 0x01;
/// thrCreate returns only once the thread has started.
constexpr ULONG THRF_WAITFORSTART = 0x02;

struct THREADINFO;
using PTHREADINFO = THREADINFO*;
using PFNTHREAD = void (*)(PTHREADINFO info);

struct THREADINFO {
    ULONG size = 0;
    PFNTHREAD entry = nullptr;
    /// If given, TRUE from the thread's first action to its last.
    BOOL* runningFlag = nullptr;
    ULONG flags = 0;
    USERVALUE userData = 0;
    /// Other threads read it through thrQueryID.
    TID threadId = 0;
    HEV startEvent = NULLHANDLE;
    HAB anchorBlock = NULLHANDLE;
    HMQ messageQueue = NULLHANDLE;
    /// The thread function has returned, or has called os2::endThread.
    std::atomic<BOOL> exitComplete = FALSE;
    /// A thread function that loops polls this.
    std::atomic<BOOL> exitRequest = FALSE;
    /// Where a function run by thrRunSync posts WM_USER, with its result in mp1, as its last step.
    HWND notifyWindow = NULLHANDLE;
};

extern "C" {

/// Clears and fills the record and starts the thread.
BOOL thrCreate(PTHREADINFO info, PFNTHREAD entry, BOOL* runningFlag, ULONG flags, USERVALUE userData);

/// Runs a function on a thread with a message queue, dispatching the caller's messages until it has reported.
/// Returns what it reported, 0 after WM_QUIT, and the system's error code when it could not be started.
MPARAM thrRunSync(HAB anchorBlock, PFNTHREAD entry, USERVALUE userData);

/// Ends the thread at its next wait or post, and leaves the record as it is.
BOOL thrKill(PTHREADINFO info);

/// 0 when the thread function has ended.
TID thrQueryID(PTHREADINFO info);
}

BOOL thrRequestExit(PTHREADINFO info);
/// FALSE when there is no thread.
BOOL thrWaitEnd(PTHREADINFO info);
BOOL thrStopAndWait(PTHREADINFO info);
TID thrQueryOwnID();
