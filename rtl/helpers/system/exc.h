#pragma once
/// Exception handlers that turn a trap into a report and bring the thread back to a recovery point.

#include <os2/threads.h>
#include <os2/traps.h>

#include <csetjmp>
#include <cstdio>
#include <functional>
#include <source_location>

/// Kept on the stack of a guarded thread. C++ code leaves it to excGuard.
struct EXCREGISTRATION {
    EXCEPTIONREGISTRATIONRECORD system;
    std::jmp_buf jumpBuffer;
    /// Called, if set, when the process is being ended; perhaps from a signal handler.
    void (*onKill)(EXCREGISTRATION* registration);
    /// What setjmp gave: 0, or the exception number after a trap.
    ULONG jumpResult;
    USERVALUE user;
};

/// Opens the stream for a report and writes its header; the handler closes it. Null for no report.
using PFNEXCOPENFILE = std::FILE* (*)();
/// Adds the program's own lines to a report.
using PFNEXCHOOK = void (*)(std::FILE* log, const TIB* thread);
/// Hears that a handler could not be registered.
using PFNEXCHOOKERROR = void (*)(PCSZ sourceFile, ULONG line, PCSZ function, APIRET error);

extern "C" {

extern PFNEXCHOOKERROR G_pfnExcHookError;

/// Replaces all four settings. Call it before other threads exist.
void excRegisterHooks(PFNEXCOPENFILE openFile, PFNEXCHOOK reportHook, PFNEXCHOOKERROR hookError, BOOL beep);

/// The handler for an EXCREGISTRATION: reports a trap and jumps to the record's buffer with the exception number.
ULONG excHandlerLoud(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                     const CONTEXTRECORD* context, PVOID dispatcherContext);
/// The same without a report.
ULONG excHandlerQuiet(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                      const CONTEXTRECORD* context, PVOID dispatcherContext);
}

/// Runs `work` under a handler and returns 0, or the exception number when it trapped:
///
///     if (excGuard([&] { unpackAll(); }) != 0)
///         tellUserOfTrap();
///
/// The handler is gone when this returns or throws; exceptions and the end of the thread pass through. A trap leaves
/// `work` without running its destructors, so keep what must be released outside it, or use os2::OnTrap.
ULONG excGuard(const std::function<void()>& work, PFNEXCEPTIONHANDLER handler = excHandlerLoud,
               std::source_location caller = std::source_location::current());

/// Opens a log in the root of the boot drive for appending, and begins a message:
/// "\nTITLE -- Date: ..., Time: ...\n". Null when it cannot be opened.
std::FILE* excOpenLog(PCSZ fileName, PCSZ title);
