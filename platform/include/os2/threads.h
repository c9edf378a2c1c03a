#pragma once
/// Threads. Suspending or ending one takes effect when it next waits or posts a message.

#include <os2/errors.h>

#include <functional>

/// Time limits, in milliseconds.
constexpr ULONG SEM_INDEFINITE_WAIT = 0xFFFFFFFF;

constexpr ULONG PRTYC_IDLETIME = 1;
constexpr ULONG PRTYC_REGULAR = 2;
constexpr ULONG PRTYC_TIMECRITICAL = 3;
constexpr ULONG PRTYC_FOREGROUNDSERVER = 4;
constexpr LONG PRTYD_MAXIMUM = 31;

/// What the system knows of a thread.
struct TIB {
    TID threadId;
    ULONG priority;            ///< the class in bits 8 to 11, the level in bits 0 to 7
    std::uintptr_t stackBase;  ///< the lowest address
    std::uintptr_t stackLimit; ///< just above the highest
};

/// Starts a thread with at least that much stack. `thread` is set before the body runs; ids are not reused.
APIRET DosCreateThread(TID* thread, std::function<void()> body, ULONG stackSize = 0);
/// Waits until a thread has ended, which it may have already.
APIRET DosWaitThread(TID thread);
void DosSleep(ULONG milliseconds);

/// Suspensions do not add up. Resuming a thread that is not suspended gives ERROR_NOT_FROZEN.
APIRET DosSuspendThread(TID thread);
APIRET DosResumeThread(TID thread);
/// Has another thread that DosCreateThread started end, even a suspended one, and does not wait for that.
APIRET DosKillThread(TID thread);

/// Sets the calling thread's class and level.
APIRET DosSetPriority(ULONG priorityClass, LONG level);

namespace os2 {

constexpr TID MainThread = 1;

constexpr ULONG makePriority(ULONG priorityClass, LONG level)
{
    return priorityClass << 8 | static_cast<ULONG>(level);
}
constexpr ULONG priorityClassOf(ULONG priority)
{
    return priority >> 8;
}
constexpr LONG priorityLevelOf(ULONG priority)
{
    return static_cast<LONG>(priority & 0xFF);
}

TID currentThreadId();
TIB currentThreadInfo();

/// Unwinds the stack of a thread that is ending. Whoever catches everything must throw this one on.
struct ThreadEnd {
    /// Another thread has asked for it.
    bool killed = false;
};

/// Ends the calling thread, which DosCreateThread started.
[[noreturn]] void endThread();

/// While this lives, DosKillThread does not take effect on the calling thread. A destructor that waits or posts
/// needs one.
class DeferThreadEnd {
public:
    DeferThreadEnd();
    DeferThreadEnd(const DeferThreadEnd&) = delete;
    ~DeferThreadEnd();

private:
    bool m_wasDeferred;
};

} // namespace os2
