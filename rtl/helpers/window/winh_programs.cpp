/*
 * Starts programs, detects a running instance, and deals with message queues and the switch list.
 * A launch first turns the request into a command that can be started, putting a shell in front of
 * batch files, and then fills a copy of the caller's PROGDETAILS. The single-instance check rests
 * on a named mutex that the first process creates and owns, which also lets a later process find
 * the first one.
 */
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/window/winh.h"

#include <os2/environment.h>
#include <os2/programs.h>
#include <os2/semaphores.h>

namespace {

constexpr std::string_view OwnShell = "*";
constexpr ULONG WaitStep = 50;

/// An empty executable is the command processor of the kind.
struct Command {
    ULONG kind;
    std::string executable;
    std::string parameters;
};

bool isWindowsProgram(ULONG kind)
{
    return kind >= PROG_WINDOWS_FIRST && kind <= PROG_WINDOWS_LAST;
}

bool hasExtension(const Command& command, std::string_view wanted)
{
    const PCSZ extension = doshGetExtension(command.executable.c_str());
    return extension && ascii::equalIgnoringCase(extension, wanted);
}

Command shellFor(const Command& command)
{
    // For the kinds outside Windows the empty name selects the command processor. A Windows kind
    // becomes a DOS session that runs WINOS2.COM, so enhanced with the parameters "a.exe" gives
    // "/3 a.exe".
    if (!isWindowsProgram(command.kind))
        return {command.kind, "", command.parameters};
    const bool enhanced = command.kind >= PROG_ENHANCED_FIRST && command.kind <= PROG_ENHANCED_LAST;
    return {PROG_VDM, "WINOS2.COM", (enhanced ? "/3 " : "") + command.parameters};
}

std::string os2Shell()
{
    std::string shell;
    // An OS2_SHELL that is unset or empty falls back to CMD.EXE.
    return DosScanEnv("OS2_SHELL", shell) == NO_ERROR && !shell.empty() ? shell : "CMD.EXE";
}

/// The file's name is quoted where the shell would split it or read something into it.
Command throughShell(const Command& command, const std::string& shell)
{
    return {command.kind, shell, "/C " + os2::quoteForCommandProcessor(command.executable) + ' ' + command.parameters};
}

Command resolve(const Command& command)
{
    // This comes first because "*" is not a file name whose extension could be examined.
    if (command.executable == OwnShell)
        return shellFor(command);
    // A batch file is text and needs its command processor as the executable. The session kind is
    // kept, and a kind in neither test passes through unchanged.
    if ((command.kind == PROG_FULLSCREEN || command.kind == PROG_WINDOWABLEVIO) && hasExtension(command, "CMD"))
        return throughShell(command, os2Shell());
    if (os2::isDosProgram(command.kind) && hasExtension(command, "BAT"))
        return throughShell(command, os2::DosCommandProcessor);
    return command;
}

std::string windowsSettings()
{
    std::string settings = os2::profileData(HINI_USERPROFILE, "WINOS2", "PM_GlobalWindows31Settings").value_or("");
    // The settings become a list of NUL-terminated strings: "A=1;B=2" turns into "A=1", NUL,
    // "B=2", NUL. Even without stored settings the result holds one NUL, so it is not empty.
    std::ranges::replace(settings, ';', '\0');
    // With the string's own NUL, this ends the list whatever was stored.
    return settings + '\0';
}

void switchToOwnerOf(PCSZ semaphore)
{
    HMTX mutex;
    if (DosOpenMutexSem(semaphore, &mutex) != NO_ERROR)
        return;
    // The mutex tells who owns it, and the switch list leads from that process to its window. The
    // handle opened here serves only this query.
    if (PID owner; DosQueryMutexSem(mutex, &owner) == NO_ERROR)
        WinSwitchToProgram(WinQuerySwitchHandle(owner));
    DosCloseMutexSem(mutex);
}

} // namespace

HAPP winhLaunchProgram(HWND notify, const PROGDETAILS* details)
{
    if (!details || !details->pszExecutable)
        return NULLHANDLE;
    const ULONG kind = details->progt.progc;
    const Command command =
        resolve({kind, details->pszExecutable, details->pszParameters ? details->pszParameters : ""});
    // This asks for the caller's kind, not the resolved one: a Windows shell has by now become
    // PROG_VDM but still needs its settings.
    const std::string environment = isWindowsProgram(kind) ? windowsSettings() : "";

    PROGDETAILS start = *details;
    start.Length = sizeof start;
    start.progt = {command.kind, SHE_VISIBLE};
    // These pointers lead into the local strings, which must therefore live until WinStartApp has
    // returned.
    start.pszExecutable = command.executable.empty() ? nullptr : command.executable.c_str();
    start.pszParameters = command.parameters.c_str();
    start.pszEnvironment = environment.empty() ? nullptr : environment.c_str();
    start.swpInitial = {};
    return WinStartApp(notify, &start);
}

BOOL winhCheckSingleInstance(PCSZ semaphore, BOOL switchToFirst)
{
    // The handle is left open on purpose, since closing it would let the next process create the
    // semaphore too. TRUE makes this thread the owner, which is how switchToOwnerOf finds the
    // process. FALSE as the result means that this is the first instance.
    if (HMTX keptOpen; DosCreateMutexSem(semaphore, &keptOpen, TRUE) == NO_ERROR)
        return FALSE;
    if (switchToFirst)
        switchToOwnerOf(semaphore);
    return TRUE;
}

void winhWaitDispatching(HAB, ULONG milliseconds)
{
    std::vector<QMSG> quits;
    // Whole steps only: 120 milliseconds give two rounds, and fewer than 50 give none. The time
    // spent in dispatching comes on top.
    for (ULONG round = 0; round < milliseconds / WaitStep; ++round) {
        DosSleep(WaitStep);
        for (QMSG message; WinPeekMsg(&message, PM_REMOVE);) {
            // WM_QUIT is kept for the caller's own message loop. Posting it again at once would
            // make the peek find it forever, so that waits until the rounds are over.
            if (message.msg == WM_QUIT)
                quits.push_back(message);
            else
                WinDispatchMsg(&message);
        }
    }
    for (const QMSG& quit : quits)
        if (!WinPostMsg(quit.hwnd, WM_QUIT, quit.mp1, quit.mp2))
            WinPostMsg(NULLHANDLE, WM_QUIT, quit.mp1, quit.mp2);
}

HMQ winhFindThreadQueue(PID process, TID thread, HAB* anchor)
{
    for (const HWND hwnd : os2::childWindows(HWND_OBJECT)) {
        PID itsProcess;
        TID itsThread;
        if (WinQueryClassName(hwnd) != WC_QUEUE || !WinQueryWindowProcess(hwnd, &itsProcess, &itsThread) ||
            itsProcess != process || itsThread != thread)
            continue;
        const HMQ queue = WinQueryWindowULong(hwnd, QWL_HMQ);
        // The anchor is written only when a queue is found. Otherwise the caller's variable keeps
        // its value.
        if (queue && anchor)
            *anchor = WinQueryAnchorBlock(hwnd);
        return queue;
    }
    return NULLHANDLE;
}

void winhPostFirstTask()
{
    if (const auto entries = WinQuerySwitchList(); !entries.empty())
        WinPostMsg(entries.front().hwnd, WINH_FIRST_TASK_MESSAGE);
}
