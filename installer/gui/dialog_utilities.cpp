/*
 * Supplies the windows with their common groundwork: loading and centring dialogs, finding an
 * owner, showing long texts, help and menu commands. Dialogs go through guiLoadDlg, which ties
 * top-level ones to the shared help instance, so guiCreateHelp has to run before they are loaded.
 * MainWindowScope changes G_hwndMain for a while, and guiOwnerWindow reads it to choose the owner
 * of message boxes and text dialogs.
 */
#include "installer/gui/dialog_utilities.h"

#include "installer/base/exceptions.h"
#include "installer/engine/globals.h"
#include "installer/gui/gui.h"
#include "installer/gui/settings.h"
#include "installer/gui/shared_resources.h"
#include "rtl/helpers/controls/txv.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/winh.h"

#include <os2/help.h>

#include <utility>

namespace {

constexpr ULONG TabSize = 4;
constexpr ULONG SleepStep = 50;

HWND G_helpInstance = NULLHANDLE;

} // namespace

HWND guiLoadDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG dialogId, PVOID creationData)
{
    const HWND dialog = WinLoadDlg(parent, owner, procedure, module, dialogId, creationData);
    if (!dialog)
        throw FEFatalErrorExcpt("WinLoadDlg failed.");
    if (parent == HWND_DESKTOP) {
        WinSendMsg(dialog, WM_SETICON, guiPointer(icon::Program));
        WinAssociateHelpInstance(G_helpInstance, dialog);
    }
    return dialog;
}

void guiSetControlsFont(HWND dialog, SHORT firstId, SHORT lastId)
{
    winhSetControlsFont(dialog, firstId, lastId, doshIsWarp4() ? "9.WarpSans" : "8.Helv");
}

// The procedure receives WM_INITDLG inside guiLoadDlg, before m_hwnd is set and before the font
// and the centring are applied.
Dialog::Dialog(HWND owner, ULONG dialogId, PFNWP procedure, PVOID creationData)
    : m_hwnd(guiLoadDlg(HWND_DESKTOP, owner, procedure, NULLHANDLE, dialogId, creationData))
{
    guiSetControlsFont(m_hwnd);
    winhCenterWindow(m_hwnd);
}

// The panel number is stored after loading, so the window word does not hold it yet during
// WM_INITDLG; gui_fnwpHelpDlg reads it when WM_HELP arrives.
HelpDialog::HelpDialog(HWND owner, ULONG dialogId, ULONG helpPanel) : Dialog(owner, dialogId, gui_fnwpHelpDlg)
{
    WinSetWindowULong(*this, QWL_USER, helpPanel);
}

// The exchange yields the former window, which the destructor puts back. Scopes must therefore end
// in the reverse order of their creation, as local variables do.
MainWindowScope::MainWindowScope(HWND hwnd) : m_previous(G_hwndMain.exchange(hwnd)) {}

MainWindowScope::~MainWindowScope()
{
    G_hwndMain = m_previous;
}

HWND guiOwnerWindow()
{
    // Read once, so that both tests and the result concern the same handle even if G_hwndMain
    // changes in between.
    const HWND main = G_hwndMain;
    return WinIsWindow(main) && WinIsWindowVisible(main) ? main : HWND_DESKTOP;
}

SWP positionOf(HWND hwnd)
{
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return position;
}

ULONG guiMessageBox(const BSString& title, const BSString& text, ULONG style)
{
    return WinMessageBox(guiOwnerWindow(), text, title, style | MB_MOVEABLE);
}

HWND guiMakeTextView(HWND dialog, ULONG itemId)
{
    // A long text has to be reachable by keyboard, to be scrolled.
    const HWND view =
        txvReplaceWithTextView(dialog, itemId, WS_VISIBLE | WS_TABSTOP, TXVS_VSCROLL | TXVS_AUTOVHIDE, TextViewBorder);
    WinSendMsg(view, TXVM_SETWORDWRAP, TRUE);
    return view;
}

