#include "builder/gui/progress_dialog.h"

#include "builder/gui/archive_thread.h"
#include "builder/gui/dialog_helpers.h"
#include "resources/dvcpm/ids.h"
#include "rtl/helpers/controls/cctl_progress.h"
#include "rtl/helpers/heap.h"

#include <os2/format.h>

#include <map>

namespace {

namespace item = id::progress;

constexpr ULONG StackSize = 20960;
constexpr ULONG Finished = 2009;
constexpr ULONG Percent = 100;

/// The dialog's create parameter.
class PROGRESSDLGDATA {
public:
    explicit PROGRESSDLGDATA(const PackageList& packages)
    {
        for (const PACKAGERECORD& package : packages)
            m_filesLeft[package.index] = package.files.size();
    }

    MRESULT attach(HWND dialog)
    {
        m_dialog = dialog;
        WinSetWindowPtr(dialog, QWL_USER, this);
        ctlProgressBarFromStatic(WinWindowFromID(dialog, item::Bar), PROGRESS_PERCENTAGE);
        return FALSE;
    }

    MRESULT showScript(LONG size) const
    {
        return report(os2::format("Generate and add the Dorvak script.\n\t- The script size is %i bytes.\n", size));
    }

    MRESULT showCompressing() const
    {
        WinSetDlgItemText(m_dialog, item::Status, "Compressing files");
        WinEnableControl(m_dialog, item::SaveReport, FALSE);
        return 0;
    }

    MRESULT showProgress(USHORT percent, USHORT package, const std::string& file)
    {
        m_package = package;
        WinSendDlgItemMsg(m_dialog, item::Bar, CTLM_UPDATEPROGRESS, percent, Percent);
        WinSetDlgItemText(m_dialog, item::File, file);
        WinSetDlgItemText(m_dialog, item::Package, archivePackageName(package));
        WinSetDlgItemText(m_dialog, item::FilesLeft, std::to_string(m_filesLeft[package]));
        return 0;
    }

    MRESULT showFileDone(LONG ratio, const std::string& file)
    {
        --m_filesLeft[m_package];
        return report(os2::format("File %s has been compressed.\n\t-> %i%% compression ratio.\n", file.c_str(), ratio));
    }

    MRESULT showFailure(const std::string& reason)
    {
        m_failed = true;
        return report(reason + '\n');
    }

    MRESULT showReady()
    {
        m_ready = true;
        WinSetDlgItemText(m_dialog, item::Status, m_failed ? "The archive was not written." : "Ready");
        for (const ULONG field : {item::Package, item::FilesLeft, item::File})
            WinSetDlgItemText(m_dialog, field, "");
        WinEnableControl(m_dialog, item::SaveReport, TRUE);
        return 0;
    }

    /// A run cannot be stopped.
    MRESULT command(USHORT button) const
    {
        if (button == DID_CANCEL && m_ready)
            WinDismissDlg(m_dialog, Finished);
        return 0;
    }

private:
    MRESULT report(const std::string& lines) const
    {
        WinSendDlgItemMsg(m_dialog, item::Report, MLM_INSERT, MPFROMP(lines.c_str()));
        return 0;
    }

    HWND m_dialog = NULLHANDLE;
    /// By INDEX.
    std::map<USHORT, std::size_t> m_filesLeft;
    USHORT m_package = 0;
    bool m_failed = false;
    bool m_ready = false;
};

PROGRESSDLGDATA& dataOf(HWND dialog)
{
    return *os2::windowData<PROGRESSDLGDATA>(dialog);
}

std::string takeText(MPARAM mp)
{
    return heap::take(pointerFrom<char>(mp));
}

} // namespace

MRESULT fnwpProgressDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return pointerFrom<PROGRESSDLGDATA>(mp2)->attach(hwnd);
    case WM_COMMAND: return dataOf(hwnd).command(SHORT1FROMMP(mp1));
    case WM_CLOSE: return dataOf(hwnd).command(DID_CANCEL);
    case PDM_SCRIPT: return dataOf(hwnd).showScript(LONGFROMMP(mp1));
    case PDM_COMPRESSING: return dataOf(hwnd).showCompressing();
    case PDM_PROGRESS: return dataOf(hwnd).showProgress(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), takeText(mp2));
    case PDM_FILEDONE: return dataOf(hwnd).showFileDone(LONGFROMMP(mp1), takeText(mp2));
    case PDM_FAILED: return dataOf(hwnd).showFailure(takeText(mp2));
    case PDM_READY: return dataOf(hwnd).showReady();
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void runArchiveDialog(HWND owner, const std::string& archiveName, const PackageList& packages,
                      const SCDorvakTag& document)
{
    PROGRESSDLGDATA dialogData(packages);
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, owner, fnwpProgressDlg, NULLHANDLE, item::Dialog, &dialogData);
    if (!dialog)
        return;
    ARCTHREADDATA threadData{dialog, archiveName, {}, &document};
    for (const PACKAGERECORD& package : packages)
        threadData.packages.push_back(&package);

    TID thread = 0;
    const auto body = [&] { archiveThread(threadData); };
    const bool started = DosCreateThread(&thread, body, StackSize) == NO_ERROR;
    if (!started) {
        reportFailure(dialog, "The thread that writes the archive cannot be started.");
        WinPostMsg(dialog, PDM_READY);
    }
    WinProcessDlg(dialog);
    if (started)
        DosWaitThread(thread);
    WinDestroyWindow(dialog);
}
