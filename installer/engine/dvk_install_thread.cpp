#include "installer/engine/dvk_install_thread.h"

#include "installer/engine/dvk_helpers.h"
#include "installer/engine/globals.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/exc.h"

#include <os2/paths.h>
#include <os2/system.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int Hundred = 100;
/// Lets the user see the full bar.
constexpr ULONG ClosingPause = 300;
constexpr ULONG DeferHertz = 2000;
constexpr ULONG DeferMilliseconds = 1000;
/// For the callbacks whose reply does not matter.
constexpr int NoReply = 1;

constexpr PCSZ TrapText = "An exception occured in the Dorvak install thread. A file named \"DVKTRAP.LOG\" was created "
                          "in the root directory of your boot drive, which contains more information.";

struct Progress {
    ULONG filesBegun = 0;
    ULONG filesTotal = 0;
    double bytesTotal = 0;
    double bytesBeforeFile = 0;
    double bytesOfFile = 0;
    int percentShown = -1;
    FEArcPackagePck* package = nullptr;
    /// Then no file can be in the way, and looking for one would cost a third of the time that a small file takes.
    bool targetIsNew = false;
} G_progress;

DVArchive& currentArchive()
{
    return G_progress.package->archive->data();
}

/// The file's name below the target, which is the current directory.
BSString writtenName(const DVFileHeader& header)
{
    return currentArchive().outputPath(header);
}

BSString writtenPath(const DVFileHeader& header)
{
    const BSString name = writtenName(header);
    BSString path;
    return os2::fullPath(name, path) == NO_ERROR ? path : name;
}

/// Unwinding through the archive discards the file that was being written.
[[noreturn]] void abortInstallation()
{
    dvkNoteFailure();
    guiInstallEnded(false);
    os2::endThread();
}

void stopIfCancelled()
{
    if (G_DvkGlobals.installThread.exitRequest)
        abortInstallation();
}

/// Returns only when the user wants to go on.
int reportError(const BSString& text, FileErrorType type, LONG code = 0, short buttons = ARCASK_CANCEL)
{
    const int reply = guiFileError(text, type, code, buttons);
    if (reply == ARCREPLY_ABORT)
        abortInstallation();
    if (reply != ARCREPLY_RETRY)
        dvkNoteFailure();
    return reply;
}

void showPercent(int percent)
{
    if (percent != std::exchange(G_progress.percentShown, percent))
        guiInstallProgress(percent);
}

void showProgress(short percentOfFile)
{
    const double done = G_progress.bytesBeforeFile + G_progress.bytesOfFile * percentOfFile / Hundred;
    // The sizes come from the archive and need not add up.
    if (G_progress.bytesTotal > 0)
        showPercent(static_cast<int>(std::clamp(done / G_progress.bytesTotal, 0.0, 1.0) * Hundred));
}

FILECONFLICTINFO conflictWith(const DVFileHeader& header, const FILESTATUS& existing)
{
    FILECONFLICTINFO conflict{.path = writtenPath(header), .status = existing, .header = &header};
    conflict.comparison = dvkCompareFileDates(header, existing, &conflict.archiveDate, &conflict.archiveTime);
    return conflict;
}

ULONG settingFor(const FILECONFLICTINFO& conflict)
{
    if (conflict.comparison == 0)
        return G_DvkGlobals.ulIfSameDate;
    return conflict.comparison < 0 ? G_DvkGlobals.ulIfExistingNewer : G_DvkGlobals.ulIfExistingOlder;
}

bool mayWrite(const DVFileHeader& header)
{
    FILESTATUS existing;
    if (DosQueryPathInfo(writtenName(header).c_str(), &existing) != NO_ERROR || existing.size == 0 ||
        (existing.attributes & FILE_DIRECTORY))
        return true;

    const FILECONFLICTINFO conflict = conflictWith(header, existing);
    if (const ULONG setting = settingFor(conflict); setting != EXISTING_PROMPT)
        return setting == EXISTING_OVERWRITE;
    const ExistingFileAnswer answer = guiAskExistingFile(conflict);
    if (answer == ExistingFileAnswer::Cancel)
        abortInstallation();
    return answer == ExistingFileAnswer::Overwrite;
}

/// The header with the name under which the package records the file; nothing when the name does not fit, since cut
/// short it would stand for another file.
std::optional<DVFileHeader> asRecorded(DVFileHeader header)
{
    if (!setField(header.name, writtenName(header)))
        return std::nullopt;
    return header;
}

/// A file that its package cannot record would stay behind at de-installation, so its name is refused as one that is
/// too long for the host: with the same question, before anything of it is written.
int refuseUnrecordable(const DVFileHeader& header)
{
    for (;;)
        if (reportError(writtenPath(header), FileErrorType::Write, ERROR_FILENAME_EXCED_RANGE,
                        ARCASK_ABORTRETRYIGNORE) != ARCREPLY_RETRY)
            return ARCREPLY_SKIP;
}

