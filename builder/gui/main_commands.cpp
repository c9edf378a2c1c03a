// The commands of the main window.

#include "builder/gui/dialog_helpers.h"
#include "builder/gui/main_window.h"
#include "builder/gui/page_table.h"
#include "builder/gui/progress_dialog.h"
#include "resources/dvcpm/ids.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/cnrh.h"

#include <os2/format.h>

#include <utility>

namespace {

constexpr PCSZ Version = "0.9.6";
constexpr PCSZ BuildDate = "Nov 25 2000";
constexpr PCSZ BuildTool = "CMake";

SCGroupTag& rootGroup(MAINWNDDATA& data)
{
    return data.document.getHead().getRootGroup();
}

// The notebook writes into `package` as it goes, on Cancel too. Both callers therefore pass a
// working copy and use it only when this returns true.
bool editInNotebook(const MAINWNDDATA& data, SCPckTag& package)
{
    return runNotebook(data.client, fnwpPackageNotebook, id::PackageNotebook, {&package, data.objectWindow});
}

void addPackage(MAINWNDDATA& data)
{
    SCPckTag working(1);
    // The index must differ from those in use: recordOf finds a row's record by it, and findPck
    // the record's package.
    working.setIndex(freePackageIndex(data.packages));
    const SCPckTag* added = editInNotebook(data, working) ? rootGroup(data).addPck(working) : nullptr;
    if (!added)
        return;
    // The request carries the record's address, so the record has to stay until the object thread
    // is done with it. A later command can't remove it sooner, because runCommand waits for the
    // requests first.
    PACKAGERECORD& record = data.packages.emplace_back();
    record.describe(*added);
    postRequest(data.objectWindow, OWM_FILLPACKAGES, {data.client, data.packagesView.container, NewPackages{&record}});
}

void editPackage(MAINWNDDATA& data)
{
    PackageRow* const row = data.contextPackage;
    PACKAGERECORD* const record = data.recordOf(row);
    // A row leads by its index to the record, and the record by its index to the package in the
    // document. Without a row under the menu both pointers are null and the command ends.
    SCPckTag* const package = record ? findPck(rootGroup(data), record->index) : nullptr;
    if (!package)
        return;
    SCPckTag working = *package;
    if (!editInNotebook(data, working))
        return;
    *package = working;
    record->describe(*package);
    postRequest(
        data.objectWindow, OWM_UPDATEPACKAGE,
        {.requester = data.client, .target = data.packagesView.container, .package = record, .packageRow = row});
}

void removePackage(MAINWNDDATA& data)
{
    // The row is about to go, so contextPackage forgets it; a second Remove without a newly opened
    // menu then finds no record.
    PackageRow* const row = std::exchange(data.contextPackage, nullptr);
    const PACKAGERECORD* const record = data.recordOf(row);
    SCGroupTag* group = nullptr;
    const SCPckTag* const package = record ? findPck(rootGroup(data), record->index, &group) : nullptr;
    if (!package)
        return;
    group->removePckById(package->getId());
    // Compared by address, so that a record with equal contents stays. `record` dangles from here
    // on.
    data.packages.remove_if([=](const PACKAGERECORD& each) { return &each == record; });
    // The files shown belong to the record just removed. Their rows are cleared, and without a
    // current package addFiles and removeFile post nothing.
    if (row == data.currentPackage) {
        data.currentPackage = nullptr;
        viewRemoveRecords(data.filesView.container, nullptr, 0);
    }
    viewRemoveRecords(data.packagesView.container, row, 1);
}

/// A change to the files of the current package, which both containers show.
OBJREQUEST fileRequest(MAINWNDDATA& data)
{
    return {.requester = data.client,
            .target = data.filesView.container,
            .packagesContainer = data.packagesView.container,
            .package = data.recordOf(data.currentPackage),
            .packageRow = data.currentPackage};
}

void addFiles(MAINWNDDATA& data)
{
    // The names are written straight into the request, which is then moved to the object thread.
    // Without a current package the condition stops before the dialog opens.
    OBJREQUEST request = fileRequest(data);
    std::string mask = "*.*";
    if (request.package && showFileDlg(data.client, FileDlgType::OpenMultiple, G_Texts.fileDialogTitle, {}, "", mask,
                                       &request.object.emplace<FileNames>()) == FileDlgResult::Ok)
        postRequest(data.objectWindow, OWM_ADDFILES, std::move(request));
}

void removeFile(MAINWNDDATA& data)
{
    OBJREQUEST request = fileRequest(data);
    request.object = &data.packages;
    // The row may have been replaced since the menu opened. The container is searched for it
    // first, because `file` may be read only from a row that still exists; the comparison with
    // contextFileRecord then rejects a new row at the same address.
    request.fileRow = std::exchange(data.contextFile, nullptr);
    if (request.package && cnrhQueryRecordIndex(request.target, request.fileRow) >= 0 &&
        request.fileRow->file == data.contextFileRecord)
        postRequest(data.objectWindow, OWM_REMOVEFILE, std::move(request));
}

/// Empty when the user cancels.
std::string askForNameToSave(HWND owner)
{
    std::string name;
    showFileDlg(owner, FileDlgType::SaveAs, G_Texts.fileDialogTitle, {}, "", name);
    return name;
}

void saveArchive(const MAINWNDDATA& data)
{
    if (const std::string name = askForNameToSave(data.client); !name.empty())
        runArchiveDialog(data.client, name, data.packages, data.document);
}

void saveScript(const MAINWNDDATA& data)
{
    const std::string name = askForNameToSave(data.client);
    if (!name.empty() && doshWriteTextFile(name.c_str(), data.document.write(true).c_str(), nullptr, nullptr))
        showWarningBox(data.client, "Write error", "Write error occurred during\nwritting of the script.");
}

void editScript(MAINWNDDATA& data)
{
    runNotebook(data.client, fnwpScriptNotebook, id::ScriptNotebook, {&data.document, data.objectWindow});
}

void refuseToOpen(HWND owner)
{
    showWarningBox(owner, "Not implemented.",
                   "Opening of exiting archive for editing\ndoesn't work yet because current version\n"
                   "of DVArchive used in this program doesn't\nsupport required operations.");
}

void showAboutBox(HWND owner)
{
    // Loaded and run in two steps, so that the texts are in place before the dialog is shown.
    // WinProcessDlg leaves the dismissed dialog in existence, hence the explicit destroy.
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, owner, WinDefDlgProc, NULLHANDLE, id::about::Dialog, nullptr);
    WinSetDlgItemText(dialog, id::about::Version, Version);
    WinSetDlgItemText(dialog, id::about::Build, os2::format("%s with %s", BuildDate, BuildTool));
    WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
}

} // namespace

void runCommand(MAINWNDDATA& data, USHORT command)
{
    // From here on the object thread uses none of the records, rows and packages that a command reads or changes.
    awaitRequests(data.objectWindow);

    switch (command) {
    case id::OpenArchive: refuseToOpen(data.client); break;
    case id::SaveArchive: saveArchive(data); break;
    case id::SaveScript: saveScript(data); break;
    // fnwpMain leaves WM_CLOSE to the default procedure, which posts WM_QUIT and so ends the loop
    // in mainWindowLoop.
    case id::Exit: WinSendMsg(data.client, WM_CLOSE); break;
    case id::AddPackage:
    case id::packagesPopup::Add: addPackage(data); break;
    case id::packagesPopup::Edit: editPackage(data); break;
    case id::packagesPopup::Remove: removePackage(data); break;
    case id::AddFiles:
    case id::filesPopup::Add: addFiles(data); break;
    case id::filesPopup::Remove: removeFile(data); break;
    case id::AddScript: editScript(data); break;
    case id::ProductInformation: showAboutBox(data.client); break;
    }
}
