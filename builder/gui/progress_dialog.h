#pragma once

#include "builder/gui/records.h"

#include <os2/messages.h>

/// Writes the archive on a thread of its own, behind the modal progress dialog.
void runArchiveDialog(HWND owner, const std::string& archiveName, const PackageList& packages,
                      const SCDorvakTag& document);

MRESULT fnwpProgressDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
