#pragma once
/// The main window: the packages on the left, the files of the current one on the right.

#include "builder/gui/object_thread.h"

/// Kept in word 0 of the client.
struct MAINWNDDATA {
    HAB anchorBlock = NULLHANDLE;
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
    HWND splitWindow = NULLHANDLE;
    /// Null until OWM_OBJECTHWND arrives.
    HWND objectWindow = NULLHANDLE;
    /// Those given before that.
    std::vector<USHORT> earlyCommands;

    CNRVIEW packagesView;
    CNRVIEW filesView;
    /// One record for each package of the document.
    PackageList packages;
    SCDorvakTag document;

    /// The row last selected, whose files are shown.
    PackageRow* currentPackage = nullptr;
    // The rows on which the popup menus last opened.
    PackageRow* contextPackage = nullptr;
    FileRow* contextFile = nullptr;
    /// What `contextFile` showed then; the object thread may have replaced the row since.
    const FILERECORD* contextFileRecord = nullptr;

    /// Null without a row.
    PACKAGERECORD* recordOf(const PackageRow* row) { return row ? findPackageRecord(packages, row->index) : nullptr; }
};

enum class MainLoopResult { Done = 0, NoWindow = 2 };

/// Shows the main window until the user leaves. The object thread is stopped before the window's data goes.
MainLoopResult mainWindowLoop(HAB anchorBlock, HEV mainWindowReady, OBJTHREADDATA& objectThread);
MRESULT fnwpMain(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Carries out an item of the menu bar or of a popup menu.
void runCommand(MAINWNDDATA& data, USHORT command);
