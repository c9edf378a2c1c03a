/*
 * Runs a wait as a loop under one lock: do handed-over work, test the conditions, and only then
 * sleep. Before sleeping, a thread publishes its ActiveWait in ThreadState::wait; null there marks
 * it as busy. Whoever changes something calls wakeWaiters(), which tests the published conditions
 * on the sleepers' behalf and wakes those with a reason to run. A woken thread tests everything
 * again itself, so a needless wake-up costs just one more pass.
 */
#include "platform/base/waiting.h"

#include "platform/base/host.h"
#include "platform/base/thread_state.h"

#include <os2/traps.h>

#include <algorithm>
#include <climits>

#include <poll.h>
#include <sys/eventfd.h>

namespace os2::host {
namespace {

bool holds(const Condition& condition)
{
    return condition && condition();
}

bool isSuspended(const ThreadState& thread, const ActiveWait& wait)
{
    return thread.suspended && wait.what.interruptible;
}

// Needs a published wait, since it dereferences thread.wait. Being killed or having a pending
// service counts even during a suspension; the thread's own condition does not.
bool hasWork(const ThreadState& thread)
{
    const ActiveWait& wait = *thread.wait;
    return (thread.killed && wait.endable) || holds(thread.service.pending) ||
           (!isSuspended(thread, wait) && holds(wait.what.ready));
}

// A thread whose condition has come true is not idle even before it runs, so no quiet is seen
// between a post and its handling.
bool isIdle(const ThreadState& thread)
{
    return thread.wait && (thread.wait->what.idle || isSuspended(thread, *thread.wait)) && !hasWork(thread);
}

bool isQuietFor(const WaitLock& lock, const ThreadState& thread, const ActiveWait& wait)
{
    return !isSuspended(thread, wait) && holds(wait.what.wantsQuiet) &&
           std::ranges::all_of(allThreads(lock),
                               [&](const auto& other) { return other.first == thread.id || isIdle(other.second); });
}

class Unlocked {
public:
    explicit Unlocked(WaitLock& lock) : m_lock(lock) { m_lock.unlock(); }
    Unlocked(const Unlocked&) = delete;
    ~Unlocked() { m_lock.lock(); }

private:
    WaitLock& m_lock;
};

/// Shows the other threads, for a scope, what this one waits for (null: nothing).
class WaitScope {
public:
    WaitScope(const WaitLock& lock, ThreadState& thread, const ActiveWait* wait)
        : m_lock(lock), m_thread(thread), m_outer(std::exchange(thread.wait, wait))
    {}
    WaitScope(const WaitScope&) = delete;
    ~WaitScope()
    {
        // An outer wait has missed whatever happened meanwhile.
        if ((m_thread.wait = m_outer))
            wakeWaiters(m_lock);
    }

private:
    const WaitLock& m_lock;
    ThreadState& m_thread;
    const ActiveWait* m_outer;
};

void serve(WaitLock& lock, const ThreadState& self)
{
    // A copy, since the service may be taken away while it runs.
    const auto work = self.service.serve;
    // Destroyed before the copy, so the lock is held again when the copy goes: what it captures
    // must not take the lock in a destructor.
    const Unlocked unlocked(lock);
    work();
}

void sleep(WaitLock& lock, ThreadState& self, const ActiveWait& wait)
{
    const WaitScope scope(lock, self, &wait);
    // wait() serves once a pass, so more work may be pending already, and no further wake-up need
    // come for it.
    if (hasWork(self))
        return;
    // This may have been the last busy thread that a wait for quiet depended on.
    if (isIdle(self))
        wakeWaiters(lock);

    const bool suspended = isSuspended(self, wait);
    // A suspended thread sleeps without its deadline or sleeper; wait() tests the deadline after
    // it resumes.
    if (suspended || (!wait.what.sleeper && !wait.what.deadline)) {
        self.signal.wait(lock);
    } else if (!wait.what.sleeper) {
        self.signal.wait_until(lock, *wait.what.deadline);
    } else {
        const Unlocked unlocked(lock);
        // The published wait lives on this thread's stack, so a trap that leaves these frames must
        // unpublish it.
        const OnTrap leave([&self] {
            const auto relocked = lockWaits();
            self.wait = nullptr;
        });
        wait.what.sleeper->sleep(wait.what.deadline);
    }
}

/// Sleeps until a descriptor can be read.
class DescriptorSleeper final : public Sleeper {
public:
    explicit DescriptorSleeper(int fd) : m_fd(fd) {}

