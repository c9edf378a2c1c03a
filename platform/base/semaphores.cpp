/*
 * Implements event and mutex semaphores, private to the process or published under a name. Calls
 * on an existing handle go through one helper that finds the semaphore, takes the wait lock and
 * checks that it is still open. Within the process, a change of state wakes the waiters. Between
 * processes, ownership of the named object decides who has a mutex, and a record in its file tells
 * the kind and the last owner.
 */
#include <os2/semaphores.h>

#include "platform/base/event_wait.h"
#include "platform/base/handle_table.h"
#include "platform/base/named_object.h"
#include "platform/base/thread_state.h"

#include <os2/bytes.h>
#include <os2/processes.h>

#include <unistd.h>

using namespace os2::host;

namespace {

constexpr std::string_view NamePrefix = "\\SEM32\\";
/// No other process can wake this one, so it asks this often for a mutex that one of them owns.
constexpr ULONG RetryMilliseconds = 10;

/// The file of a named semaphore.
struct SharedRecord {
    // Starts at 1, so that the zeroed record given for a failed read matches neither kind.
    enum class Kind : ULONG { Event = 1, Mutex } kind;
    /// The last process to own the mutex.
    PID owner;
};

/// The lock of waiting.h guards all but the name.
struct Semaphore {
    virtual ~Semaphore() = default;

    NamedObject name;
    std::string key;
    // Counts opens not yet closed. At 0 the semaphore is dead, though waiters may still hold it.
    ULONG openings = 1;
};

struct Event : Semaphore {
    bool posted = false;
    /// Counts every post, so that a waiter does not miss one that is reset before it wakes.
    std::uint64_t posts = 0;
};

struct Mutex : Semaphore {
    TID owner = 0;
    ULONG requests = 0;
};

struct Semaphores {
    HandleTable<Semaphore> handles;
    /// A process has one handle for each name, however often it opens it.
    std::map<std::string, LHANDLE> byName;
};

Semaphores& semaphores()
{
    return processWide<Semaphores>();
}

// Null also for a handle of the other type, so an event handle passed to a mutex call gives
// ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> find(LHANDLE handle)
{
    return std::dynamic_pointer_cast<T>(semaphores().handles.find(handle));
}

// The unused lock parameter makes callers hold the lock that keeps byName and the handles in step.
LHANDLE add(const WaitLock&, const std::shared_ptr<Semaphore>& semaphore, PCSZ name)
{
    const LHANDLE handle = semaphores().handles.add(semaphore);
    if (name) {
        semaphore->key = NamedObject::canonical(name);
        semaphores().byName[semaphore->key] = handle;
    }
    return handle;
}

APIRET takeName(Semaphore& semaphore, PCSZ name, SharedRecord::Kind kind)
{
    if (!name)
        return NO_ERROR;
    const APIRET rc = semaphore.name.create(NamePrefix, name, os2::bytesOf(SharedRecord{kind}));
    return rc == ERROR_ALREADY_EXISTS ? ERROR_DUPLICATE_NAME : rc;
}

SharedRecord sharedRecord(const Semaphore& semaphore)
{
    SharedRecord record{};
    return pread(semaphore.name.descriptor(), &record, sizeof record, 0) == sizeof record ? record : SharedRecord{};
}

/// Runs an operation, under the lock, on the semaphore behind a handle.
template <class T, class Operation>
APIRET with(LHANDLE handle, Operation operation)
{
    // The shared pointer keeps the semaphore alive through a wait even if another thread closes
    // it. Such a close can also fall between this lookup and the lock, which is why openings is
    // checked afterwards.
    const auto semaphore = find<T>(handle);
    auto lock = lockWaits();
    return semaphore && semaphore->openings > 0 ? operation(*semaphore, lock) : ERROR_INVALID_HANDLE;
}

template <class T>
APIRET closeSemaphore(LHANDLE handle)
{
    return with<T>(handle, [&](T& semaphore, const WaitLock& lock) {
        if (--semaphore.openings == 0) {
            semaphores().handles.remove(handle);
            semaphores().byName.erase(semaphore.key);
            wakeWaiters(lock);
        }
        return NO_ERROR;
    });
}

bool isOwnedHere(const WaitLock& lock, const Mutex& mutex)
{
    // Asks for the thread instead of comparing with 0, so an owner that findThread no longer knows
    // does not count.
    return findThread(lock, mutex.owner) != nullptr;
}

/// Takes a mutex that no thread of this process owns, unless another process does.
bool take(const WaitLock& lock, Mutex& mutex, PID process)
{
    if (mutex.name) {
        const SharedRecord record{SharedRecord::Kind::Mutex, process};
        // Ownership comes first, so only the owner writes the record, and a failed attempt leaves
        // the mutex unchanged.
        if (!mutex.name.tryOwn())
            return false;
        // Should this fail, only DosQueryMutexSem is the worse for it.
        [[maybe_unused]] const auto written = pwrite(mutex.name.descriptor(), &record, sizeof record, 0);
    }
    mutex.owner = currentThread(lock).id;
    mutex.requests = 1;
    return true;
}

} // namespace

