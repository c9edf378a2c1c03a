/*
 * Keeps a registry of thread states under one mutex and builds the thread calls on it. A thread
 * enters through DosCreateThread, or through its first call of currentThread if the host started
 * it, and leaves when the destructor of a thread-specific key erases its entry and wakes the
 * waiters. Suspending and killing only set flags in the target's state and wake it; the target has
 * to notice them itself.
 */
#include <os2/threads.h>

#include "platform/base/handle_table.h"
#include "platform/base/thread_state.h"

#include <algorithm>
#include <csignal>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include <pthread.h>
#include <unistd.h>

using namespace os2::host;

namespace {

// Null until the thread is adopted, and again after threadEnded.
thread_local ThreadState* t_self = nullptr;
thread_local bool t_endDeferred = false;

struct Registry {
    Registry();

    // Needs the mutex once the registry is built. Ids only count up, which DosWaitThread relies
    // on, and map nodes do not move, so references to a state hold until its entry is erased.
    ThreadState& add()
    {
        ThreadState& thread = threads[++lastId];
        thread.id = lastId;
        return thread;
    }

    std::mutex mutex;
    std::map<TID, ThreadState> threads;
    TID lastId = 0;
    /// Its destructor runs after those of a thread's thread_local objects, which may still use the layer.
    pthread_key_t endKey;
};

Registry& registry()
{
    return processWide<Registry>();
}

void threadEnded(void* state)
{
    const auto lock = lockWaits();
    // The id is copied because erase takes its key by reference, and the original lies in the
    // entry being destroyed.
    registry().threads.erase(TID{static_cast<ThreadState*>(state)->id});
    t_self = nullptr;
    wakeWaiters(lock);
}

/// A forked process has only the thread that forked it.
void forgetOtherThreads()
{
    // Their states are set aside, since destroying a condition variable would wait for its waiters.
    auto& threads = registry().threads;
    auto& gone = processWide<std::multimap<TID, ThreadState>>();
    // The iterator steps on before its node is extracted. The node moves as a whole, so no state
    // is copied or destroyed.
    for (auto entry = threads.begin(); entry != threads.end();)
        if (const auto current = entry++; &current->second != t_self)
            gone.insert(threads.extract(current));
    // The mutex was taken by the handler that ran before the fork.
    registry().mutex.unlock();
}

Registry::Registry()
{
    // The main thread is busy from the start, even if another one calls the layer first.
    add();
    pthread_key_create(&endKey, threadEnded);
    pthread_atfork([] { registry().mutex.lock(); }, [] { registry().mutex.unlock(); }, forgetOtherThreads);
}

void adopt(ThreadState& thread)
{
    t_self = &thread;
    // The key's destructor runs only for a value that is not null, so this is what gets the entry
    // removed at the thread's end.
    pthread_setspecific(registry().endKey, &thread);
}

// Allocated by DosCreateThread and owned by the new thread once that has started; after a failed
// start the creator deletes it.
struct Start {
    ThreadState& thread;
    std::function<void()> body;
};

void* runThread(void* argument)
{
    const std::unique_ptr<Start> start(static_cast<Start*>(argument));
    adopt(start->thread);
    // Any exception other than ThreadEnd leaves this function uncaught.
    try {
        start->body();
    } catch (const os2::ThreadEnd&) {
    }
    // Only destructors run from here on.
    t_endDeferred = true;
    return nullptr;
}

bool startHostThread(Start* start, std::size_t minimumStack)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    std::size_t usualStack = 0;
    pthread_attr_getstacksize(&attributes, &usualStack);
    // The requested size can only enlarge the stack: asking for 64 KB where the host's default is
    // 8 MB still gives 8 MB.
    pthread_attr_setstacksize(&attributes, std::max(usualStack, minimumStack));

    // End signals are for thread 1. Taken by another thread, one would be on its way unseen for a moment, between the
    // host's hands and the layer's: a broken pipe is the writing thread's own, and stays.
    sigset_t endSignals, previous;
    sigemptyset(&endSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endSignals, signal);
    // A new thread inherits its creator's mask, so the signals are blocked across pthread_create
    // and the caller's mask is put back afterwards.
    pthread_sigmask(SIG_BLOCK, &endSignals, &previous);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, runThread, start) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    return started;
}

/// Changes a thread's state and lets it notice.
template <class Change>
APIRET changeThread(TID id, Change change)
{
    // The change runs under the lock, and the thread is woken even if the change was refused.
    const auto lock = lockWaits();
    ThreadState* const thread = findThread(lock, id);
    if (!thread)
        return ERROR_INVALID_THREADID;
    const APIRET rc = change(*thread);
    thread->wake();
    return rc;
}

} // namespace

