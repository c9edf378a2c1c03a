#include "platform/cmd/interruption.h"

#include <os2/processes.h>
#include <os2/threads.h>

namespace cmd {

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
    const APIRET error =
        signal == XCPT_SIGNAL_KILLPROC ? DosKillProcess(DKP_PROCESS, self) : DosSendSignalException(self, signal);
    // Without an id of the system, the process ends with the code that the signal gives.
    if (error != NO_ERROR)
        DosExit(EXIT_PROCESS, static_cast<ULONG>(os2::signalExitCode(signal)));
    for (;;)
        DosSleep(SEM_INDEFINITE_WAIT);
}

ULONG Interruption::handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                           const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    ULONG none = 0;
    static_cast<Interruption*>(registration)->m_signal.compare_exchange_strong(none, signal);
    DosAcknowledgeSignalException(signal);
    return XCPT_CONTINUE_EXECUTION;
}

} // namespace cmd
