/*
 * Runs the dialog that asks for an install path and takes only one that the installer would
 * accept. propose() keeps the pointer to the caller's string in the window, and confirm() writes
 * through it just before dismissing, so the string must live as long as the dialog. A refusal or a
 * cancel leaves it unchanged.
 */
#include "builder/gui/confirm_path.h"

#include "builder/gui/dialog_helpers.h"
#include "resources/dvcpm/ids.h"
#include "rtl/archive/archive.h"

namespace {

constexpr PCSZ RefusalCaption = "Path name error.";
constexpr PCSZ DriveRefusal = "You cannot store absolute driver specifications in an archive because this would "
                              "require the user to have the same driver letters.";

void selectPath(HWND dialog)
{
    const HWND field = WinWindowFromID(dialog, id::confirmPath::Path);
    WinSetFocus(field);
    // Selects the whole text, since the field admits no more than CCHMAXPATH characters.
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, CCHMAXPATH));
}

MRESULT propose(HWND dialog, const std::string* path)
{
    WinSetWindowPtr(dialog, QWL_USER, path);
    entrySetTextLimit(dialog, id::confirmPath::Path, CCHMAXPATH);
    WinSetDlgItemText(dialog, id::confirmPath::Path, *path);
    selectPath(dialog);
    return TRUE;
}

void confirm(HWND dialog)
{
    std::string path = WinQueryDlgItemText(dialog, id::confirmPath::Path);
    // Turns docs/help into docs\help\. An empty path stays empty, because a lone backslash would
    // name the root.
    std::ranges::replace(path, '/', '\\');
    if (!path.empty() && !path.ends_with('\\'))
        path += '\\';

    // Judged as the installer will judge the name of a file in it.
    if (!DVArchive::extractedName(path + "file")) {
        // The dialog stays open with the rejected text selected, ready to be typed over.
        selectPath(dialog);
        showWarningBox(dialog, RefusalCaption, DriveRefusal);
        return;
    }
    *os2::windowData<std::string>(dialog) = path;
    WinDismissDlg(dialog, PathConfirmed);
}

MRESULT command(HWND dialog, USHORT button)
{
    if (button == DID_OK)
        confirm(dialog);
    else if (button == DID_CANCEL)
        WinDismissDlg(dialog, PathCancelled);
    return 0;
}

} // namespace

MRESULT fnwpConfirmPathDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return propose(hwnd, pointerFrom<std::string>(mp2));
    case WM_COMMAND: return command(hwnd, SHORT1FROMMP(mp1));
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
