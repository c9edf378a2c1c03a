/*
 * Asks the user what removing a set of packages should do, and turns the answer into flags.
 * guiConfirmDeinstall first refuses if other packages depend on these, then loads the dialog,
 * fills its lists, ticks whatever is possible and reads the check boxes once the dialog has ended.
 * While it runs, gui_fnwpDeinstall hands notifications to followChoice, which ties the
 * configuration box to the item list. The package and file lists are subclassed with
 * gui_fnwpReadOnlyList, so they serve for reading.
 */
#include "installer/gui/deinstall_dialog.h"

#include "installer/engine/fe_database.h"
#include "installer/engine/globals.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/record_lists.h"
#include "resources/dorvak/browser_ids.h"

#include <os2/controls.h>

#include <set>

namespace {

/// Leaves room for the longest type of item.
constexpr LONG SplitPosition = 170;

/// The other packages that need one of these, each on a line of its own.
BSString dependantsOf(const FEDBPackageList& packages)
{
    FEDBPackageList dependants;
    for (const FEDBPackage* package : packages)
        G_pDatabase->listDependants(package->packageID(), dependants, &packages);

    BSString lines;
    // A package that needs two of the given ones can turn up twice among the dependants; the set
    // lets its name through once.
    std::set<const FEDBPackage*> listed;
    for (const FEDBPackage* dependant : dependants)
        if (listed.insert(dependant).second)
            lines += "\n    " + dependant->packageID().name();
    return lines;
}

// The procedure that WinSubclassWindow returns goes straight into the window word, because
// gui_fnwpReadOnlyList calls through it for the messages it does not handle itself.
HWND readOnlyList(HWND dialog, ULONG listId)
{
    const HWND list = WinWindowFromID(dialog, listId);
    WinSetWindowPtr(list, QWL_USER, reinterpret_cast<PVOID>(WinSubclassWindow(list, gui_fnwpReadOnlyList)));
    return list;
}

void addLine(HWND list, const std::string& text)
{
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(text.c_str()));
}

/// Returns whether there are files.
bool listPackagesAndFiles(HWND dialog, const FEDBPackageList& packages)
{
    const HWND packageList = readOnlyList(dialog, id::DeinstallPackageList);
    const HWND fileList = readOnlyList(dialog, id::DeinstallFileList);
    bool hasFiles = false;
    for (const FEDBPackage* package : packages) {
        addLine(packageList, package->id);
        hasFiles |= package->files.hasData();
        for (const DVFileHeader& file : package->fileList())
            addLine(fileList, package->targetPath + '\\' + file.name);
    }
    return hasFiles;
}

// An impossible choice is unticked as well as disabled, so guiConfirmDeinstall can later read the
// box without asking again whether there was anything to choose.
void offer(HWND dialog, ULONG checkBox, bool possible)
{
    WinEnableControl(dialog, checkBox, possible);
    WinCheckButton(dialog, checkBox, possible);
}

/// Keeps the check box and the selection of the items in step.
MRESULT followChoice(HWND dialog, ULONG control, USHORT notification)
{
    const HWND items = WinWindowFromID(dialog, id::DeinstallItemList);
    // A quick second click is reported as BN_DBLCLICKED instead of BN_CLICKED; without it the
    // items would miss that change of the box.
    if (control == id::UndoConfiguration && (notification == BN_CLICKED || notification == BN_DBLCLICKED))
        cnrhSelectAll(items, WinQueryButtonCheckstate(dialog, id::UndoConfiguration));
    else if (control == id::DeinstallItemList && notification == CN_EMPHASIS)
        WinCheckButton(dialog, id::UndoConfiguration, WinSendMsg(items, CM_QUERYRECORDEMPHASIS, 0, CRA_SELECTED) != 0);
    return 0;
}

} // namespace

LONG guiConfirmDeinstall(HWND owner, const FEDBPackageList& packages)
{
    if (const BSString dependants = dependantsOf(packages); dependants.notEmpty()) {
        dvkMessageBox(msg::Error, msg::RequiredByOthers, MB_CANCEL, {dependants});
        return DeinstallCancelled;
    }

    const Dialog dialog(owner, id::DeinstallDialog, gui_fnwpDeinstall);
    offer(dialog, id::DeleteFiles, listPackagesAndFiles(dialog, packages));

    const HWND itemList = WinWindowFromID(dialog, id::DeinstallItemList);
    // Declared after the dialog and therefore destroyed before it, while the container window
    // still exists.
    ConfigurationList items(itemList, SplitPosition);
    for (const FEDBPackage* package : packages)
        items.append(package->items());
    offer(dialog, id::UndoConfiguration, cnrhSelectAll(itemList, TRUE) > 0);

    if (dialog.run() != DID_OK)
        return DeinstallCancelled;
    // Dismissing a dialog hides it but does not destroy it, so its boxes can still be read until
    // the Dialog object goes out of scope.
    const ULONG flags = WinQueryButtonCheckstate(dialog, id::DeleteFiles) ? DEINSTALL_FILES : 0;
    // With both boxes clear the result is 0, a confirmed choice without flags, which callers must
    // tell apart from DeinstallCancelled (-1).
    if (!WinQueryButtonCheckstate(dialog, id::UndoConfiguration))
        return flags;
    items.applySelection();
    return flags | DEINSTALL_CONFIG;
}

MRESULT gui_fnwpDeinstall(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL: return followChoice(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_HELP: return guiDisplayHelp(panel::Deinstall);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT gui_fnwpReadOnlyList(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    // The click still gives the list the focus, so that keys can scroll it, but is not passed on,
    // so it selects no line.
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return WinSetFocus(hwnd);
    case WM_BUTTON1UP:
    case WM_BUTTON1CLICK: return TRUE;
    }
    return reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER))(hwnd, msg, mp1, mp2);
}
