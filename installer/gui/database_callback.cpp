// The database thread's end of the link to its dialog: it turns events into messages and into lines of the report.

#include "installer/base/messages.h"
#include "installer/engine/user_interface.h"
#include "installer/gui/browser.h"
#include "installer/gui/database_status.h"
#include "installer/gui/shared_resources.h"
#include "installer/gui/worker_link.h"

#include <os2/error_texts.h>

namespace {

BSString currentPath(const FEDBProgress* progress)
{
    // Some events come without progress or without a file; the report then has this word in place
    // of a path.
    return progress && progress->file ? progress->package->targetPath + '\\' + progress->file->name : "error";
}

BSString systemText(APIRET error)
{
    // The message is fetched here only to learn whether the system has one. If not, the error's
    // number is reported, so the line still says something useful.
    if (std::string text; DosGetMessage(error, os2::SystemMessageFile, text) != NO_ERROR)
        return os2::format("Error getting error message for OS/2 error %u", error);
    return dvkSystemText(error);
}

BSString aboutDates(ULONG text, const FEDBProgress& progress, const FILESTATUS& onDisk)
{
    // The texts take the path first, then the date and time of the file on disk, and last those
    // recorded in the database.
    const os2::PackedTime existing = os2::packTime(onDisk.lastWrite);
    const os2::PackedTime recorded = os2::packTime(progress.file->lastWrite);
    return guiFormat(text, currentPath(&progress), guiDate(existing.date), guiTime(existing.time),
                     guiDate(recorded.date), guiTime(recorded.time));
}

BSString aboutItem(ULONG text, USERVALUE value)
{
    // For these events the value is a pointer to a configuration item. An undone class replacement
    // is named by the class that was replaced, a CONFIG.SYS change by its line, and any other item
    // by its own description.
    BSConfigBase& item = *pointerFrom<BSConfigBase>(value);
    if (const BSUnreplaceClass* replacement = item.asUnreplaceClass())
        return guiFormat(text, replacement->pszOldClassName);
    if (const BSConfigSys* change = item.asConfigSys())
        return guiFormat(text, change->pszLine);
    return guiFormat(text, item.describe());
}

/// Empty for an event that has none.
BSString reportLine(db::Event event, const FEDBProgress* progress, USERVALUE value)
{
    // The event decides what `value` is: an error code, a FILESTATUS, a configuration item or a
    // finished text. A new event needs the case that matches what its sender passes. The events
    // about dates and directories also need `progress`, which they use without a test.
    switch (event) {
    case db::FileError: return guiFormat(str::FileError, currentPath(progress), systemText(value));
    case db::FileNewer: return aboutDates(str::FileNewer, *progress, *pointerFrom<const FILESTATUS>(value));
    case db::FileOlder: return aboutDates(str::FileOlder, *progress, *pointerFrom<const FILESTATUS>(value));
    case db::FileNotDeleted: return guiFormat(str::FileNotDeleted, currentPath(progress), systemText(value));
    case db::DirectoryNotRemoved:
        return guiFormat(str::DirectoryNotRemoved, progress->package->targetPath, progress->filesLeft);
    case db::ClassDeregistered: return aboutItem(str::ClassDeregistered, value);
    case db::ClassNotDeregistered: return aboutItem(str::ClassNotDeregistered, value);
    case db::ClassUnreplaced: return aboutItem(str::ClassUnreplaced, value);
    case db::ClassNotUnreplaced: return aboutItem(str::ClassNotUnreplaced, value);
    case db::ObjectDestroyed: return aboutItem(str::ObjectDestroyed, value);
    case db::ObjectNotDestroyed: return aboutItem(str::ObjectNotDestroyed, value);
    case db::ConfigSysUndone: return aboutItem(str::ConfigSysUndone, value);
    case db::ConfigSysNotUndone: return aboutItem(str::ConfigSysNotUndone, value);
    case db::ProfileCleared: return aboutItem(str::ProfileCleared, value);
    case db::ProfileNotCleared: return aboutItem(str::ProfileNotCleared, value);
    case db::Failure: return pointerFrom<const char>(value);
    // An empty line makes guiDatabaseCallback send nothing to the dialog.
    default: return {};
    }
}

} // namespace

// Called by the database thread. guiAskDialog returns the answer that StatusDialog gives through
// guiAnswerWorker, so the thread goes on only after the dialog has handled the event. That is also
// why pointers to temporary texts can be passed.
ULONG guiDatabaseCallback(db::Event event, const FEDBProgress* progress, USERVALUE value, HWND notifyWindow)
{
    switch (event) {
    case db::NextPackage: guiAskDialog(notifyWindow, WM_DB_NEXT_PACKAGE, MPFROMP(progress)); break;
    case db::NextFile: guiAskDialog(notifyWindow, WM_DB_NEXT_FILE, MPFROMP(progress)); break;
    case db::FileLocked:
        // Only the answer to unlock is handed back; any other becomes 0.
        return guiAskDialog(notifyWindow, WM_DB_FILE_LOCKED, MPFROMP(currentPath(progress).c_str())) == db::Unlock
                   ? db::Unlock
                   : 0;
    case db::PackageRemoved:
        // Posted, since nothing has to be answered. Without an open browser the handle is null and
        // there is no record to remove.
        if (const HWND pane = G_browser.packagesPane)
            WinPostMsg(pane, WM_PACKAGE_REMOVED, value);
        break;
    default:
        // The line break is added here, as the dialog simply joins the lines. The last parameter
        // tells it whether the run had an error.
        if (const BSString line = reportLine(event, progress, value); line.notEmpty())
            guiAskDialog(notifyWindow, WM_DB_REPORT, MPFROMP((line + "\r\n").c_str()), db::isError(event));
    }
    return 0;
}
