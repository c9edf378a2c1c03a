/*
 * Runs real threads against the wait, semaphore and thread calls and checks how they end, pause
 * and wake one another. A case typically starts a thread, lets it settle in a wait, acts on it
 * from thread 1 and then joins it before it reads what the thread wrote. Settling is mostly done
 * with becomesQuiet, which waits for the other threads to run out of work and so replaces guesses
 * about time. That helper has tests of its own here, since the other cases rest on it.
 */
#include "platform/base/host.h"
#include "platform/base/waiting.h"

#include <os2/semaphores.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>

#include <unistd.h>

using namespace os2::host;

namespace {

/// A time limit of no milliseconds: the call only tries.
constexpr ULONG NoWait = 0;

// The check is an EXPECT because an ASSERT cannot stand in a function that returns a value. A
// failed start is therefore recorded, and the test goes on with whatever id is left.
TID start(std::function<void()> body)
{
    TID thread = 0;
    EXPECT_EQ(DosCreateThread(&thread, std::move(body)), NO_ERROR);
    return thread;
}

// The event has no name and begins reset, so a wait for it blocks until somebody posts it.
HEV newEvent()
{
    HEV event = NULLHANDLE;
    EXPECT_EQ(DosCreateEventSem(nullptr, &event, FALSE), NO_ERROR);
    return event;
}

/// Waits until no other thread has anything to do; false when the time runs out first.
bool becomesQuiet(ULONG milliseconds = SEM_INDEFINITE_WAIT)
{
    auto lock = lockWaits();
    // No ready condition is given, so the wait can end well only by the quiet it asks for. A
    // deadline that passes first gives another result and thus false.
    return wait(lock, {.deadline = deadlineAfter(milliseconds), .idle = true, .wantsQuiet = [] { return true; }}) ==
           WaitResult::Quiet;
}

// The destructor also runs while an exception unwinds the stack. Destructors are noexcept by
// default, so an action that throws would end the whole process.
struct AtScopeEnd {
    std::function<void()> action;
    ~AtScopeEnd() { action(); }
};

} // namespace

TEST(Threads, KillingUnwindsFromEveryKindOfWait)
{
    const HEV never = newEvent();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // None of these waits ends by itself: nothing posts the event or writes to the pipe, and
    // thread 1 is busy running this test.
    const std::function<void()> waits[] = {
        [&] { DosWaitEventSem(never, SEM_INDEFINITE_WAIT); },
        [] { DosSleep(SEM_INDEFINITE_WAIT); },
        [&] { waitReadable(pipeEnds[0]); },
        [] { DosWaitThread(os2::MainThread); },
        [] {
            DosSuspendThread(os2::currentThreadId());
            interruptionPoint();
        },
    };
    for (const auto& blocking : waits) {
        std::string events;
        const TID thread = start([&] {
            // A wait during the unwinding must not throw again.
            const AtScopeEnd cleanUp{[&] { DosSleep(1), events += "unwound"; }};
            blocking();
            // Reached only if the wait returned normally; the text would then be "went on,
            // unwound" instead of "unwound".
            events += "went on, ";
        });
        // A plain sleep, since a thread that waits for a pipe counts as busy and becomesQuiet
        // would not return for it.
        DosSleep(5);
        EXPECT_EQ(DosKillThread(thread), NO_ERROR);
        // The join must come before events is read, as the thread writes to it through a
        // reference.
        EXPECT_EQ(DosWaitThread(thread), NO_ERROR);
        EXPECT_EQ(events, "unwound");
        EXPECT_EQ(DosKillThread(thread), ERROR_INVALID_THREADID);
    }
    EXPECT_EQ(DosKillThread(os2::MainThread), ERROR_INVALID_THREADID);
}

TEST(Threads, OnlyThreadOneTakesTheEndSignalsOfTheProcess)
{
    // What a signal of the process does in another thread's hands is unseen for a moment. A broken pipe is the
    // writing thread's own.
    const auto blocked = [] {
        sigset_t mask;
        // Without a new set the call changes nothing and just reads the calling thread's mask.
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        std::string which;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            which += sigismember(&mask, signal) ? 'b' : '-';
        return which;
    };
    std::string inThread;
    HEV done = newEvent();
    start([&] {
        inThread = blocked();
        // Posted after the result is stored, so thread 1 can read inThread once its wait returns,
        // without joining the thread.
        DosPostEventSem(done);
    });
    ASSERT_EQ(DosWaitEventSem(done, SEM_INDEFINITE_WAIT), NO_ERROR);
    EXPECT_EQ(inThread, "bbb-");
    EXPECT_EQ(blocked(), "----");
    DosCloseEventSem(done);
}

TEST(Threads, ADeferredEndComesAtTheFirstWaitAfterwards)
{
    const HEV go = newEvent();
    int steps = 0;
    const TID thread = start([&] {
        {
            const os2::DeferThreadEnd deferred;
            DosWaitEventSem(go, SEM_INDEFINITE_WAIT);
            ++steps;
        }
        interruptionPoint();
        ++steps;
    });
    DosKillThread(thread);
    // Lets the thread reach its wait for the event with the kill already pending. Had the end not
    // been deferred, the thread would stop there and steps would stay 0.
    becomesQuiet();
    DosPostEventSem(go);
    DosWaitThread(thread);
    EXPECT_EQ(steps, 1);
}

