/*
 * Runs verification and de-installation on the database thread and shows their progress in a
 * dialog. run() admits one run at a time, opens the dialog and starts the thread, whose events
 * arrive as WM_DB_* messages. Each of their handlers must call guiAnswerWorker once, since the
 * thread waits for it. The handlers mostly store what they get, and a timer paints it. A null
 * progress ends the run: finish() waits for the thread and clears G_working, on which
 * guiRefuseWhileWorking and guiAwaitDatabaseThread depend.
 */
#include "installer/gui/database_status.h"

#include "installer/engine/dvk_configure.h"
#include "installer/engine/fe_db_thread.h"
#include "installer/engine/globals.h"
#include "installer/gui/browser.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/gui.h"
#include "installer/gui/shared_resources.h"
#include "installer/gui/worker_link.h"
#include "resources/dorvak/browser_ids.h"
#include "rtl/helpers/controls/cctl_progress.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>
#include <os2/file_dialog.h>

#include <utility>

namespace {

/// Files and report lines come far faster than anyone can read, and painting each would hold the thread up.
constexpr ULONG RefreshTimer = 1;
// In milliseconds, so the dialog is painted at most about 20 times a second.
constexpr ULONG RefreshInterval = 50;

/// From the start of a run until its end has been answered. Dialogs of earlier runs may still be open.
bool G_working = false;

struct Request {
    FEDBThreadJob::Mode mode;
    ULONG flags;
    ULONG title; ///< str::*
    bool modal;
};

/// Belongs to its window.
class StatusDialog {
public:
    StatusDialog(HWND hwnd, const Request& request);
    StatusDialog(const StatusDialog&) = delete;
    ~StatusDialog() { WinSetWindowPtr(m_hwnd, QWL_USER, nullptr); }

    static StatusDialog& of(HWND hwnd) { return *os2::windowData<StatusDialog>(hwnd); }

    bool start(const FEDBPackageList& packages);
    MRESULT nextPackage(const FEDBProgress* progress);
    MRESULT nextFile(const FEDBProgress& progress);
    MRESULT askToUnlock(PCSZ path);
    MRESULT report(PCSZ line, bool isError);
    MRESULT refresh();
    MRESULT command(ULONG commandId);

private:
    void finish();
    void saveReport() const;
    void close() const;

    const HWND m_hwnd;
    // A copy, since the request is a local variable of run(), which returns while a dialog that is
    // not modal stays open.
    const Request m_request;
    /// Those that the thread has begun with; the last is the current one.
    FEDBPackageList m_packages;
    bool m_hasErrors = false;
    bool m_ended = false;