APIRET DosCreateEventSem(PCSZ name, HEV* event, BOOL posted)
{
    if (!event)
        return ERROR_INVALID_PARAMETER;
    const auto semaphore = std::make_shared<Event>();
    semaphore->posted = posted;
    if (const APIRET rc = takeName(*semaphore, name, SharedRecord::Kind::Event))
        return rc;
    *event = add(lockWaits(), semaphore, name);
    return NO_ERROR;
}

APIRET DosCloseEventSem(HEV event)
{
    return closeSemaphore<Event>(event);
}

APIRET DosPostEventSem(HEV event)
{
    return with<Event>(event, [](Event& semaphore, const WaitLock& lock) {
        if (std::exchange(semaphore.posted, true))
            return ERROR_ALREADY_POSTED;
        ++semaphore.posts;
        wakeWaiters(lock);
        return NO_ERROR;
    });
}

APIRET DosResetEventSem(HEV event)
{
    return with<Event>(event, [](Event& semaphore, const WaitLock&) {
        return std::exchange(semaphore.posted, false) ? NO_ERROR : ERROR_ALREADY_RESET;
    });
}

APIRET os2::host::waitForEvent(HEV event, ULONG milliseconds, const Service& meanwhile)
{
    return with<Event>(event, [&](Event& semaphore, WaitLock& lock) {
        // One less than posts if the event is posted now, so the wait ends at once; otherwise a
        // later post ends it. With 3 posts, a posted event gives 2 and an unposted one 3. An event
        // created posted has 0 posts; the unsigned result wraps and still differs.
        const auto postsSeen = semaphore.posts - semaphore.posted;
        const auto wasPosted = [&] { return semaphore.posts != postsSeen; };
        const auto isOver = [&] { return wasPosted() || semaphore.openings == 0; };
        const Wait what{.ready = [&] { return isOver() || (meanwhile.pending && meanwhile.pending()); },
                        .deadline = deadlineAfter(milliseconds),
                        .idle = milliseconds == SEM_INDEFINITE_WAIT};
        while (wait(lock, what) == WaitResult::Ready) {
            if (isOver())
                return wasPosted() ? NO_ERROR : ERROR_INVALID_HANDLE;
            // Served without the lock, so that the service can use semaphores itself. The deadline
            // was fixed before the loop, so serving does not prolong the wait.
            lock.unlock();
            meanwhile.serve();
            lock.lock();
        }
        return ERROR_TIMEOUT;
    });
}

APIRET DosWaitEventSem(HEV event, ULONG milliseconds)
{
    return waitForEvent(event, milliseconds, {});
}