TEST(Threads, ASuspendedThreadStaysInItsWaitUntilResumed)
{
    const HEV go = newEvent();
    std::atomic<bool> passed = false;
    const TID thread = start([&] { passed = DosWaitEventSem(go, SEM_INDEFINITE_WAIT) == NO_ERROR; });
    EXPECT_EQ(DosResumeThread(thread), ERROR_NOT_FROZEN);
    DosSuspendThread(thread);
    DosPostEventSem(go);
    becomesQuiet();
    EXPECT_FALSE(passed);

    EXPECT_EQ(DosResumeThread(thread), NO_ERROR);
    becomesQuiet();
    EXPECT_TRUE(passed);
}

TEST(Waiting, AThreadWhoseSemaphoreWasJustPostedIsBusy)
{
    constexpr int Rounds = 2000;
    const HEV answer = newEvent();
    std::atomic<int> answers = 0;
    const TID asker = start([&] {
        for (; answers < Rounds; ++answers) {
            // An event stays posted until it is reset. Without this the next wait would return at
            // once and answers would run ahead of round.
            DosResetEventSem(answer);
            DosWaitEventSem(answer, SEM_INDEFINITE_WAIT);
        }
    });
    for (int round = 0; round < Rounds; ++round) {
        ASSERT_TRUE(becomesQuiet());
        // After the post of round 0 the asker must count as busy until it waits again. If the
        // quiet came too early, answers would still be 0 in round 1.
        ASSERT_EQ(answers, round);
        DosPostEventSem(answer);
    }
    DosWaitThread(asker);
}

TEST(Waiting, TimedWaitsAndWaitsForTheHostAreBusy)
{
    const HEV never = newEvent();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    constexpr ULONG Hour = 3'600'000;
    const std::function<void()> waits[] = {
        [] { DosSleep(Hour); },
        [&] { DosWaitEventSem(never, Hour); },
        [&] { waitReadable(pipeEnds[0]); },
    };
    for (const auto& blocking : waits) {
        const TID thread = start(blocking);
        EXPECT_FALSE(becomesQuiet(30));
        DosKillThread(thread);
        EXPECT_TRUE(becomesQuiet());
    }

    // The pipe is still empty here, so the deadline decides; below, the byte from the other thread
    // does.
    EXPECT_FALSE(waitReadable(pipeEnds[0], deadlineAfter(1)));
    start([&] { writeAll(pipeEnds[1], "x"); });
    EXPECT_TRUE(waitReadable(pipeEnds[0]));
    becomesQuiet();
}

TEST(Waiting, AThreadServesHandOversInAnyWait)
{
    int asked = 0;
    int served = 0;
    const auto serve = [&] {
        EXPECT_EQ(os2::currentThreadId(), os2::MainThread);
        const auto lock = lockWaits();
        ++served;
        wakeWaiters(lock);
    };
    ASSERT_TRUE(setService(lockWaits(), os2::MainThread, {[&] { return served < asked; }, serve}));

    constexpr int Rounds = 1000;
    // Thread 1 serves while it is blocked in this join. Both counters are plain integers, and each
    // is changed under the wait lock.
    DosWaitThread(start([&] {
        auto lock = lockWaits();
        while (asked < Rounds) {
            ++asked;
            wakeWaiters(lock);
            wait(lock, {.ready = [&] { return served == asked; }});
        }
    }));
    EXPECT_EQ(served, Rounds);
    // The service refers to locals of this test, so it must be gone before they are.
    setService(lockWaits(), os2::MainThread, {});
}

TEST(Semaphores, AnEventReleasesItsWaitersEvenWhenResetAtOnce)
{
    const HEV event = newEvent();
    const auto startWaiter = [&](APIRET expected) {
        // Captures by copy, because the thread outlives the call of startWaiter and its parameter.
        const TID thread = start([=] { EXPECT_EQ(DosWaitEventSem(event, SEM_INDEFINITE_WAIT), expected); });
        becomesQuiet();
        return thread;
    };
    const TID released = startWaiter(NO_ERROR);
    EXPECT_EQ(DosPostEventSem(event), NO_ERROR);
    EXPECT_EQ(DosResetEventSem(event), NO_ERROR);
    EXPECT_EQ(DosResetEventSem(event), ERROR_ALREADY_RESET);
    EXPECT_EQ(DosWaitEventSem(event, 1), ERROR_TIMEOUT);
    DosWaitThread(released);

    const TID abandoned = startWaiter(ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseMutexSem(event), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseEventSem(event), NO_ERROR);
    DosWaitThread(abandoned);
    EXPECT_EQ(DosPostEventSem(event), ERROR_INVALID_HANDLE);
}

TEST(Semaphores, AMutexHasOneOwnerAndOutlivesIt)
{
    HMTX mutex = NULLHANDLE;
    // Created as owned by this thread. The request below makes a second claim, so one release
    // still leaves the mutex taken and the other thread times out.
    ASSERT_EQ(DosCreateMutexSem(nullptr, &mutex, TRUE), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(mutex, NoWait), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    DosWaitThread(start([&] {
        EXPECT_EQ(DosRequestMutexSem(mutex, 1), ERROR_TIMEOUT);
        EXPECT_EQ(DosReleaseMutexSem(mutex), ERROR_NOT_OWNER);
    }));

    const TID careless = start([&] { EXPECT_EQ(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT), NO_ERROR); });
    // Gives up the second claim, which lets the careless thread in; it then ends without
    // releasing.
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    DosWaitThread(careless);
    EXPECT_TRUE(os2::MutexLock(mutex, NoWait));
}