    BSString m_report;
    // How much of m_report the dialog's text field has already got.
    std::size_t m_reportShown = 0;
    BSString m_file;
    LONG m_filesDone = 0;
    LONG m_filesTotal = 0;
};

StatusDialog::StatusDialog(HWND hwnd, const Request& request) : m_hwnd(hwnd), m_request(request)
{
    WinSetWindowPtr(hwnd, QWL_USER, this);
    WinSetWindowText(hwnd, guiString(request.title));
    guiSetControlsFont(hwnd);
    ctlProgressBarFromStatic(WinWindowFromID(hwnd, id::DatabaseProgress), PROGRESS_3D | PROGRESS_PERCENTAGE);
    WinEnableControl(hwnd, id::SaveReport, FALSE);
    // A de-installation that stopped halfway would leave a package that neither works nor is gone.
    WinEnableControl(hwnd, DID_CANCEL, FALSE);
    WinStartTimer(hwnd, RefreshTimer, RefreshInterval);
}

bool StatusDialog::start(const FEDBPackageList& packages)
{
    // False if the thread did not start; run() then takes the dialog down again.
    G_working = m_request.mode == FEDBThreadJob::Verify
                    ? G_pDatabase->verifyPackages(&packages, m_hwnd)
                    : G_pDatabase->deinstallPackages(&packages, m_request.flags, m_hwnd);
    return G_working;
}

MRESULT StatusDialog::nextPackage(const FEDBProgress* progress)
{
    // Null progress is the thread's sign that it has finished.
    if (!progress) {
        finish();
        return 0;
    }
    // The start of one package is the end of the one before, which is still the last in the list
    // here. FALSE, because the rest of its data is not final until finish().
    if (!m_packages.empty())
        WinSendMsg(G_browser.packagesPane, WM_PACKAGE_DONE, MPFROMP(m_packages.back()), FALSE);
    const PackageID& current = m_packages.emplace_back(progress->package)->packageID();
    WinSetDlgItemText(m_hwnd, id::CurrentApplication, current.application);
    WinSetDlgItemText(m_hwnd, id::CurrentPackage, current.package);
    m_file.clear();
    return guiAnswerWorker();
}

void StatusDialog::finish()
{
    // All of them, since a package can fail after its turn: CONFIG.SYS and the database are written last.
    for (const FEDBPackage* package : m_packages)
        WinSendMsg(G_browser.packagesPane, WM_PACKAGE_DONE, MPFROMP(package),
                   m_request.mode == FEDBThreadJob::Deinstall);

    // With errors, the report ends with the lines about them and gets no closing "done".
    if (!m_hasErrors)
        m_report += guiString(str::Done);
    m_file.clear();
    // Fills the bar, even for a run that had no files and would otherwise stand at 0 of 0.
    m_filesDone = m_filesTotal = 1;
    // The timer is no longer needed, so the last texts are painted by hand.
    WinStopTimer(m_hwnd, RefreshTimer);
    refresh();

    // The order matters. The thread still waits for this answer, so waiting for its end first
    // would block both. G_working is cleared only when the thread is gone, because a new run may
    // start from then on.
    guiAnswerWorker();
    FEDBThreadJob::waitForEnd();
    G_working = false;
    m_ended = true;

    WinEnableControl(m_hwnd, id::SaveReport, m_hasErrors);
    WinEnableControl(m_hwnd, DID_CANCEL, TRUE);
    WinSetDlgItemText(m_hwnd, DID_CANCEL, "~Close");
    // If the user is busy in another window, the focus stays there.
    if (WinQueryActiveWindow() == m_hwnd)
        WinSetFocus(WinWindowFromID(m_hwnd, DID_CANCEL));
}

MRESULT StatusDialog::nextFile(const FEDBProgress& progress)
{
    m_file = progress.file->name;
    m_filesDone = progress.filesDone;
    m_filesTotal = progress.filesTotal;
    return guiAnswerWorker();
}

MRESULT StatusDialog::askToUnlock(PCSZ path)
{
    // Brings the display up to date, so that it names the file that the question is about.
    refresh();
    const MainWindowScope owner(m_hwnd);
    return guiAnswerWorker(dvkMessageBox(msg::Error, msg::ConfirmUnlock, MB_YESNO, {path}) == MBID_YES ? db::Unlock
                                                                                                       : 0);
}

MRESULT StatusDialog::report(PCSZ line, bool isError)
{
    m_report += line;
    m_hasErrors |= isError;
    return guiAnswerWorker();
}

MRESULT StatusDialog::refresh()
{
    WinSetDlgItemText(m_hwnd, id::CurrentFile, m_file);
    WinSendDlgItemMsg(m_hwnd, id::DatabaseProgress, CTLM_UPDATEPROGRESS, m_filesDone, m_filesTotal);
    // Inserts only what is new. With 120 characters shown and 200 in the report, the text from
    // offset 120 is added and m_reportShown becomes 200; the next tick adds nothing unless more
    // has come.
    if (const std::size_t shown = std::exchange(m_reportShown, m_report.size()); shown < m_report.size())
        WinSendDlgItemMsg(m_hwnd, id::Report, MLM_INSERT, MPFROMP(m_report.c_str() + shown));
    return 0;
}

MRESULT StatusDialog::command(ULONG commandId)
{
    // Until the run has ended, any command only beeps. WM_CLOSE comes this way too, so the dialog
    // cannot vanish while the thread sends it messages.
    if (!m_ended)
        WinAlarm(WA_WARNING);
    else if (commandId == id::SaveReport)
        saveReport();
    else
        close();
    return 0;
}

void StatusDialog::saveReport() const
{
    FILEDLG choice{.fl = FDS_SAVEAS_DIALOG, .fullFile = "*.log"};
    if (!WinFileDlg(m_hwnd, &choice) || choice.lReturn != DID_OK)
        return;
    const PCSZ file = choice.fullFile.c_str();

    const MainWindowScope owner(m_hwnd);
    if (FILESTATUS status; DosQueryPathInfo(file, &status) == NO_ERROR &&
                           dvkMessageBox(msg::Warning, msg::ConfirmOverwrite, MB_YESNO | MB_QUERY, {file}) != MBID_YES)
        return;
    // A failure is only reported. The dialog stays open with its report, and the user can save it
    // elsewhere.
    if (const APIRET error = doshWriteTextFile(file, m_report.c_str(), nullptr, nullptr))
        guiTextDialog(msg::Error, msg::ReportNotSaved, false, {dvkSystemText(error)});
}

void StatusDialog::close() const
{
    // A modal dialog is only dismissed, since run() destroys it after WinProcessDlg. Otherwise
    // WinDestroyWindow deletes this object by way of WM_DESTROY, so no member may be used
    // afterwards.
    if (m_request.modal)
        WinDismissDlg(m_hwnd, DID_CANCEL);
    else
        WinDestroyWindow(m_hwnd);
}

bool run(const FEDBPackageList& packages, Request request)
{
    if (guiRefuseWhileWorking())
        return false;
    // WM_INITDLG comes during this call and creates the StatusDialog from the request, so of()
    // works as soon as it returns.
    const HWND dialog =
        guiLoadDlg(HWND_DESKTOP, G_browser.frame, gui_fnwpDBStatus, NULLHANDLE, id::DatabaseStatusDialog, &request);
    winhCenterWindow(dialog);
    WinSetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);