int beginFile(const DVFileHeader& header)
{
    G_progress.bytesBeforeFile += std::exchange(G_progress.bytesOfFile, header.origSize);
    guiInstallNextFile(header, ++G_progress.filesBegun, G_progress.filesTotal);
    const auto recorded = asRecorded(header);
    if (!recorded)
        return refuseUnrecordable(header);
    const bool write = G_progress.targetIsNew || mayWrite(header);
    G_progress.package->appendFile(*recorded);
    return write ? ARCREPLY_EXTRACT : ARCREPLY_SKIP;
}

/// Finds out why a file could not be written, without changing one that exists.
APIRET diagnoseWriteError(const DVFileHeader& header)
{
    ULONG drive = 0;
    DosQueryCurrentDisk(&drive, nullptr);
    if (const double space = doshQueryDiskFree(drive); space >= 0 && header.origSize > space)
        return ERROR_DISK_FULL;
    const APIRET rc = os2::File().open(writtenName(header), OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                                       OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE);
    return rc != NO_ERROR ? rc : ERROR_WRITE_FAULT;
}

int handleLockedFile(const DVFileHeader& header)
{
    FILESTATUS existing{};
    DosQueryPathInfo(writtenName(header).c_str(), &existing);
    const FILECONFLICTINFO conflict = conflictWith(header, existing);

    switch (guiAskLockedFile(conflict)) {
    case LockedFileAnswer::Cancel: abortInstallation();
    case LockedFileAnswer::Unlock: DosReplaceModule(conflict.path.c_str()); return ARCREPLY_RETRY;
    case LockedFileAnswer::Retry: return ARCREPLY_RETRY;
    case LockedFileAnswer::Defer: DosBeep(DeferHertz, DeferMilliseconds); break;
    case LockedFileAnswer::Skip: break;
    }
    dvkNoteFailure();
    return ARCREPLY_SKIP;
}

int handleWriteError(const DVFileHeader& header, short buttons)
{
    const APIRET cause = diagnoseWriteError(header);
    if (cause == ERROR_SHARING_VIOLATION)
        return handleLockedFile(header);
    return reportError(writtenPath(header), FileErrorType::Write, cause, buttons);
}

int handleDamage(const DVFileHeader& header, short code)
{
    switch (code) {
    // A damaged header has no name to go by.
    case ARCVAL_BADFILEHEADER:
        return reportError(G_progress.package->archive->fileName(), FileErrorType::Decompress, code);
    // Such a name stands for no file below the target, so it is shown as it is stored.
    case ARCVAL_UNSAFENAME: return reportError(DVArchive::shownName(header.name), FileErrorType::Decompress, code);
    default: return reportError(writtenPath(header), FileErrorType::Decompress, code);
    }
}

void enterTarget(const FEPackageJob& job)
{
    for (;;) {
        const BSString& target = job.getTarget();
        G_progress.targetIsNew = !doshQueryDirExist(target.c_str());
        APIRET rc = doshCreatePath(target.c_str(), FALSE);
        if (rc == NO_ERROR)
            rc = doshSetCurrentDir(target.c_str());
        if (rc == NO_ERROR)
            return;
        reportError(target, FileErrorType::Directory, rc, ARCASK_RETRYCANCEL);
    }
}

void unpackPackage(const FEPackageJob& job)
{
    enterTarget(job);
    FEArcPackagePck& package = job.package();
    G_progress.package = &package;
    if (!currentArchive().unpack(package.packHeader.number))
        reportError(dvkMessage(msg::PackageNotUnpacked, {package.title, currentArchive().lastFailure()}),
                    FileErrorType::Text);
}

void unpackAll(const std::vector<FEPackageJob*>& jobs)
{
    G_progress = {};
    for (const FEPackageJob* job : jobs) {
        job->package().archive->data().setCallbackFunc(dvkUnpackCallback);
        G_progress.filesTotal += job->package().packHeader.fileCount;
        G_progress.bytesTotal += job->package().packHeader.origSize;
    }

    ULONG begun = 0;
    for (const FEPackageJob* job : jobs) {
        stopIfCancelled();
        guiInstallNextPackage(*job, ++begun, static_cast<ULONG>(jobs.size()));
        unpackPackage(*job);
    }
    if (!jobs.empty()) {
        showPercent(Hundred);
        DosSleep(ClosingPause);
    }
}

} // namespace

BOOL dvkStartInstallThread()
{
    return thrCreate(&G_DvkGlobals.installThread, dvkInstallThread, nullptr, 0, 0);
}

void dvkInstallThread(PTHREADINFO)
{
    const auto jobs = dvkJobsToInstall();
    if (excGuard([&] { unpackAll(jobs); }) != 0)
        reportError(TrapText, FileErrorType::Text);
    stopIfCancelled();
    G_DvkGlobals.installed = true;
    guiInstallEnded(true);
}

int dvkUnpackCallback(short action, short value, DVFileHeader* header)
{
    stopIfCancelled();
    switch (action) {
    case ARCCB_PROGRESS: showProgress(value); return NoReply;
    case ARCCB_BEFOREEXTRACT: return beginFile(*header);
    case ARCCB_WRITEERROR: return handleWriteError(*header, value);
    case ARCCB_READERROR: return reportError(currentArchive().lastFailure(), FileErrorType::Read, 0, value);
    case ARCCB_DECOMPRESSERROR: return handleDamage(*header, value);
    default: return reportError({}, FileErrorType::Unknown, value);
    }
}