APIRET DosCreateMutexSem(PCSZ name, HMTX* mutex, BOOL owned)
{
    if (!mutex)
        return ERROR_INVALID_PARAMETER;
    const auto semaphore = std::make_shared<Mutex>();
    const PID process = name ? os2::currentProcessId() : 0;
    if (const APIRET rc = takeName(*semaphore, name, SharedRecord::Kind::Mutex))
        return rc;

    // Held over both steps, so that no thread here can open the name before the mutex has its
    // owner.
    const auto lock = lockWaits();
    // Another process may open and take the mutex as soon as its name exists.
    if (owned && !take(lock, *semaphore, process))
        return ERROR_DUPLICATE_NAME;
    *mutex = add(lock, semaphore, name);
    return NO_ERROR;
}

APIRET DosOpenMutexSem(PCSZ name, HMTX* mutex)
{
    if (!name || !mutex)
        return ERROR_INVALID_PARAMETER;
    const auto semaphore = std::make_shared<Mutex>();
    if (const APIRET rc = semaphore->name.open(NamePrefix, name))
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_SEM_NOT_FOUND : rc;
    if (sharedRecord(*semaphore).kind != SharedRecord::Kind::Mutex)
        return ERROR_SEM_NOT_FOUND;

    const auto lock = lockWaits();
    const auto& byName = semaphores().byName;
    if (const auto known = byName.find(NamedObject::canonical(name)); known != byName.end()) {
        *mutex = known->second;
        // The lookup finds the semaphore because name and handle are added and removed together
        // under the lock. The object opened above is dropped.
        ++find<Semaphore>(*mutex)->openings;
    } else {
        *mutex = add(lock, semaphore, name);
    }
    return NO_ERROR;
}

APIRET DosCloseMutexSem(HMTX mutex)
{
    return closeSemaphore<Mutex>(mutex);
}

APIRET DosRequestMutexSem(HMTX mutex, ULONG milliseconds)
{
    const auto named = find<Mutex>(mutex);
    const PID process = named && named->name ? os2::currentProcessId() : 0;
    const Deadline deadline = deadlineAfter(milliseconds);

    return with<Mutex>(mutex, [&](Mutex& semaphore, WaitLock& lock) {
        // The owner may nest requests; three need three releases.
        if (semaphore.owner == currentThread(lock).id) {
            ++semaphore.requests;
            return NO_ERROR;
        }
        const Wait untilFreeHere{.ready = [&] { return !isOwnedHere(lock, semaphore) || semaphore.openings == 0; },
                                 .deadline = deadline,
                                 .idle = !deadline};
        while (wait(lock, untilFreeHere) == WaitResult::Ready) {
            if (semaphore.openings == 0)
                return ERROR_INVALID_HANDLE;
            if (take(lock, semaphore, process))
                return NO_ERROR;
            // While another process owns the mutex, the wait above can be ready at once, so the
            // deadline is checked here as well.
            if (deadline && Clock::now() >= *deadline)
                break;
            // Lets the lock go between attempts. A request for 35 milliseconds can thus end at
            // about 40, after a pause begun at 30.
            wait(lock, {.deadline = deadlineAfter(RetryMilliseconds)});
        }
        return ERROR_TIMEOUT;
    });
}

APIRET DosReleaseMutexSem(HMTX mutex)
{
    return with<Mutex>(mutex, [](Mutex& semaphore, const WaitLock& lock) {
        if (semaphore.owner != currentThread(lock).id)
            return ERROR_NOT_OWNER;
        if (--semaphore.requests == 0) {
            semaphore.owner = 0;
            if (semaphore.name)
                semaphore.name.disown();
            // Reaches only this process; others notice through their retries.
            wakeWaiters(lock);
        }
        return NO_ERROR;
    });
}

APIRET DosQueryMutexSem(HMTX mutex, PID* owner)
{
    if (!owner)
        return ERROR_INVALID_PARAMETER;
    const PID process = os2::currentProcessId();
    return with<Mutex>(mutex, [&](const Mutex& semaphore, const WaitLock& lock) {
        // The record keeps the last owner even after a release, so it counts only while another
        // process has the mutex.
        if (semaphore.name && semaphore.name.ownedElsewhere())
            *owner = sharedRecord(semaphore).owner;
        else
            *owner = isOwnedHere(lock, semaphore) ? process : 0;
        return NO_ERROR;
    });
}
