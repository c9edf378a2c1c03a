#include "installer/engine/end_signals.h"

#include <os2/processes.h>
#include <os2/threads.h>

#include <atomic>
#include <cstdlib>

namespace {

/// The first end signal that has come, or 0.
std::atomic<ULONG> G_signal = 0;
std::atomic<PID> G_program = 0;

APIRET send(PID process, ULONG signal)
{
    return signal == XCPT_SIGNAL_KILLPROC ? DosKillProcess(DKP_PROCESS, process)
                                          : DosSendSignalException(process, signal);
}

/// The command processor is the installer's own child, and the lowest process of the system's above the package's
/// program: it passes on to that program only what reached the processes above it alone, and waits for the program.
void passOn(PID program, ULONG signal)
{
    if (program != 0)
        send(program, signal);
}

} // namespace

FEHeldEndSignals::FEHeldEndSignals() : EXCEPTIONREGISTRATIONRECORD{.handler = handle}
{
    DosSetExceptionHandler(this);
}

FEHeldEndSignals::~FEHeldEndSignals()
{
    // Once the record is out, the handler does not run again.
    DosUnsetExceptionHandler(this);
    G_signal = 0;
    G_program = 0;
}

void FEHeldEndSignals::endIfSignalled()
{
    // A signal to the terminal's programs may have ended the last one's program before the installer heard of its own.
    os2::awaitSignalExceptions();
    DosUnsetExceptionHandler(this);
    const ULONG signal = G_signal.exchange(0);
    if (signal == 0)
        return;
    if (send(os2::currentProcessId(), signal) == NO_ERROR)
        for (;;)
            DosSleep(SEM_INDEFINITE_WAIT);
    // It ends as the signal would have ended it, all the same.
    std::exit(os2::signalExitCode(signal));
}

ULONG FEHeldEndSignals::handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*,
                               PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    // Kept before it is passed on, so that the phase knows of it once the program has ended.
    ULONG none = 0;
    G_signal.compare_exchange_strong(none, signal);
    // What the terminal sends, the program has had from it already.
    if (report->parameterCount > 1 && report->parameters[1] == XCPT_SIGNAL_SENT)
        passOn(G_program, signal);
    DosAcknowledgeSignalException(signal);
    return XCPT_CONTINUE_EXECUTION;
}

bool dvkIsEnding()
{
    // A signal to the terminal's programs may have ended the item's program before the installer heard of its own.
    os2::awaitSignalExceptions();
    return G_signal != 0;
}

void dvkFollowProgram(PID program)
{
    // Each side writes before it reads what the other wrote, so a program that starts just as a signal comes gets it,
    // from wherever the signal came: it was not there to have it.
    G_program = program;
    // One that reached the installer before the program did may still be on its way to the handler.
    if (program)
        os2::awaitSignalExceptions();
    if (const ULONG signal = G_signal)
        passOn(program, signal);
}
