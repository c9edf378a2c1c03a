/*
 * Moves the permitted kinds of change between G_DvkGlobals.configFlags and the page's check boxes,
 * and saves the present choices as a CID file. One table pairs each box with its flag, so showing
 * and taking cannot disagree.
 */
#include "installer/gui/configure_page.h"

#include "installer/engine/dvk_helpers.h"
#include "installer/engine/user_interface.h"
#include "resources/dorvak/wizard_ids.h"

#include <os2/controls.h>
#include <os2/file_dialog.h>

namespace {

constexpr struct {
    ULONG box;
    ULONG flag;
} Switches[] = {
    {id::UpdateConfigSys, CONFIG_CONFIGSYS},
    {id::InstallClasses, CONFIG_CLASSES},
    {id::CreateObjects, CONFIG_OBJECTS},
};

BSString proposedCIDName()
{
    // An archive without packages does not become the main one.
    if (!G_DvkGlobals.mainArchive)
        return "*.cmd";
    const BSString& archive = G_DvkGlobals.mainArchive->fileName();
    const auto period = archive.find_last_of(".\\");
    // Finds the last period or backslash, whichever comes later. "C:\NEW\BASE.WPI" gives
    // "C:\NEW\BASE.cmd", while a period in a directory's name is not taken for an extension.
    return archive[period] == '.' ? BSString(archive.substr(0, period) + ".cmd") : archive;
}

bool mayWrite(const BSString& file)
{
    FILESTATUS status;
    // A failed query is taken to mean that there is no such file, and nothing is asked.
    return DosQueryPathInfo(file.c_str(), &status) != NO_ERROR ||
           dvkMessageBox(msg::Warning, msg::ConfirmOverwrite, MB_YESNO | MB_WARNING, {file}) == MBID_YES;
}

} // namespace

void guiShowConfigFlags(HWND pageDialog, ULONG offered)
{
    ULONG declared = 0;
    for (const FEPackageJob* job : dvkJobsToInstall())
        declared |= job->package().configFlags;

    for (const auto& [box, flag] : Switches) {
        // A box is enabled only if some package to install declares the kind and the caller offers
        // it. The check mark follows configFlags alone, so a disabled box can still be checked.
        WinEnableControl(pageDialog, box, (declared & offered & flag) != 0);
        WinCheckButton(pageDialog, box, (G_DvkGlobals.configFlags & flag) != 0);
    }
}

void guiTakeConfigFlags(HWND pageDialog)
{
    for (const auto& [box, flag] : Switches) {
        G_DvkGlobals.configFlags &= ~flag;
        if (WinQueryButtonCheckstate(pageDialog, box))
            G_DvkGlobals.configFlags |= flag;
    }
    guiSetStatus(InstallStep::Collecting);
}

void guiCreateCIDFile(HWND owner)
{
    FILEDLG dialog{.fl = FDS_SAVEAS_DIALOG, .fullFile = proposedCIDName()};
    if (!WinFileDlg(owner, &dialog) || dialog.lReturn != DID_OK || !mayWrite(dialog.fullFile))
        return;
    // The user may try again, so this is no failure of the run.
    if (APIRET error; !dvkWriteCIDFile(dialog.fullFile, &error))
        dvkMessageBox(msg::Error, msg::CIDFileNotWritten, MB_OK | MB_WARNING, {dialog.fullFile, dvkSystemText(error)});
}
