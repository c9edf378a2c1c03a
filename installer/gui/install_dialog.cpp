// The dialog that shows the install thread's progress and answers its questions, and the thread's end of that link.

#include "installer/base/exceptions.h"
#include "installer/engine/dvk_install_thread.h"
#include "installer/engine/fe_job.h"
#include "installer/engine/globals.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/file_dialogs.h"
#include "installer/gui/gui.h"
#include "installer/gui/shared_resources.h"
#include "installer/gui/status_window.h"
#include "installer/gui/worker_link.h"
#include "rtl/helpers/controls/cctl_progress.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/winh.h"

#include <os2/paths.h>
#include <os2/system.h>

#include <mutex>
#include <optional>
#include <utility>

namespace {

// The three that carry a question (WM_FILE_CONFLICT, WM_FILE_ERROR, WM_FILE_LOCKED) come through
// askDialog and must be met with a guiAnswerWorker. The others are posted and get no answer.
constexpr ULONG WM_FILE_CONFLICT = WM_USER + 4; ///< mp1 FILECONFLICTINFO
constexpr ULONG WM_NEXT_PACKAGE = WM_USER + 5;  ///< mp1 the job, mp2 the given text of its number
constexpr ULONG WM_NEXT_FILE = WM_USER + 6;     ///< there is one in G_latestFile
constexpr ULONG WM_PROGRESS = WM_USER + 7;      ///< mp1 percent
constexpr ULONG WM_FINISHED = WM_USER + 8;
constexpr ULONG WM_FILE_ERROR = WM_USER + 9;   ///< mp1 BSString, mp2 ARCASK_*
constexpr ULONG WM_FILE_LOCKED = WM_USER + 10; ///< mp1 FILECONFLICTINFO

constexpr ULONG ClockTimer = 1;
constexpr ULONG Second = 1000;
constexpr ULONG FileTimer = 2;
constexpr ULONG FileInterval = 50;

constexpr ULONG Hundred = 100;
/// Below this an estimate would be a wild guess.
constexpr ULONG LeastPercentForEstimate = 11;
constexpr double Kilobyte = 1024;

BSString withSize(std::string_view name, double kilobytes)
{
    return std::string(name) + " (" + guiThousands(kilobytes) + " KB)";
}

struct FileInWork {
    BSString name;
    LONG size;
    ULONG number;
    ULONG count;
};

/// Small files come far faster than anyone can read, and a message for each would slow the unpacking down. So a file
/// takes the place of one that has not been shown yet.
class LatestFile {
public:
    // Puts in and takes out under one lock, so neither thread can lose a file in between. The
    // install thread puts a file in and posts WM_NEXT_FILE only if the slot was empty; the dialog
    // puts nothing in and takes what is there. If files a, b and c come within one FileInterval, a
    // causes the message, b and c just replace it, and the dialog shows c.
    std::optional<FileInWork> exchange(std::optional<FileInWork> file)
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_file, std::move(file));
    }

private:
    std::mutex m_mutex;
    std::optional<FileInWork> m_file;
} G_latestFile;

class InstallingDialog {
public:
    HWND hwnd() const { return m_hwnd; }

    MRESULT begin(HWND hwnd);
    MRESULT tick(ULONG timer);
    MRESULT showPackage(const FEPackageJob& job, const BSString& number);
    MRESULT showPercent(ULONG percent);
    MRESULT answer(const QMSG& question);
    MRESULT askToAbort();
    MRESULT finish(ULONG result);

private:
    void showTimes() const;
    void showFile() const;

    HWND m_hwnd = NULLHANDLE;
    ULONG m_start = 0;
    ULONG m_percent = 0;
    bool m_askingToAbort = false;
    /// What the thread had posted just before it was held.
    std::optional<QMSG> m_postponed;
};

/// Not on the stack, since the window outlives a trap of the main thread.
InstallingDialog G_dialog;

MRESULT InstallingDialog::begin(HWND hwnd)
{
    *this = {};
    // Must follow the reset above, which clears the handle along with the times and flags of a
    // previous run. From here on the install thread's functions can reach the dialog through
    // hwnd().
    m_hwnd = hwnd;
    m_start = DosQuerySysInfo(QSV_MS_COUNT);
    ctlProgressBarFromStatic(WinWindowFromID(hwnd, id::InstallProgress), PROGRESS_3D | PROGRESS_PERCENTAGE);
    WinStartTimer(hwnd, ClockTimer, Second);
    return FALSE;
}

MRESULT InstallingDialog::tick(ULONG timer)
{
    if (timer == ClockTimer)
        showTimes();
    else
        showFile();
    return 0;
}

