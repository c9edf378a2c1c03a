#pragma once
/// The list of the process's threads. The lock of waiting.h guards all of it.

#include "platform/base/waiting.h"

#include <condition_variable>
#include <map>

namespace os2::host {

struct ActiveWait {
    const Wait& what;
    /// Whether ThreadEnd may be thrown from it.
    bool endable;
};

struct ThreadState {
    TID id = 0;
    ULONG priority = makePriority(PRTYC_REGULAR, 0);
    /// Only a thread that runs a body of DosCreateThread has someone to catch its ThreadEnd.
    bool killable = false;
    bool killed = false;
    bool suspended = false;
    /// Null while the thread runs.
    const ActiveWait* wait = nullptr;
    Service service;
    std::condition_variable signal;

    /// Has the thread look at its wait again.
    void wake();
};

/// A thread that the layer did not start joins the list here.
ThreadState& currentThread(const WaitLock& lock);
/// Null when it has ended or never was.
ThreadState* findThread(const WaitLock& lock, TID id);
std::map<TID, ThreadState>& allThreads(const WaitLock& lock);

/// Whether DeferThreadEnd or an unwinding under way keeps the calling thread from ending now.
bool threadEndDeferred();

} // namespace os2::host
