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

HWND g_startUpNotice = NULLHANDLE;
HWND g_stepNotice = NULLHANDLE;
HWND g_status = NULLHANDLE;
HWND g_currentStep = NULLHANDLE;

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
    WinUpdateWindow(hwnd);
}

void destroy(HWND& hwnd)
{
    WinDestroyWindow(std::exchange(hwnd, NULLHANDLE));
}

void enableNeededSteps()
{
    ULONG toInstall, toDeinstall, configFlags;
    dvkCountSelections(&toInstall, &toDeinstall, &configFlags);
    WinEnableControl(g_status, id::StepRemoving, toDeinstall != 0);
    WinEnableControl(g_status, id::StepUnpacking, toInstall != 0);
    WinEnableControl(g_status, id::StepConfigSys, (configFlags & CONFIG_CONFIGSYS) != 0);
    WinEnableControl(g_status, id::StepClasses, (configFlags & CONFIG_CLASSES) != 0);
    WinEnableControl(g_status, id::StepObjects, (configFlags & CONFIG_OBJECTS) != 0);
}

void setBold(HWND item, bool bold)
{
    std::string font = heap::take(winhGetFontParam(item));
    if (font.ends_with(Bold))
        font.resize(font.size() - Bold.size());
    if (bold)
        font += Bold;
    winhSetFontParam(item, font.c_str());
}

void markStep(InstallStep step)
{
    if (g_currentStep)
        setBold(std::exchange(g_currentStep, NULLHANDLE), false);

    const HWND marker = WinWindowFromID(g_status, id::StepMarker);
    if (step == InstallStep::Done) {
        WinShowWindow(marker, FALSE);
        return;
    }
    const ULONG row = static_cast<ULONG>(step) - static_cast<ULONG>(InstallStep::Collecting);
    g_currentStep = WinWindowFromID(g_status, id::StepCollecting + row);
    WinSetWindowPos(marker, NULLHANDLE, positionOf(marker).x, positionOf(g_currentStep).y, 0, 0, SWP_MOVE);
    setBold(g_currentStep, true);
}

void showStepNotice(ULONG stringId)
{
    if (!g_stepNotice)
        g_stepNotice = loadWindow(id::PleaseWaitDialog);
    WinSetDlgItemText(g_stepNotice, id::Text, guiString(stringId));
    showAtOnce(g_stepNotice);
}

} // namespace

void guiBeginPleaseWait()
{
    g_startUpNotice = loadWindow(id::PleaseWaitDialog);
    showAtOnce(g_startUpNotice);
}

void guiEndPleaseWait()
{
    destroy(g_startUpNotice);
}

void guiCreateStatusWindow(bool disableRemoval)
{
    g_status = loadWindow(id::StatusDialog);
    if (disableRemoval)
        WinEnableControl(g_status, id::StepRemoving, FALSE);
    g_currentStep = NULLHANDLE;
    guiSetStatus(InstallStep::Collecting);
    // Out of the way of the boxes, which come up in the middle.
    WinSetWindowPos(g_status, NULLHANDLE, WindowGap, positionOf(g_status).y, 0, 0, SWP_MOVE);
    showAtOnce(g_status);
}

void guiPlaceStatusWindow(HWND beside)
{
    const SWP other = positionOf(beside);
    const SWP own = positionOf(g_status);
    WinSetWindowPos(g_status, NULLHANDLE, std::max(0, other.x - WindowGap - own.cx), other.y + other.cy - own.cy, 0, 0,
                    SWP_MOVE);
}

void guiSetStatus(InstallStep step)
{
    if (!g_status)
        return;
    enableNeededSteps();
    markStep(step);
    WinUpdateWindow(g_status);

    switch (step) {
    case InstallStep::ConfigSys: showStepNotice(str::UpdatingConfigSys); break;
    case InstallStep::Classes: showStepNotice(str::RegisteringClasses); break;
    case InstallStep::Objects: showStepNotice(str::CreatingObjects); break;
    default: destroy(g_stepNotice);
    }
}