void InstallingDialog::showTimes() const
{
    // The unsigned subtraction stays right when the 32-bit millisecond counter wraps once: a start
    // of 4294967000 and a present count of 704 give 1000 ms, so 1 second.
    const ULONG elapsed = (DosQuerySysInfo(QSV_MS_COUNT) - m_start) / Second;
    WinSetDlgItemText(m_hwnd, id::TimeElapsed, guiDuration(elapsed) + ' ' + guiString(str::Elapsed));
    // Assumes that the rest goes on at the average speed so far: 25 percent after 60 seconds gives
    // 75 * 60 / 25 = 180 seconds to go. The lower limit on the percentage also rules out a
    // division by zero.
    if (elapsed != 0 && m_percent >= LeastPercentForEstimate)
        WinSetDlgItemText(m_hwnd, id::TimeToGo,
                          guiDuration((Hundred - m_percent) * elapsed / m_percent) + ' ' + guiString(str::ToGo));
}

MRESULT InstallingDialog::showPackage(const FEPackageJob& job, const BSString& number)
{
    WinSetDlgItemText(m_hwnd, id::PackageName, withSize(job.package().title, job.package().sizeKB));
    WinSetDlgItemText(m_hwnd, id::TargetPath, job.getTarget());
    WinSetDlgItemText(m_hwnd, id::PackageCount, number);
    return 0;
}

void InstallingDialog::showFile() const
{
    // Makes the timer fire once per WM_NEXT_FILE. It is stopped even if the slot proves empty,
    // which happens when answer() has already shown the file.
    WinStopTimer(m_hwnd, FileTimer);
    const auto file = G_latestFile.exchange(std::nullopt);
    if (!file)
        return;
    // Half a kilobyte is added before the division, so 600 bytes give (600 + 512) / 1024 = 1.09
    // rather than 0.59.
    WinSetDlgItemText(m_hwnd, id::FileName, withSize(file->name, (file->size + Kilobyte / 2) / Kilobyte));
    WinSetDlgItemText(m_hwnd, id::FileCount, guiFormat(str::FileOutOf, file->number, file->count));

    // The current drive belongs to the process, not to one thread, so the free space shown is that
    // of whichever drive the process has made current. A negative result of doshQueryDiskFree is
    // shown as 0.
    ULONG drive = 0;
    DosQueryCurrentDisk(&drive, nullptr);
    const double space = std::max(doshQueryDiskFree(drive), 0.0);
    WinSetDlgItemText(m_hwnd, id::FreeSpace,
                      guiFormat(str::DriveFree, os2::driveLetter(drive), guiThousands(space / Kilobyte)));
}

MRESULT InstallingDialog::showPercent(ULONG percent)
{
    m_percent = percent;
    return WinSendDlgItemMsg(m_hwnd, id::InstallProgress, CTLM_UPDATEPROGRESS, percent, Hundred);
}

// Each question must lead to exactly one guiAnswerWorker, at once or after having been postponed,
// because the install thread waits for it in askDialog.
MRESULT InstallingDialog::answer(const QMSG& question)
{
    // The box of askToAbort runs its own message loop, so a question posted shortly before can
    // arrive while it is up. It is kept without an answer; the thread goes on waiting, which keeps
    // the object behind mp1 alive. One place is enough, as the thread cannot ask again before it
    // has its answer.
    if (m_askingToAbort) {
        m_postponed = question;
        return 0;
    }
    // Once the abort is confirmed no further box comes up. NoAnswer makes askDialog return the
    // refusal of the question at hand.
    if (G_DvkGlobals.installThread.exitRequest)
        return guiAnswerWorker(NoAnswer);

    // Brings the display up to date without waiting for the timer, so that the box does not appear
    // over the name of an earlier file.
    showFile();
    if (question.msg == WM_FILE_ERROR)
        return guiAnswerWorker(
            guiFileErrorBox(m_hwnd, *pointerFrom<const BSString>(question.mp1), SHORT1FROMMP(question.mp2)));
    const auto& conflict = *pointerFrom<const FILECONFLICTINFO>(question.mp1);
    return guiAnswerWorker(question.msg == WM_FILE_LOCKED ? static_cast<LONG>(guiFileLockedDlg(m_hwnd, conflict))
                                                          : static_cast<LONG>(guiFileExistsDlg(m_hwnd, conflict)));
}

/// Whatever the answer, the dialog stays until the thread reports its end.
MRESULT InstallingDialog::askToAbort()
{
    // The last condition keeps a second command from opening another box while the first is still
    // up.
    if (G_DvkGlobals.installed || G_DvkGlobals.installThread.exitRequest || m_askingToAbort)
        return 0;
    m_askingToAbort = true;
    if (guiConfirmAbort(m_hwnd))
        WinEnableControl(m_hwnd, DID_CANCEL, FALSE);
    // Must come before the postponed question is taken up, or answer() would only store it again
    // and the thread would wait without end. If the abort was confirmed, answer() then finds
    // exitRequest set and refuses.
    m_askingToAbort = false;
    if (const auto question = std::exchange(m_postponed, std::nullopt))
        answer(*question);
    return 0;
}

