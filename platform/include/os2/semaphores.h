#pragma once
/// Event and mutex semaphores. A name begins with "\SEM32\", belongs to the system directory and is free again once
/// no process has it open; creating one that is in use gives ERROR_DUPLICATE_NAME. A null name makes a private one.

#include <os2/threads.h>

using HEV = LHANDLE;
using HMTX = LHANDLE;

APIRET DosCreateEventSem(PCSZ name, HEV* event, BOOL posted);
/// Threads that still wait for it get ERROR_INVALID_HANDLE.
APIRET DosCloseEventSem(HEV event);
/// Releases every waiting thread, even when a reset follows at once. ERROR_ALREADY_POSTED when it was.
APIRET DosPostEventSem(HEV event);
/// ERROR_ALREADY_RESET when it was.
APIRET DosResetEventSem(HEV event);
/// ERROR_TIMEOUT when the time runs out.
APIRET DosWaitEventSem(HEV event, ULONG milliseconds);

APIRET DosCreateMutexSem(PCSZ name, HMTX* mutex, BOOL owned);
/// ERROR_SEM_NOT_FOUND when no process has it.
APIRET DosOpenMutexSem(PCSZ name, HMTX* mutex);
APIRET DosCloseMutexSem(HMTX mutex);
/// The owner may request it again, and releases it as often. A mutex whose owner has ended is free.
APIRET DosRequestMutexSem(HMTX mutex, ULONG milliseconds);
APIRET DosReleaseMutexSem(HMTX mutex);
/// The process that owns it, or 0.
APIRET DosQueryMutexSem(HMTX mutex, PID* owner);

namespace os2 {

/// Owns a mutex semaphore for a scope, if it could be had in time.
class MutexLock {
public:
    explicit MutexLock(HMTX mutex, ULONG milliseconds = SEM_INDEFINITE_WAIT)
        : m_mutex(DosRequestMutexSem(mutex, milliseconds) == NO_ERROR ? mutex : NULLHANDLE)
    {}
    MutexLock(const MutexLock&) = delete;
    ~MutexLock()
    {
        if (*this)
            DosReleaseMutexSem(m_mutex);
    }

    explicit operator bool() const { return m_mutex != NULLHANDLE; }

private:
    HMTX m_mutex;
};

} // namespace os2
