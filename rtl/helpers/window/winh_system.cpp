/*
 * Offers helpers that reach beyond one window: repainting the desktop's windows, finding error
 * popups, covering the screen, counting print jobs and switching Num Lock. Most work by walking
 * the children of the desktop or of the object window, or by going through a system list, and keep
 * no state between calls.
 */
#include "rtl/helpers/window/winh.h"

#include <os2/console.h>
#include <os2/format.h>
#include <os2/keyboard.h>
#include <os2/printing.h>

namespace {

constexpr PCSZ HardErrorClass = "PM Hard Error";
constexpr ULONG CoverWindowId = 1;

PID processOf(HWND hwnd)
{
    PID process = 0;
    WinQueryWindowProcess(hwnd, &process, nullptr);
    return process;
}

bool isFrame(HWND hwnd)
{
    const std::string className = WinQueryClassName(hwnd);
    // The class style also catches frames registered under another class name.
    return className == WC_FRAME || (WinQueryClassStyle(className.c_str()) & CS_FRAME);
}

} // namespace

void winhInvalidateTopWindows()
{
    for (const HWND hwnd : os2::childWindows(HWND_DESKTOP))
        if (WinIsWindowShowing(hwnd))
            WinInvalidateRect(hwnd, nullptr, TRUE);
}

void winhFindErrorWindows(HWND* hardError, HWND* systemError)
{
    *hardError = *systemError = NULLHANDLE;
    // The process that owns the object window serves as the reference, and windows of other
    // processes are passed over.
    const PID shell = processOf(HWND_OBJECT);
    for (const HWND hwnd : os2::childWindows(HWND_OBJECT)) {
        const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
        if (!client || processOf(hwnd) != shell || !isFrame(hwnd))
            continue;
        // The client's class tells the two kinds apart. The search ends once both are found, and
        // until then a later match replaces an earlier one.
        if (WinQueryClassName(client) == HardErrorClass) {
            *hardError = client;
        } else {
            *systemError = client;
            os2::print(os2::format("Utility: Found System Error %08X\n", client));
        }
        if (*hardError && *systemError)
            return;
    }
}

HWND winhCreateCoverWindow(HWND insertBehind)
{
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, WinQuerySysValue(SV_CXSCREEN),
                                       WinQuerySysValue(SV_CYSCREEN), NULLHANDLE, insertBehind, CoverWindowId);
    const LONG color = WinQuerySysColor(SYSCLR_BACKGROUND);
    // Set before the window is shown, so that it appears in the desktop's color at once.
    WinSetPresParam(frame, PP_BACKGROUNDCOLOR, sizeof color, &color);
    // The host puts a new window on top, so it takes its place once it is there.
    WinShowWindow(frame, TRUE);
    WinSetWindowPos(frame, insertBehind, 0, 0, 0, 0, SWP_ZORDER);
    // Showing the cover may take the activation away. It is given back only to a visible top-level
    // window.
    if (WinIsWindowVisible(insertBehind) && WinQueryWindow(insertBehind, QW_PARENT) == HWND_DESKTOP)
        WinSetActiveWindow(insertBehind);
    return frame;
}

ULONG winhCountPrintJobs()
{
    ULONG jobs = 0;
    for (const PRQINFO3& queue : SplEnumQueue())
        jobs += queue.cJobs;
    return jobs;
}

APIRET winhSwitchNumLock(BOOL on)
{
    KEYSTATES keys;
    // Num Lock is kept in two places, the window system's key table and the keyboard's shift
    // state, and both are changed. The result covers only the second.
    if (WinSetKeyboardStateTable(&keys, FALSE)) {
        // The table is written back as a whole, so only this one entry may differ from what was
        // read.
        keys[VK_NUMLOCK] = on ? keys[VK_NUMLOCK] | KS_TOGGLED : keys[VK_NUMLOCK] & ~KS_TOGGLED;
        WinSetKeyboardStateTable(&keys, TRUE);
    }
    USHORT state;
    if (const APIRET error = KbdQueryShiftState(&state))
        return error;
    return KbdSetShiftState(on ? state | KBDSTF_NUMLOCK_ON : state & ~KBDSTF_NUMLOCK_ON);
}