void guiSetViewText(HWND view, const BSString& text)
{
    // txvStripLinefeeds takes the address of the pointer and can put another block in its place,
    // so heap::take has to be given the pointer as it stands after the call.
    PSZ prepared = heap::copy(text);
    txvStripLinefeeds(&prepared, TabSize);
    WinSetWindowText(view, heap::take(prepared));
}

ULONG guiTextDialog(msg::Id title, msg::Id text, bool fCancel, const msg::Parameters& parameters, HWND owner)
{
    const Dialog dialog(owner ? owner : guiOwnerWindow(), id::TextDialog);
    guiSetViewText(guiMakeTextView(dialog, id::Text), dvkMessage(text, parameters));
    WinSetWindowText(dialog, dvkMessage(title));
    // Hiding the button does not disable Escape, so DID_CANCEL can come back even without fCancel.
    WinShowControl(dialog, DID_CANCEL, fCancel);
    return dialog.run();
}

bool guiCreateHelp()
{
    const std::string file = G_DvkGlobals.programDirectory + "\\dorvak.hlp";
    G_helpInstance = winhCreateHelp(NULLHANDLE, file.c_str(), NULLHANDLE, id::HelpTable, "Dorvak");
    return G_helpInstance != NULLHANDLE;
}

void guiDestroyHelp()
{
    // The handle is cleared as it is handed over, so a later guiDisplayHelp returns false instead
    // of sending to a destroyed window.
    winhDestroyHelp(std::exchange(G_helpInstance, NULLHANDLE), NULLHANDLE);
}

bool guiDisplayHelp(ULONG helpPanel)
{
    // The help manager answers HM_DISPLAY_HELP with 0 on success and an error code otherwise.
    return G_helpInstance && WinSendMsg(G_helpInstance, HM_DISPLAY_HELP, helpPanel) == 0;
}

MRESULT gui_fnwpHelpDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_HELP)
        return guiDisplayHelp(WinQueryWindowULong(hwnd, QWL_USER));
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

bool guiMenuCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, ULONG helpPanel)
{
    if (msg != WM_COMMAND && msg != WM_HELP)
        return false;
    // WM_HELP carries no menu command, so it is mapped to the general help item and both take the
    // same path. Unknown commands reach the default case, and the false tells the caller to handle
    // them.
    switch (msg == WM_HELP ? id::GeneralHelp : SHORT1FROMMP(mp1)) {
    case id::Confirmations: guiConfirmationsDlg(hwnd); break;
    case id::DefaultDirectories: guiDefaultDirsDlg(hwnd); break;
    case id::Exit: guiConfirmExit(hwnd); break;
    case id::HelpIndex: WinSendMsg(G_helpInstance, HM_HELP_CONTENTS); break;
    case id::GeneralHelp: guiDisplayHelp(helpPanel); break;
    case id::UsingHelp: guiDisplayHelp(panel::UsingHelp); break;
    case id::ProductInformation: guiShowProductInfo(hwnd, false); break;
    default: return false;
    }
    return true;
}

void guiConfirmExit(HWND hwnd)
{
    if (dvkMessageBox(msg::Dorvak, msg::ConfirmExit, MB_YESNO | MB_QUERY) == MBID_YES)
        WinPostMsg(hwnd, WM_QUIT);
}

ULONG guiSleep(ULONG milliseconds)
{
    // The division drops the remainder: 120 ms gives two steps, so 100 ms of sleep and a result of
    // 2, while less than 50 ms gives none. Emptying the queue after each step keeps the windows
    // responsive, and the time this takes comes on top.
    const ULONG steps = milliseconds / SleepStep;
    for (ULONG step = 0; step < steps; ++step) {
        DosSleep(SleepStep);
        for (QMSG message; WinPeekMsg(&message, PM_REMOVE);)
            WinDispatchMsg(&message);
    }
    return steps;
}