    if (!StatusDialog::of(dialog).start(packages)) {
        WinDestroyWindow(dialog);
        dvkErrorBox(msg::Error, msg::DatabaseThreadNotStarted);
        return false;
    }
    if (request.modal) {
        WinProcessDlg(dialog);
        // Usually there is nothing left to wait for. But WM_QUIT also ends WinProcessDlg, and the
        // window must not go while the thread still needs its answers.
        guiAwaitDatabaseThread();
        WinDestroyWindow(dialog);
    }
    return true;
}

} // namespace

bool guiVerifyPackages(const FEDBPackageList& packages, bool modal)
{
    return run(packages, {FEDBThreadJob::Verify, 0, str::VerifyingPackage, modal});
}

bool guiDeinstallPackages(const FEDBPackageList& packages, ULONG flags, bool modal)
{
    // Comes before the thread starts, so if the user cancels here by way of an exception, nothing
    // has been de-installed yet. Each item is tried again until dvkKillOneProcess gives false.
    for (const FEDBPackage* package : packages)
        for (const BSKillProcess* item : package->items(&BSConfigBase::asKillProcess))
            while (dvkKillOneProcess(item)) {
            }
    return run(packages, {FEDBThreadJob::Deinstall, flags, str::DeinstallingPackage, modal});
}

bool guiRefuseWhileWorking()
{
    if (!G_working)
        return false;
    dvkMessageBox(msg::Warning, msg::DatabaseBusy, MB_OK | MB_INFORMATION);
    return true;
}

void guiAwaitDatabaseThread()
{
    // Messages must be dispatched while waiting, because G_working is cleared by finish(), which
    // itself runs from one of them. A WM_QUIT in the meantime does not stop the wait; it is
    // remembered and posted again, so that the caller's own loop still ends.
    bool quit = false;
    for (QMSG message; G_working;) {
        if (WinGetMsg(&message))
            WinDispatchMsg(&message);
        else
            quit = true;
    }
    if (quit)
        WinPostMsg(NULLHANDLE, WM_QUIT);
}

MRESULT gui_fnwpDBStatus(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: new StatusDialog(hwnd, *pointerFrom<const Request>(mp2)); break;
    case WM_DB_NEXT_PACKAGE: return StatusDialog::of(hwnd).nextPackage(pointerFrom<const FEDBProgress>(mp1));
    case WM_DB_NEXT_FILE: return StatusDialog::of(hwnd).nextFile(*pointerFrom<const FEDBProgress>(mp1));
    case WM_DB_FILE_LOCKED: return StatusDialog::of(hwnd).askToUnlock(pointerFrom<const char>(mp1));
    case WM_DB_REPORT: return StatusDialog::of(hwnd).report(pointerFrom<const char>(mp1), mp2);
    case WM_TIMER: return StatusDialog::of(hwnd).refresh();
    case WM_COMMAND: return StatusDialog::of(hwnd).command(SHORT1FROMMP(mp1));
    case WM_CLOSE: return StatusDialog::of(hwnd).command(DID_CANCEL);
    case WM_DESTROY: delete &StatusDialog::of(hwnd); break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
