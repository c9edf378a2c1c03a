#pragma once
/// The questions and error boxes about single files that come up over the installing dialog.

#include "installer/engine/file_conflict.h"

#include <os2/messages.h>

ExistingFileAnswer guiFileExistsDlg(HWND owner, const FILECONFLICTINFO& conflict);
LockedFileAnswer guiFileLockedDlg(HWND owner, const FILECONFLICTINFO& conflict);
MRESULT gui_fnwpFileConflict(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// The message for guiFileError's arguments, with a line on what the buttons do.
BSString guiFileErrorText(const BSString& text, FileErrorType type, LONG code, short buttons);
/// Returns an ARCREPLY_*.
int guiFileErrorBox(HWND owner, const BSString& message, short buttons);

/// Asks whether to abort, while the install thread is held. If so, the thread is told to stop.
bool guiConfirmAbort(HWND owner);
