#pragma once
/// The dialog behind which the database thread works. gui.h declares guiDeinstallPackages.

#include "installer/engine/fe_package_db.h"

#include <os2/messages.h>

// What the thread asks of the dialog; each is answered with guiAnswerWorker.
constexpr ULONG WM_DB_NEXT_PACKAGE = WM_USER + 5; ///< mp1 FEDBProgress, null at the end
constexpr ULONG WM_DB_NEXT_FILE = WM_USER + 6;    ///< mp1 FEDBProgress
constexpr ULONG WM_DB_FILE_LOCKED = WM_USER + 10; ///< mp1 the path; the answer is db::Unlock or 0
constexpr ULONG WM_DB_REPORT = WM_USER + 12;      ///< mp1 a line with its CR LF, mp2 whether it is an error

/// Opens the dialog and starts the thread; a modal one has been closed when this returns. False, after a message,
/// when the thread is busy or cannot be started.
bool guiVerifyPackages(const FEDBPackageList& packages, bool modal);

/// True, after telling the user to wait, while the thread is at work.
bool guiRefuseWhileWorking();
/// For a message loop that has been ended from outside: dispatches on until the thread needs its dialog no more.
void guiAwaitDatabaseThread();

MRESULT gui_fnwpDBStatus(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
