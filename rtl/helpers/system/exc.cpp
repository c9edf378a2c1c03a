#include "rtl/helpers/system/exc.h"

#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/exc_report.h"

#include <os2/datetime.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/system.h>

#include <mutex>

PFNEXCHOOKERROR G_pfnExcHookError = nullptr;

namespace {

constexpr ULONG AlarmHertz = 1000;
constexpr ULONG AlarmMilliseconds = 1000;

PFNEXCOPENFILE G_openFile = nullptr;
PFNEXCHOOK G_reportHook = nullptr;
bool G_beep = false;

std::FILE* openDefaultLog()
{
    std::FILE* const log = excOpenLog("trap.log", "Trap message");
    if (log)
        std::fputs("------------------------------------------------\n", log);
    return log;
}

void writeReport(const EXCEPTIONREPORTRECORD& report, const CONTEXTRECORD& context)
{
    // The log takes one writer at a time, and the report of a second thread must not be lost for that.
    static std::mutex oneReport;
    const std::lock_guard lock(oneReport);
    const os2::DeferThreadEnd deferred;
    if (std::FILE* const log = G_openFile ? G_openFile() : openDefaultLog()) {
        excWriteTrapReport(log, "excHandlerLoud", report, context, G_reportHook, G_beep);
        std::fclose(log);
    }
}

enum class Volume { Quiet, Loud };

ULONG handle(const EXCEPTIONREPORTRECORD& report, EXCEPTIONREGISTRATIONRECORD* record, const CONTEXTRECORD& context,
             Volume volume)
{
    if (report.handlerFlags & (EH_UNWINDING | EH_EXIT_UNWIND | EH_NESTED_CALL))
        return XCPT_CONTINUE_SEARCH;

    auto* const registration = reinterpret_cast<EXCREGISTRATION*>(record);
    switch (report.number) {
    case XCPT_ACCESS_VIOLATION:
    case XCPT_ILLEGAL_INSTRUCTION:
    case XCPT_INTEGER_DIVIDE_BY_ZERO:
    case XCPT_INTEGER_OVERFLOW:
    case XCPT_PRIVILEGED_INSTRUCTION:
        if (volume == Volume::Loud)
            writeReport(report, context);
        DosUnwindException(record);
        std::longjmp(registration->jumpBuffer, static_cast<int>(report.number));
    case XCPT_PROCESS_TERMINATE:
    case XCPT_ASYNC_PROCESS_TERMINATE:
        if (registration->onKill)
            registration->onKill(registration);
        break;
    }
    return XCPT_CONTINUE_SEARCH;
}

void reportUnguarded(const std::source_location& caller, APIRET error)
{
    if (!G_pfnExcHookError) {
        DosBeep(AlarmHertz, AlarmMilliseconds);
        return;
    }
    std::string_view file = caller.file_name();
    file.remove_prefix(file.rfind('/') + 1);
    G_pfnExcHookError(std::string(file.substr(0, file.rfind('.'))).c_str(), caller.line(), caller.function_name(),
                      error);
}

/// An EXCREGISTRATION that is registered for as long as it lives.
struct Registration : EXCREGISTRATION {
    Registration(PFNEXCEPTIONHANDLER handler, const std::source_location& caller)
        : EXCREGISTRATION{.system = {.handler = handler}}
    {
        if (const APIRET error = DosSetExceptionHandler(&system))
            reportUnguarded(caller, error);
    }
    Registration(const Registration&) = delete;
    ~Registration() { DosUnsetExceptionHandler(&system); }
};

/// The frame that the jump comes back to. It has no variable that the jump could leave undefined.
[[gnu::noinline]] ULONG runUntilTrap(std::jmp_buf& jumpBuffer, const std::function<void()>& work)
{
    if (const int exception = setjmp(jumpBuffer))
        return static_cast<ULONG>(exception);
    work();
    return 0;
}

} // namespace

void excRegisterHooks(PFNEXCOPENFILE openFile, PFNEXCHOOK reportHook, PFNEXCHOOKERROR hookError, BOOL beep)
{
    G_openFile = openFile;
    G_reportHook = reportHook;
    G_pfnExcHookError = hookError;
    G_beep = beep;
}

ULONG excHandlerLoud(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                     const CONTEXTRECORD* context, PVOID)
{
    return handle(*report, registration, *context, Volume::Loud);
}

ULONG excHandlerQuiet(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                      const CONTEXTRECORD* context, PVOID)
{
    return handle(*report, registration, *context, Volume::Quiet);
}

ULONG excGuard(const std::function<void()>& work, PFNEXCEPTIONHANDLER handler, std::source_location caller)
{
    Registration registration(handler, caller);
    registration.jumpResult = runUntilTrap(registration.jumpBuffer, work);
    return registration.jumpResult;
}

std::FILE* excOpenLog(PCSZ fileName, PCSZ title)
{
    std::FILE* const log = os2::openStream(os2::format("%c:\\%s", doshQueryBootDrive(), fileName).c_str(), "a");
    if (log) {
        DATETIME now;
        DosGetDateTime(&now);
        std::fprintf(log, "\n%s -- Date: %04d-%02d-%02d, Time: %02d:%02d:%02d\n", title, now.year, now.month, now.day,
                     now.hours, now.minutes, now.seconds);
    }
    return log;
}
