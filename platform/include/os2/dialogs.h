#pragma once
/// Dialogs from templates, and message boxes.

#include <os2/frames.h>

constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

/// What a dialog item of a program answers to WM_QUERYDLGCODE when it never takes the focus; its mnemonic leads to
/// the next item.
constexpr ULONG DLGC_STATIC = 0x0008;

/// Creates the dialog and its items and sends WM_INITDLG. A null procedure is WinDefDlgProc. The template's size is
/// the room for the items: a title bar and a menu bar come on top of it.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id, PVOID creationData);
/// Shows the dialog and dispatches the thread's messages, with the owner disabled, until the dialog is dismissed.
/// WM_QUIT and the dialog's destruction end it with DID_CANCEL; a WM_QUIT for another window stays in the queue.
ULONG WinProcessDlg(HWND dialog);
/// Hides the dialog and makes WinProcessDlg return the result.
BOOL WinDismissDlg(HWND dialog, ULONG result);
/// Loads, processes and destroys a dialog; DID_ERROR when it cannot be loaded.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id, PVOID creationData);

/// Dismisses the dialog with the id of any WM_COMMAND, and with DID_CANCEL on WM_CLOSE; works Tab, the arrows, Enter,
/// Escape and the mnemonics. A dialog inside another window is a page: it is never dismissed this way.
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// A dialog unit is a quarter of the dialog font's average width, and an eighth of its height.
BOOL WinMapDlgPoints(POINTL* points, ULONG count, BOOL toPixels);

inline MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return WinSendMsg(WinWindowFromID(dialog, id), msg, mp1, mp2);
}
template <class Text>
BOOL WinSetDlgItemText(HWND dialog, ULONG id, const Text& text)
{
    return WinSetWindowText(WinWindowFromID(dialog, id), text);
}
inline std::string WinQueryDlgItemText(HWND dialog, ULONG id)
{
    return WinQueryWindowText(WinWindowFromID(dialog, id));
}
inline BOOL WinEnableControl(HWND dialog, ULONG id, BOOL enable)
{
    return WinEnableWindow(WinWindowFromID(dialog, id), enable);
}
inline BOOL WinShowControl(HWND dialog, ULONG id, BOOL show)
{
    return WinShowWindow(WinWindowFromID(dialog, id), show);
}

constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_RETRYCANCEL = 0x0002;
constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_YESNOCANCEL = 0x0005;
constexpr ULONG MB_CANCEL = 0x0006;

constexpr ULONG MB_QUERY = 0x0010;
constexpr ULONG MB_WARNING = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MB_ERROR = 0x0040;

/// Adds a button that posts WM_HELP to the owner and leaves the box open.
constexpr ULONG MB_HELP = 0x2000;
/// The host lets the user move every box.
constexpr ULONG MB_MOVEABLE = 0x4000;

constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ABORT = 3;
constexpr ULONG MBID_RETRY = 4;
constexpr ULONG MBID_IGNORE = 5;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_HELP = 8;
constexpr ULONG MBID_ERROR = 0xFFFF;

/// Runs on the calling thread, with or without a queue, like a modal dialog. The first button is the default one.
/// Returns the MBID_* of the answer.
ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, ULONG style);
