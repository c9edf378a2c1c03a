#pragma once
/// The one place where threads block. Everything that a thread can wait for (semaphores, message queues, hand-overs)
/// is guarded by one lock, so whether any thread still has work to do can be decided exactly.
///
/// A waiter:  auto lock = lockWaits(); wait(lock, {.ready = [&] { return !queue.empty(); }, .idle = true});
/// A poster:  interruptionPoint(); auto lock = lockWaits(); queue.push_back(item); wakeWaiters(lock);

#include <os2/threads.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace os2::host {

using Clock = std::chrono::steady_clock;
/// Empty for no limit.
using Deadline = std::optional<Clock::time_point>;
/// SEM_INDEFINITE_WAIT gives no limit.
Deadline deadlineAfter(ULONG milliseconds);

/// The lock is not recursive.
using WaitLock = std::unique_lock<std::mutex>;
WaitLock lockWaits();

/// Is called with the lock held, on any thread, and so only reads what the lock guards.
using Condition = std::function<bool()>;

/// A way of sleeping other than the plain one, such as a toolkit's event loop.
class Sleeper {
public:
    /// Called without the lock. Returns at the deadline or after interrupt(), even one that came just before; it may
    /// return earlier. Whatever code of the program it runs belongs inside an Activity.
    virtual void sleep(Deadline deadline) = 0;
    /// Called with the lock held, on any thread.
    virtual void interrupt() = 0;

protected:
    ~Sleeper() = default;
};

struct Wait {
    /// What is waited for; empty for nothing but the deadline.
    Condition ready;
    Deadline deadline;
    /// Only another thread or a person can end this wait: a message loop (its timers do not count), or a semaphore
    /// without a time limit. In every other wait the thread counts as busy.
    bool idle = false;
    /// While this holds, the wait also ends when every other thread has ended, is suspended or waits idly.
    Condition wantsQuiet;
    /// Whether DosSuspendThread and DosKillThread take effect here. False where a destructor may wait, or while
    /// another thread uses this one's stack.
    bool interruptible = true;
    Sleeper* sleeper = nullptr;
};

enum class WaitResult { Ready, TimedOut, Quiet };

/// Blocks the calling thread. The lock is held on entry and on return, also by ThreadEnd, and released in between.
/// Waits may nest.
WaitResult wait(WaitLock& lock, const Wait& what);

/// Wakes each thread whose wait is over or whose service has work. Call it after changing what a Condition reads.
void wakeWaiters(const WaitLock& lock);

/// Waits, as a busy thread, until a descriptor (a pipe, a socket, a process) can be read. False at the deadline.
bool waitReadable(int fd, Deadline deadline = {});

/// Lets a pending suspension or end of the calling thread take effect. Call it without the lock, before a post.
void interruptionPoint();

/// Work that other threads hand to a thread, and that it does in every one of its waits.
struct Service {
    Condition pending;
    /// Called without the lock; the thread counts as busy meanwhile.
    std::function<void()> serve;
};
/// Gives a thread its service, or with an empty one takes it away. False when there is no such thread.
bool setService(const WaitLock& lock, TID thread, Service service);

/// Makes the calling thread count as busy although it is inside Sleeper::sleep(). Made and destroyed without the lock.
class Activity {
public:
    Activity();
    Activity(const Activity&) = delete;
    ~Activity();

private:
    const struct ActiveWait* m_interrupted;
};

} // namespace os2::host