namespace os2::host {

WaitLock lockWaits()
{
    return WaitLock(registry().mutex);
}

ThreadState& currentThread(const WaitLock& lock)
{
    if (!t_self) {
        // In a process forked by a thread that the layer did not know, the main entry has been set
        // aside too, and the thread gets a new id.
        ThreadState* const main = gettid() == getpid() ? findThread(lock, MainThread) : nullptr;
        adopt(main ? *main : registry().add());
    }
    return *t_self;
}

ThreadState* findThread(const WaitLock& lock, TID id)
{
    const auto entry = allThreads(lock).find(id);
    return entry == allThreads(lock).end() ? nullptr : &entry->second;
}

std::map<TID, ThreadState>& allThreads(const WaitLock&)
{
    return registry().threads;
}

bool threadEndDeferred()
{
    // Throwing ThreadEnd out of a destructor during unwinding would terminate the process.
    return t_endDeferred || std::uncaught_exceptions() > 0;
}

} // namespace os2::host

APIRET DosCreateThread(TID* thread, std::function<void()> body, ULONG stackSize)
{
    if (!thread || !body)
        return ERROR_INVALID_PARAMETER;

    auto lock = lockWaits();
    currentThread(lock);
    // The entry exists and the id is handed out before the host thread starts, so the body can
    // already use both.
    ThreadState& state = registry().add();
    state.killable = true;
    *thread = state.id;
    lock.unlock();

    auto* const start = new Start{state, std::move(body)};
    if (startHostThread(start, stackSize))
        return NO_ERROR;

    delete start;
    lock.lock();
    // The caller sees id 0, and the number that was used up is not given out again.
    registry().threads.erase(std::exchange(*thread, 0));
    return ERROR_MAX_THRDS_REACHED;
}

APIRET DosWaitThread(TID thread)
{
    auto lock = lockWaits();
    // With lastId at 5, waiting for thread 3 after its end succeeds at once, while 6 was never
    // given out and is invalid.
    if (thread == 0 || thread == currentThread(lock).id || thread > registry().lastId)
        return ERROR_INVALID_THREADID;
    wait(lock, {.ready = [&] { return !findThread(lock, thread); }});
    return NO_ERROR;
}

void DosSleep(ULONG milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    auto lock = lockWaits();
    wait(lock, {.deadline = deadlineAfter(milliseconds)});
}

APIRET DosSuspendThread(TID thread)
{
    return changeThread(thread, [](ThreadState& state) {
        // A killed thread must stay able to run to its end.
        state.suspended = !state.killed;
        return NO_ERROR;
    });
}

APIRET DosResumeThread(TID thread)
{
    // Suspensions are not counted: after two of them one resume is enough, and a second gives
    // ERROR_NOT_FROZEN.
    return changeThread(
        thread, [](ThreadState& state) { return std::exchange(state.suspended, false) ? NO_ERROR : ERROR_NOT_FROZEN; });
}

APIRET DosKillThread(TID thread)
{
    return changeThread(thread, [](ThreadState& state) {
        // Threads that the layer did not create have no handler for ThreadEnd, and the caller
        // cannot kill itself this way.
        if (!state.killable || &state == t_self)
            return ERROR_INVALID_THREADID;
        state.killed = true;
        state.suspended = false;
        return NO_ERROR;
    });
}

// The host lets no ordinary process take back a lowered priority, so its scheduler is not told.
APIRET DosSetPriority(ULONG priorityClass, LONG level)
{
    if (priorityClass < PRTYC_IDLETIME || priorityClass > PRTYC_FOREGROUNDSERVER)
        return ERROR_INVALID_PCLASS;
    if (level < -PRTYD_MAXIMUM || level > PRTYD_MAXIMUM)
        return ERROR_INVALID_PDELTA;

    const auto lock = lockWaits();
    // Negative levels are accepted but stored as 0, so -5 has the same effect as 0.
    currentThread(lock).priority = os2::makePriority(priorityClass, std::clamp(level, 0, PRTYD_MAXIMUM));
    return NO_ERROR;
}

namespace os2 {

TID currentThreadId()
{
    // A thread's own id does not change after adoption, so reading it needs no lock.
    return t_self ? t_self->id : currentThread(lockWaits()).id;
}

TIB currentThreadInfo()
{
    // This call also adopts the thread, without which t_self could be null on the next line.
    const TID id = currentThreadId();
    TIB info{id, t_self->priority};
    if (pthread_attr_t attributes; pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* stack = nullptr;
        std::size_t size = 0;
        pthread_attr_getstack(&attributes, &stack, &size);
        pthread_attr_destroy(&attributes);
        info.stackBase = reinterpret_cast<std::uintptr_t>(stack);
        info.stackLimit = info.stackBase + size;
    }
    return info;
}

void endThread()
{
    throw ThreadEnd{};
}

// The former value is kept so that an inner object does not lift the deferral of an outer one.
DeferThreadEnd::DeferThreadEnd() : m_wasDeferred(std::exchange(t_endDeferred, true)) {}

DeferThreadEnd::~DeferThreadEnd()
{
    t_endDeferred = m_wasDeferred;
}

} // namespace os2
