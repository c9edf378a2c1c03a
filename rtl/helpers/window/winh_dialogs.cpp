/*
 * Runs centred dialogs and the file dialog, and changes groups of a dialog's controls. The file
 * dialog can take its starting directory from a profile entry and write the chosen one back to it.
 */
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>
#include <os2/dialogs.h>
#include <os2/file_dialog.h>

ULONG winhRunCenteredDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id, PVOID creationData)
{
    // Loading and processing are separate steps so that the dialog can be centred before the user
    // works with it. Processing does not destroy the window, so that is done here.
    const HWND dialog = WinLoadDlg(parent, owner, procedure, module, id, creationData);
    winhCenterWindow(dialog);
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

BOOL winhRunFileDialog(HWND owner, PSZ file, ULONG flags, HINI profile, PCSZ application, PCSZ key)
{
    // Without these names the profile's calls would list or delete, not read and write.
    const bool hasEntry = profile && application && key;
    FILEDLG dialog{.fl = flags & WINH_FILE_SAVEAS ? FDS_SAVEAS_DIALOG : FDS_OPEN_DIALOG, .fullFile = file};
    // A stored "C:\DOCS" and the mask "*.TXT" give "C:\DOCS\*.TXT". The entry is kept without its
    // last backslash, which is why one is added.
    if (hasEntry && (flags & WINH_FILE_LOADDIR))
        if (const std::string directory = os2::profileString(profile, application, key); directory.size() > 1)
            dialog.fullFile = directory + '\\' + file;
    // A path of CCHMAXPATH characters is refused too, as the terminating zero needs the last byte.
    // The caller's buffer is still unchanged here.
    if (!WinFileDlg(owner, &dialog) || dialog.lReturn != DID_OK || dialog.fullFile.size() >= CCHMAXPATH)
        return FALSE;

    const std::string& chosen = dialog.fullFile;
    if (hasEntry && (flags & WINH_FILE_STOREDIR))
        PrfWriteProfileString(profile, application, key, chosen.substr(0, chosen.rfind('\\')).c_str());
    file[chosen.copy(file, chosen.size())] = '\0';
    return TRUE;
}

ULONG winhEnableIdRange(HWND dialog, USHORT firstId, USHORT lastId, BOOL enable)
{
    ULONG count = 0;
    for (const HWND child : os2::childWindows(dialog)) {
        const USHORT id = WinQueryWindowUShort(child, QWS_ID);
        // A count of 0 also means that the first id has not been met. If the last id never
        // follows, the run goes on to the last child.
        if (count == 0 && id != firstId)
            continue;
        WinEnableWindow(child, enable);
        ++count;
        if (id == lastId)
            break;
    }
    return count;
}

BOOL winhUseNotebookButtons(HWND page, USHORT lastButtonId, LONG moveDown)
{
    if (!doshIsWarp4())
        return FALSE;
    POINTL distance{0, moveDown};
    // TRUE converts from dialog units to pixels.
    WinMapDlgPoints(&distance, 1, TRUE);

    BOOL changed = FALSE;
    WinEnableWindowUpdate(page, FALSE);
    for (const HWND child : os2::childWindows(page)) {
        // Ids are compared unsigned, so a static text with the id -1 counts as 65535 and is
        // normally moved, not made a button.
        if (WinQueryWindowUShort(child, QWS_ID) <= lastButtonId)
            changed |= WinSetWindowBits(child, QWL_STYLE, BS_NOTEBOOKBUTTON, BS_NOTEBOOKBUTTON);
        else if (SWP place; WinQueryWindowPos(child, &place))
            WinSetWindowPos(child, NULLHANDLE, place.x, place.y - distance.y, 0, 0, SWP_MOVE);
    }
    WinEnableWindowUpdate(page, TRUE);
    return changed;
}
