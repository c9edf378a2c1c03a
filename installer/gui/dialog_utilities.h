#pragma once
/// What the installer's windows have in common: loading, fonts, text views, help and the shared menu commands.

#include "installer/base/messages.h"
#include "resources/dorvak/ids.h"

#include <os2/dialogs.h>

/// WinLoadDlg that throws FEFatalErrorExcpt. A top-level dialog gets the program's icon and its help.
HWND guiLoadDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG dialogId, PVOID creationData);

/// Gives the system's dialog font to the items of this range, and to those without an id.
void guiSetControlsFont(HWND dialog, SHORT firstId = 0, SHORT lastId = 2000);

/// A top-level dialog, centred and in the dialog font, that is destroyed at the end of its scope.
class Dialog {
public:
    Dialog(HWND owner, ULONG dialogId, PFNWP procedure = WinDefDlgProc, PVOID creationData = nullptr);
    Dialog(const Dialog&) = delete;
    ~Dialog() { WinDestroyWindow(m_hwnd); }

    operator HWND() const { return m_hwnd; }
    ULONG run() const { return WinProcessDlg(m_hwnd); }

private:
    HWND m_hwnd;
};

/// One that needs no procedure of its own but for showing a help panel.
class HelpDialog : public Dialog {
public:
    HelpDialog(HWND owner, ULONG dialogId, ULONG helpPanel);
};

/// Makes a window G_hwndMain for a scope.
class MainWindowScope {
public:
    explicit MainWindowScope(HWND hwnd);
    MainWindowScope(const MainWindowScope&) = delete;
    ~MainWindowScope();

private:
    HWND m_previous;
};

/// The main window while it is visible, else the desktop.
HWND guiOwnerWindow();

SWP positionOf(HWND hwnd);

// Text views

constexpr USHORT TextViewBorder = 2;

/// Replaces an item by a text view that wraps words, has a vertical scroll bar when it needs one, and is a tab stop.
HWND guiMakeTextView(HWND dialog, ULONG itemId);
/// Shows a plain text in a text view.
void guiSetViewText(HWND view, const BSString& text);

/// Shows a message that is too long for a box, and returns DID_OK or DID_CANCEL. The owner is guiOwnerWindow() unless
/// one is given.
ULONG guiTextDialog(msg::Id title, msg::Id text, bool fCancel, const msg::Parameters& parameters = {},
                    HWND owner = NULLHANDLE);

// Help and menus

/// False when the help file is missing; there is no help then.
bool guiCreateHelp();
void guiDestroyHelp();
/// One of panel::*; true when it is shown.
bool guiDisplayHelp(ULONG helpPanel);

/// Answers WM_HELP with the panel in the dialog's QWL_USER.
MRESULT gui_fnwpHelpDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Handles WM_HELP and the commands of the "Dorvak" and "Help" menus; false for any other message.
bool guiMenuCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG helpPanel);
/// Asks whether to leave the program, and posts WM_QUIT to the window if so.
void guiConfirmExit(HWND hwnd);
