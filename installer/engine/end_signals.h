#pragma once
/// End signals (Ctrl+C, a closed terminal, a request to end) while the installer changes the system: they must not
/// leave a change that the database does not know of, since nothing could undo it then.

#include <os2/traps.h>

/// While it lives, an end signal does not end the installer. The first one is kept; it, and any that follow, are passed
/// on to the command processor that runs the program of an EXECUTE item, which would otherwise keep the installer
/// waiting. Registered on thread 1, the only one that hears of end signals; one at a time.
class FEHeldEndSignals : private EXCEPTIONREGISTRATIONRECORD {
public:
    FEHeldEndSignals();
    FEHeldEndSignals(const FEHeldEndSignals&) = delete;
    ~FEHeldEndSignals();

    /// Lets end signals go again and, when one has come, ends the process by it, as it would have ended at once.
    /// Returns when none has come.
    void endIfSignalled();

private:
    static ULONG handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID);
};

/// Whether an end signal has come while they are held: the change in hand is the last then.
bool dvkIsEnding();

/// The process of the program that runs for an EXECUTE item, which end signals are passed on to; 0 once it has ended.
/// Called on any thread.
void dvkFollowProgram(PID program);
