#pragma once
/// End signals (Ctrl+C, a closed terminal, a request to end, a broken pipe) while DVK2EXE makes a program. One ends
/// DVK2EXE at once, and the layer deletes the files that the run has begun (os2::PendingFile). Only while the resource
/// compiler runs does DVK2EXE first wait for the compiler's end, which could otherwise put the program in place after
/// the deletion. Once the compiler has completed the program, DVK2EXE lets them go (dvk2exe.cpp).

#include <os2/traps.h>

/// While it lives, the layer takes DVK2EXE's end signals. Registered on thread 1, for the whole run.
class EndSignals : private EXCEPTIONREGISTRATIONRECORD {
public:
    EndSignals();
    EndSignals(const EndSignals&) = delete;
    ~EndSignals();

private:
    static ULONG handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID);
};

/// doshExecVIO, with end signals held. One that another process has sent to DVK2EXE alone is passed on to the
/// command's processes, which the terminal's own reach by themselves; once they have all ended, the signal ends
/// DVK2EXE.
APIRET execHoldingEndSignals(PCSZ command, LONG* exitCode);
