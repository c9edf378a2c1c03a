#include "platform/cmd/interruption.h"

#include <os2/processes.h>
#include <os2/programs.h>
#include <os2/threads.h>

#include <utility>

namespace cmd {
namespace {

/// What the parent passes on within this time of the last copy that was passed on belongs to the same burst.
constexpr auto BurstTime = std::chrono::milliseconds(200);
/// A copy from the parent that follows one from elsewhere this closely is the same request on a longer way: the
/// parent's copy goes through the processes above, each of which may be slow to hear of it on a busy machine.
constexpr auto SameRequestTime = std::chrono::seconds(1);

APIRET send(PID process, ULONG signal)
{
    return signal == XCPT_SIGNAL_KILLPROC ? DosKillProcess(DKP_PROCESS, process)
                                          : DosSendSignalException(process, signal);
}

} // namespace

Interruption::Interruption() : EXCEPTIONREGISTRATIONRECORD{.handler = handle}
{
    DosSetExceptionHandler(this);
}

Interruption::~Interruption()
{
    DosUnsetExceptionHandler(this);
}

bool Interruption::hasCome() const
{
    // One that has reached the process counts before the handler has heard of it: Ctrl+C, for one, may have ended the
    // program first.
    os2::awaitSignalExceptions();
    return m_signal != 0;
}

void Interruption::follow(PID program)
{
    // One that reached the process before the program did may still be on its way to the handler.
    if (program)
        os2::awaitSignalExceptions();
    const std::lock_guard lock(m_lock);
    m_program = program;
    if (!program)
        return;
    // What the parent passed on reached nobody else; what came from elsewhere reached a program that existed.
    const Kept kept = std::exchange(m_forNextProgram, {});
    if (kept.signal && (kept.byParent || kept.arrival < os2::endSignalsBeforeLastStart()))
        send(program, kept.signal);
}

void Interruption::endIfCome()
{
    // A signal that has reached the process decides, also when the program has ended by itself meanwhile. Once the
    // record is out, the handler does not run again, and a signal that comes now ends the process at once.
    os2::awaitSignalExceptions();
    DosUnsetExceptionHandler(this);
    const ULONG signal = m_signal;
    if (signal == 0)
        return;
    const PID self = os2::currentProcessId();
    // Without an id of the system, the process ends with the code that the signal gives.
    if (send(self, signal) != NO_ERROR)
        DosExit(EXIT_PROCESS, static_cast<ULONG>(os2::signalExitCode(signal)));
    for (;;)
        DosSleep(SEM_INDEFINITE_WAIT);
}

void Interruption::relay(ULONG signal, bool byParent, std::uint64_t arrival)
{
    const auto now = Clock::now();
    const std::lock_guard lock(m_lock);
    // Kept under the lock, so that a program that starts now is told by exactly one side.
    ULONG none = 0;
    m_signal.compare_exchange_strong(none, signal);
    if (!m_program && !m_forNextProgram.signal)
        m_forNextProgram = {signal, byParent, arrival};
    Copies& copies = m_copies.at(signal);
    if (!byParent) {
        copies.own = now;
        return;
    }
    const bool sameRequest = copies.own != Clock::time_point() && now - copies.own < SameRequestTime;
    const bool sameBurst = copies.passed != Clock::time_point() && now - copies.passed < BurstTime;
    if (sameRequest || sameBurst)
        return;
    copies.passed = now;
    if (m_program)
        send(m_program, signal);
}

ULONG Interruption::handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                           const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    const bool byParent = report->parameterCount > 2 && report->parameters[2] == XCPT_SIGNAL_BY_PARENT;
    const std::uint64_t arrival = report->parameterCount > 3 ? report->parameters[3] : 0;
    static_cast<Interruption*>(registration)->relay(signal, byParent, arrival);
    DosAcknowledgeSignalException(signal);
    return XCPT_CONTINUE_EXECUTION;
}

} // namespace cmd
