#include "converter/end_signals.h"

#include "rtl/helpers/system/dosh.h"

#include <os2/processes.h>
#include <os2/threads.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

/// How often DVK2EXE looks whether the command's processes have ended, once the command processor has.
constexpr ULONG FollowingMilliseconds = 10;
/// Marks a signal that another process has sent.
constexpr ULONG SentMark = 0x100;

std::atomic<bool> G_holding = false;
/// The first end signal that has come, with SentMark; 0 for none.
std::atomic<ULONG> G_signal = 0;

std::mutex G_commandLock;
/// The processes of the command, the command processor first, as far as they have been found.
std::vector<PID> G_command;
/// Whether the command processor has been told of the signal.
bool G_told = false;

APIRET send(PID process, ULONG signal)
{
    return signal == XCPT_SIGNAL_KILLPROC ? DosKillProcess(DKP_PROCESS, process)
                                          : DosSendSignalException(process, signal);
}

bool contains(const std::vector<PID>& processes, PID process)
{
    return std::ranges::find(processes, process) != processes.end();
}

/// Finds the processes of the command: the command processor and whatever it has started, and what those have started
/// in turn, also after their parents have ended, since the command processor may end before its program. Tells the
/// command processor, once, of a signal that was sent: it passes that on to the compiler, which a signal to the whole
/// group has reached by itself. Returns whether any of them still runs.
bool followCommand()
{
    QSPROCSTATUS status;
    if (DosQProcStatus(&status) != NO_ERROR)
        return false;
    const PID self = os2::currentProcessId();
    const ULONG signal = G_signal;
    const std::lock_guard lock(G_commandLock);
    // A child may be listed before its parent.
    for (bool grown = true; grown;) {
        grown = false;
        for (const QSPROCESS& process : status.processes)
            if (!contains(G_command, process.pid) &&
                (process.parentPid == self || contains(G_command, process.parentPid))) {
                G_command.push_back(process.pid);
                grown = true;
            }
    }
    bool running = false;
    for (const QSPROCESS& process : status.processes)
        if (contains(G_command, process.pid)) {
            running = true;
            if ((signal & SentMark) && !G_told && process.parentPid == self) {
                send(process.pid, signal & ~SentMark);
                G_told = true;
            }
        }
    return running;
}

void followCommandProcessor(PID processor)
{
    // Each side writes before it reads what the other wrote, so a command processor that starts just as a signal comes
    // is told of it, from wherever the signal came: it was not there to have it.
    const std::lock_guard lock(G_commandLock);
    G_command.push_back(processor);
    if (const ULONG signal = G_signal; signal && !G_told) {
        send(processor, signal & ~SentMark);
        G_told = true;
    }
}

[[noreturn]] void endBy(ULONG signal)
{
    // Not held this time, the signal ends DVK2EXE as the layer ends it, once it has deleted the pending files.
    G_holding = false;
    send(os2::currentProcessId(), signal);
    os2::awaitSignalExceptions();
    DosExit(EXIT_PROCESS, os2::signalExitCode(signal));
}

} // namespace

EndSignals::EndSignals() : EXCEPTIONREGISTRATIONRECORD{.handler = handle}
{
    DosSetExceptionHandler(this);
}

EndSignals::~EndSignals()
{
    DosUnsetExceptionHandler(this);
}

ULONG EndSignals::handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    // Kept before the hold is looked at, since thread 1 ends the hold before it looks for a signal.
    ULONG none = 0;
    G_signal.compare_exchange_strong(none, signal | (report->parameters[1] == XCPT_SIGNAL_SENT ? SentMark : 0));
    if (!G_holding)
        return XCPT_CONTINUE_SEARCH;
    followCommand();
    DosAcknowledgeSignalException(signal);
    return XCPT_CONTINUE_EXECUTION;
}

APIRET execHoldingEndSignals(PCSZ command, LONG* exitCode)
{
    G_holding = true;
    // One that has come already, such as the broken pipe of a write before, ends DVK2EXE before the command starts.
    os2::awaitSignalExceptions();
    if (const ULONG signal = G_signal)
        endBy(signal & ~SentMark);
    const APIRET rc = doshExecVIO(command, exitCode, followCommandProcessor);
    // A signal of the terminal may have ended the command before DVK2EXE has heard of its own.
    os2::awaitSignalExceptions();
    G_holding = false;
    if (const ULONG signal = G_signal) {
        while (followCommand())
            DosSleep(FollowingMilliseconds);
        endBy(signal & ~SentMark);
    }
    return rc;
}
