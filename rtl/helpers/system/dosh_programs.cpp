// The launcher links this file on its own, so it uses nothing else of the library.

#include "rtl/helpers/system/dosh.h"

#include <os2/format.h>
#include <os2/processes.h>
#include <os2/queues.h>

#include <atomic>
#include <cstring>

namespace {

constexpr std::size_t MaxCommandLength = 255;

/// The queue on which one wait learns of its session's end.
class TerminationQueue {
public:
    TerminationQueue() = default;
    TerminationQueue(const TerminationQueue&) = delete;
    ~TerminationQueue()
    {
        DosCloseQueue(m_opened);
        DosCloseQueue(m_created);
    }

    APIRET create()
    {
        // Whoever started this program may itself be waiting, and so may other threads: each wait needs its own name.
        static std::atomic<ULONG> waits;
        m_name = os2::format("\\queues\\ssqstart.que.%u.%u", os2::currentProcessId(), ++waits);
        if (const APIRET error = DosCreateQueue(&m_created, name()))
            return error;
        PID owner;
        return DosOpenQueue(&owner, &m_opened, name());
    }

    PCSZ name() const { return m_name.c_str(); }
    APIRET await(SESSIONEND& end) const { return DosReadQueue(m_created, &end); }

private:
    std::string m_name;
    HQUEUE m_created = NULLHANDLE;
    HQUEUE m_opened = NULLHANDLE;
};

APIRET runSession(STARTDATA start, ULONG* sessionId, PID* processId, SESSIONEND& end,
                  const std::function<void(PID)>& started = nullptr)
{
    TerminationQueue queue;
    if (const APIRET error = queue.create())
        return error;
    start.TermQ = queue.name();
    PID id;
    if (const APIRET error = DosStartSession(&start, sessionId, &id))
        return error;
    if (processId)
        *processId = id;
    if (started)
        started(id);
    return queue.await(end);
}

} // namespace

APIRET doshExecVIO(PCSZ command, LONG* exitCode)
{
    return doshExecVIO(command, exitCode, nullptr);
}

APIRET doshExecVIO(PCSZ command, LONG* exitCode, const std::function<void(PID)>& started)
{
    if (!command)
        return ERROR_INVALID_PARAMETER;
    if (std::strlen(command) > MaxCommandLength)
        return ERROR_INSUFFICIENT_BUFFER;

    RESULTCODES result;
    const APIRET error = DosExecPgm(os2::CommandProcessor, os2::format("/c %s", command), &result, {}, started);
    if (error == NO_ERROR && exitCode)
        *exitCode = result.codeTerminate == TC_EXIT ? LONG(result.codeResult) : -LONG(result.codeTerminate);
    return error;
}

// A session has no window of its own for `foreground` and `control` to act on.
APIRET doshQuickStartSession(PCSZ program, PCSZ parameters, BOOL /*foreground*/, USHORT /*control*/, BOOL wait,
                             ULONG* sessionId, PID* processId)
{
    const STARTDATA start{.PgmName = program, .PgmInputs = parameters};
    SESSIONEND end;
    return wait ? runSession(start, sessionId, processId, end) : DosStartSession(&start, sessionId, processId);
}

APIRET doshRunSession(PCSZ program, PCSZ parameters, RESULTCODES* result, const std::function<void(PID)>& started)
{
    SESSIONEND end;
    const APIRET error = runSession({.PgmName = program, .PgmInputs = parameters}, nullptr, nullptr, end, started);
    if (error == NO_ERROR)
        *result = end.result;
    return error;
}
