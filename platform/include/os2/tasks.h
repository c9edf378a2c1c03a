#pragma once
/// The task list, which all programs of the system share, and starting a program from a window.

#include <os2/windows.h>

using HSWITCH = LHANDLE;

constexpr ULONG SWL_VISIBLE = 4;
constexpr ULONG SWL_JUMPABLE = 2;
constexpr ULONG MAXNAMEL = 60;

struct SWCNTRL {
    /// The window of another process's entry is good for WinPostMsg only.
    HWND hwnd;
    LHANDLE hwndIcon;
    PID idProcess;
    ULONG idSession;
    ULONG uchVisibility;
    ULONG fbJump;
    CHAR szSwtitle[MAXNAMEL + 4];
    ULONG bProgType;
};

/// A window has one entry, the last that was added, and it goes when the window does. A frame with FCF_TASKLIST has
/// one from the start.
HSWITCH WinAddSwitchEntry(const SWCNTRL* entry);
/// The entries of all processes, oldest first.
std::vector<SWCNTRL> WinQuerySwitchList();
/// The oldest entry of a process; NULLHANDLE when it has none.
HSWITCH WinQuerySwitchHandle(PID process);
/// Has the entry's window restored and activated, and does not wait for that.
BOOL WinSwitchToProgram(HSWITCH entry);

namespace os2 {

/// The usual entry for a window: visible, jumpable and titled with its text.
SWCNTRL switchEntryFor(HWND hwnd, LHANDLE icon);

} // namespace os2

using HAPP = LHANDLE;

// The kinds of program. The layer runs only what the host can, whatever the kind.
constexpr ULONG PROG_FULLSCREEN = 1;
constexpr ULONG PROG_WINDOWABLEVIO = 2;
constexpr ULONG PROG_VDM = 4;
constexpr ULONG PROG_WINDOWEDVDM = 7;
// Windows programs lie between the first and the last of these; three of their kinds run in enhanced mode.
constexpr ULONG PROG_WINDOWS_FIRST = 10;
constexpr ULONG PROG_ENHANCED_FIRST = 17;
constexpr ULONG PROG_ENHANCED_LAST = 19;
constexpr ULONG PROG_WINDOWS_LAST = 20;

constexpr ULONG SHE_VISIBLE = 0;

struct PROGTYPE {
    ULONG progc;
    ULONG fbVisible;
};

/// Any text may be null. A session has no window of its own, so title, icon, visibility and position have no effect.
struct PROGDETAILS {
    ULONG Length;
    PROGTYPE progt;
    PCSZ pszTitle;
    /// Null for the command processor of the program's kind.
    PCSZ pszExecutable;
    PCSZ pszParameters;
    /// A program without a path is looked for here first.
    PCSZ pszStartupDir;
    PCSZ pszIcon;
    /// NAME=value entries that are added to the caller's environment: each with its NUL, then one more NUL.
    PCSZ pszEnvironment;
    SWP swpInitial;
};

/// mp1 the HAPP of a program that has ended, mp2 its exit code.
constexpr ULONG WM_APPTERMINATENOTIFY = 0x003E;

/// Starts a program in a child session; NULLHANDLE on failure. `notify`, if given, is told when it has ended.
HAPP WinStartApp(HWND notify, const PROGDETAILS* details);

namespace os2 {

constexpr PCSZ DosCommandProcessor = "COMMAND.COM";

constexpr bool isDosProgram(ULONG kind)
{
    return kind == PROG_VDM || kind == PROG_WINDOWEDVDM;
}

} // namespace os2
