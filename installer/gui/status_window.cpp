/*
 * Shows what Dorvak is doing in windows that ask nothing of the user. Their handles are file-wide
 * variables, in which NULLHANDLE stands for a window that does not exist. guiCreateStatusWindow
 * has to come before guiSetStatus, which until then does nothing. Each later call of guiSetStatus
 * updates the steps that are needed, moves the marker and the bold type to the current step, and
 * shows or destroys the notice for that step.
 */
#include "installer/gui/status_window.h"

#include "installer/engine/dvk_helpers.h"
#include "installer/engine/globals.h"
#include "installer/engine/user_interface.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/shared_resources.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"

#include <utility>

namespace {

constexpr std::string_view Bold = " Bold";

// This and the step notice use the same dialog but live apart: the first ends with the start-up,
// the second comes and goes with guiSetStatus.
HWND G_startUpNotice = NULLHANDLE;
HWND G_stepNotice = NULLHANDLE;
HWND G_status = NULLHANDLE;
// The row now in bold type, or NULLHANDLE; markStep needs it to undo the bold type.
HWND G_currentStep = NULLHANDLE;

HWND loadWindow(ULONG dialogId)
{
    const HWND dialog = guiLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, dialogId, nullptr);
    guiSetControlsFont(dialog);
    winhCenterWindow(dialog);
    return dialog;
}

/// The caller is about to work without dispatching messages.
void showAtOnce(HWND hwnd)
{
    WinShowWindow(hwnd, TRUE);
    // Paints now; a WM_PAINT would otherwise wait until messages are dispatched again.
    WinUpdateWindow(hwnd);
}

void destroy(HWND& hwnd)
{
    // The variable is cleared too, so a later test sees that the window is gone. For NULLHANDLE
    // the call merely fails, so destroying a window that was never made changes nothing.
    WinDestroyWindow(std::exchange(hwnd, NULLHANDLE));
}

// Counts afresh on each call, since the selection can change while the status window is open.
void enableNeededSteps()
{
    ULONG toInstall, toDeinstall, configFlags;
    dvkCountSelections(&toInstall, &toDeinstall, &configFlags);
    WinEnableControl(G_status, id::StepRemoving, toDeinstall != 0);
    WinEnableControl(G_status, id::StepUnpacking, toInstall != 0);
    WinEnableControl(G_status, id::StepConfigSys, (configFlags & CONFIG_CONFIGSYS) != 0);
    WinEnableControl(G_status, id::StepClasses, (configFlags & CONFIG_CLASSES) != 0);
    WinEnableControl(G_status, id::StepObjects, (configFlags & CONFIG_OBJECTS) != 0);
}

void setBold(HWND item, bool bold)
{
    std::string font = heap::take(winhGetFontParam(item));
    // An old suffix goes first, so that it cannot be added twice: "9.Helv Bold" becomes "9.Helv"
    // and gets " Bold" back only if asked for.
    if (font.ends_with(Bold))
        font.resize(font.size() - Bold.size());
    if (bold)
        font += Bold;
    winhSetFontParam(item, font.c_str());
}

void markStep(InstallStep step)
{
    if (G_currentStep)
        setBold(std::exchange(G_currentStep, NULLHANDLE), false);

    const HWND marker = WinWindowFromID(G_status, id::StepMarker);
    if (step == InstallStep::Done) {
        WinShowWindow(marker, FALSE);
        return;
    }
    // The ids of the rows must follow the order of InstallStep: the second step after Collecting
    // gives row 2 and the id StepCollecting + 2.
    const ULONG row = static_cast<ULONG>(step) - static_cast<ULONG>(InstallStep::Collecting);
    G_currentStep = WinWindowFromID(G_status, id::StepCollecting + row);
    // The marker keeps its column and takes only the height of the row.
    WinSetWindowPos(marker, NULLHANDLE, positionOf(marker).x, positionOf(G_currentStep).y, 0, 0, SWP_MOVE);
    setBold(G_currentStep, true);
}

void showStepNotice(ULONG stringId)
{
    // Steps that follow each other share one window, of which only the text changes.
    if (!G_stepNotice)
        G_stepNotice = loadWindow(id::PleaseWaitDialog);
    WinSetDlgItemText(G_stepNotice, id::Text, guiString(stringId));
    showAtOnce(G_stepNotice);
}

} // namespace

void guiBeginPleaseWait()
{
    G_startUpNotice = loadWindow(id::PleaseWaitDialog);
    showAtOnce(G_startUpNotice);
}

void guiEndPleaseWait()
{
    destroy(G_startUpNotice);
}

void guiCreateStatusWindow(bool disableRemoval)
{
    G_status = loadWindow(id::StatusDialog);
    if (disableRemoval)
        WinEnableControl(G_status, id::StepRemoving, FALSE);
    // Forgets a row of an earlier status window, from which markStep would otherwise try to take
    // the bold type.
    G_currentStep = NULLHANDLE;
    guiSetStatus(InstallStep::Collecting);
    // Out of the way of the boxes, which come up in the middle.
    WinSetWindowPos(G_status, NULLHANDLE, WindowGap, positionOf(G_status).y, 0, 0, SWP_MOVE);
    showAtOnce(G_status);
}

void guiPlaceStatusWindow(HWND beside)
{
    const SWP other = positionOf(beside);
    const SWP own = positionOf(G_status);
    // The origin is at the bottom left, so the top is y + cy. A neighbour at y 100 with height 400
    // and an own height of 300 give y 200, and both tops are at 500. At the left edge of the
    // screen x stops at 0, even if the windows then overlap.
    WinSetWindowPos(G_status, NULLHANDLE, std::max(0, other.x - WindowGap - own.cx), other.y + other.cy - own.cy, 0, 0,
                    SWP_MOVE);
}

void guiSetStatus(InstallStep step)
{
    if (!G_status)
        return;
    enableNeededSteps();
    markStep(step);
    WinUpdateWindow(G_status);

    switch (step) {
    case InstallStep::ConfigSys: showStepNotice(str::UpdatingConfigSys); break;
    case InstallStep::Classes: showStepNotice(str::RegisteringClasses); break;
    case InstallStep::Objects: showStepNotice(str::CreatingObjects); break;
    // The steps without a notice of their own remove the one that an earlier step left.
    default: destroy(G_stepNotice);
    }
}
