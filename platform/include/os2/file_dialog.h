#pragma once
/// The standard file dialog. It is modal, centred over its owner, and speaks of files by their full drive paths.

#include <os2/types.h>

#include <string>
#include <vector>

constexpr ULONG FDS_OPEN_DIALOG = 0x0100;
/// It does not ask before an existing file is chosen; that is left to the program.
constexpr ULONG FDS_SAVEAS_DIALOG = 0x0200;
constexpr ULONG FDS_MULTIPLESEL = 0x0400;

struct FILEDLG {
    ULONG fl = FDS_OPEN_DIALOG;
    /// Empty for "Open" or "Save as".
    std::string title;
    /// The names under which the mask is offered, and the one to begin with.
    std::vector<std::string> types;
    std::string initialType;
    /// On entry a name or a mask, with or without a directory. After DID_OK the (first) chosen file.
    std::string fullFile;

    /// DID_OK or DID_CANCEL.
    ULONG lReturn = 0;
    /// After DID_OK every chosen file.
    std::vector<std::string> files;
};

/// FALSE when the dialog could not be shown.
BOOL WinFileDlg(HWND owner, FILEDLG* dialog);