MRESULT InstallingDialog::finish(ULONG result)
{
    WinStopTimer(m_hwnd, ClockTimer);
    WinStopTimer(m_hwnd, FileTimer);
    return WinDismissDlg(m_hwnd, result);
}

MRESULT gui_fnwpInstalling(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return G_dialog.begin(hwnd);
    case WM_TIMER: return G_dialog.tick(SHORT1FROMMP(mp1));
    // Any command counts as a wish to abort. Left to WinDefDlgProc, it would dismiss the dialog
    // while the thread is still at work.
    case WM_COMMAND: return G_dialog.askToAbort();
    case WM_NEXT_PACKAGE: return G_dialog.showPackage(*pointerFrom<const FEPackageJob>(mp1), takeText(mp2));
    case WM_NEXT_FILE: return WinStartTimer(hwnd, FileTimer, FileInterval);
    case WM_PROGRESS: return G_dialog.showPercent(SHORT1FROMMP(mp1));
    case WM_FILE_CONFLICT:
    case WM_FILE_LOCKED:
    case WM_FILE_ERROR: return G_dialog.answer({hwnd, msg, mp1, mp2});
    case WM_FINISHED: return G_dialog.finish(DID_OK);
    // Also what guiInstallEnded posts when the installation did not complete, so both ways make
    // guiInstallDialog return false.
    case WM_CLOSE: return G_dialog.finish(DID_CANCEL);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Called on the install thread. `subject` travels as a bare pointer and must live until the answer
// is back; a local of the caller will do, as in guiFileError. NoAnswer must differ from every
// value of Answer, since it is what turns into `refusal`.
template <class Answer>
Answer askDialog(Answer refusal, ULONG msg, const void* subject, MPARAM mp2 = 0)
{
    const LONG answer = guiAskDialog(G_dialog.hwnd(), msg, MPFROMP(subject), mp2);
    return answer == NoAnswer ? refusal : static_cast<Answer>(answer);
}

} // namespace

bool guiInstallDialog()
{
    // The dialog has to exist before the thread starts: WM_INITDLG sets the handle to which the
    // thread's messages are posted.
    const Dialog dialog(HWND_DESKTOP, id::InstallingDialog, gui_fnwpInstalling);
    const MainWindowScope mainWindow(dialog);
    winhAddToTasklist(dialog, guiPointer(icon::Program));
    guiPlaceStatusWindow(dialog);
    WinShowWindow(dialog, TRUE);

    if (!dvkStartInstallThread())
        throw FEFatalErrorExcpt(msg::InstallThreadNotStarted);
    const bool finished = dialog.run() == DID_OK;

    // The thread is still at work only when the end of the session has closed the dialog.
    thrKill(&G_DvkGlobals.installThread);
    // Needed after a normal end too, as the thread posts its last message while it is still
    // running.
    thrWaitEnd(&G_DvkGlobals.installThread);
    return finished;
}

void guiInstallNextPackage(const FEPackageJob& job, ULONG number, ULONG count)
{
    // The message is handled after this function has returned. So the job must outlive it, and the
    // text is handed over with giveText for the dialog to take.
    WinPostMsg(G_dialog.hwnd(), WM_NEXT_PACKAGE, MPFROMP(&job), giveText(guiFormat(str::PackageOutOf, number, count)));
}

void guiInstallNextFile(const DVFileHeader& header, ULONG number, ULONG count)
{
    if (!G_latestFile.exchange(FileInWork{header.name, header.origSize, number, count}))
        WinPostMsg(G_dialog.hwnd(), WM_NEXT_FILE);
}

void guiInstallProgress(ULONG percent)
{
    WinPostMsg(G_dialog.hwnd(), WM_PROGRESS, percent);
}

void guiInstallEnded(bool completed)
{
    WinPostMsg(G_dialog.hwnd(), completed ? WM_FINISHED : WM_CLOSE);
}

ExistingFileAnswer guiAskExistingFile(const FILECONFLICTINFO& conflict)
{
    return askDialog(ExistingFileAnswer::Cancel, WM_FILE_CONFLICT, &conflict);
}

LockedFileAnswer guiAskLockedFile(const FILECONFLICTINFO& conflict)
{
    return askDialog(LockedFileAnswer::Cancel, WM_FILE_LOCKED, &conflict);
}

int guiFileError(const BSString& text, FileErrorType type, LONG code, short buttons)
{
    const BSString message = guiFileErrorText(text, type, code, buttons);
    return askDialog(ARCREPLY_ABORT, WM_FILE_ERROR, &message, MPFROMSHORT(buttons));
}