    bool readable() const
    {
        // The zero timeout keeps this from blocking while the wait lock is held. A hang-up or an
        // error counts as readable too.
        pollfd entry{m_fd, POLLIN};
        return poll(&entry, 1, 0) > 0;
    }

    void sleep(Deadline deadline) override
    {
        // With no descriptor to spare for interruptions, they are noticed by looking often.
        constexpr std::int64_t LookAgain = 20;
        std::int64_t limit = m_interruptions ? INT_MAX : LookAgain;
        // Rounded up, so that the last fraction of a millisecond is not spent spinning: 0.4 ms
        // left gives 1, a past deadline 0, and 50 ms without an eventfd 20.
        if (deadline)
            limit = std::clamp<std::int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count(), 0, limit);

        pollfd entries[] = {{m_fd, POLLIN}, {m_interruptions.get(), POLLIN}};
        poll(entries, std::size(entries), static_cast<int>(limit));
        eventfd_t count;
        // Resets the count, or each later poll would return at once.
        eventfd_read(m_interruptions.get(), &count);
    }

    void interrupt() override { eventfd_write(m_interruptions.get(), 1); }

private:
    int m_fd;
    Descriptor m_interruptions{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
};

} // namespace

void ThreadState::wake()
{
    // Both ways are needed: a suspended thread sleeps on the signal even if its wait has a
    // sleeper.
    signal.notify_one();
    if (wait && wait->what.sleeper)
        wait->what.sleeper->interrupt();
}

Deadline deadlineAfter(ULONG milliseconds)
{
    if (milliseconds == SEM_INDEFINITE_WAIT)
        return {};
    // With 0 the deadline is reached at once, yet wait() still tests its condition before timing
    // out.
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

WaitResult wait(WaitLock& lock, const Wait& what)
{
    ThreadState& self = currentThread(lock);
    const ActiveWait active{what, what.interruptible && self.killable && !threadEndDeferred()};
    const WaitScope busy(lock, self, nullptr);
    for (;;) {
        if (holds(self.service.pending))
            serve(lock, self);
        // The order settles ties: an end comes before a ready condition, and that before a passed
        // deadline.
        if (self.killed && active.endable)
            throw ThreadEnd{.killed = true};
        if (!isSuspended(self, active)) {
            if (holds(what.ready))
                return WaitResult::Ready;
            if (!holds(self.service.pending) && isQuietFor(lock, self, active))
                return WaitResult::Quiet;
            if (what.deadline && Clock::now() >= *what.deadline)
                return WaitResult::TimedOut;
        }
        sleep(lock, self, active);
    }
}

void wakeWaiters(const WaitLock& lock)
{
    for (auto& [id, thread] : allThreads(lock))
        if (thread.wait && (hasWork(thread) || isQuietFor(lock, thread, *thread.wait)))
            thread.wake();
}

bool waitReadable(int fd, Deadline deadline)
{
    DescriptorSleeper sleeper(fd);
    auto lock = lockWaits();
    return wait(lock, {.ready = [&] { return sleeper.readable(); }, .deadline = deadline, .sleeper = &sleeper}) ==
           WaitResult::Ready;
}

void interruptionPoint()
{
    auto lock = lockWaits();
    // The condition holds from the start, so this lasts only as long as the suspension, unless
    // ThreadEnd is thrown.
    if (const ThreadState& self = currentThread(lock); self.suspended || self.killed)
        wait(lock, {.ready = [] { return true; }});
}

bool setService(const WaitLock& lock, TID thread, Service service)
{
    ThreadState* const state = findThread(lock, thread);
    if (!state)
        return false;
    state->service = std::move(service);
    wakeWaiters(lock);
    return true;
}

Activity::Activity()
{
    const auto lock = lockWaits();
    m_interrupted = std::exchange(currentThread(lock).wait, nullptr);
}

Activity::~Activity()
{
    const auto lock = lockWaits();
    // While the wait was hidden, wakeWaiters() passed this thread over, so changes made since then
    // are looked for now.
    if ((currentThread(lock).wait = m_interrupted))
        wakeWaiters(lock);
}

} // namespace os2::host
