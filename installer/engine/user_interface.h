#pragma once
/// What the engine asks of the user interface; installer/gui defines it. Unless a function says otherwise, it is
/// called on the thread that owns the windows.

#include "installer/base/bs_string.h"
#include "installer/engine/database_events.h"
#include "installer/engine/file_conflict.h"

#include <os2/dialogs.h>

#include <functional>

class BSExecute;
class FEJobBase;
class FEPackageJob;
struct FEVarPrompt;

/// Returns the MBID_* of the answer.
ULONG guiMessageBox(const BSString& title, const BSString& text, ULONG style);

/// Asks until the value is valid. Throws BSCancelExcpt when the user cancels.
BSString guiPromptVariable(const FEVarPrompt& variable);

enum class InstallStep : ULONG { Collecting = 1, Removing, Unpacking, ConfigSys, Classes, Objects, Done };

void guiSetStatus(InstallStep step);

enum class CodePageResult : ULONG { Switched, Translated, Failed };

/// Has the windows show text in the code page; failing that, translates the script into the one that they show.
CodePageResult guiSwitchCodePage(ULONG codePage, BSString& script);

/// Runs the item's program while the windows go on working. False, after a message, when it could not be started.
/// `started`, if given, learns the id of the process that runs it before the wait, on another thread.
bool guiRunExecute(const BSExecute& item, const std::function<void(PID)>& started = nullptr);

/// A job's selection has changed.
void guiRedrawJobRecord(FEJobBase* job);

/// Waits while the windows go on working. Returns the number of 50 ms steps that it took.
ULONG guiSleep(ULONG milliseconds);

/// Shows what the database thread has done and returns once that has happened; called on that thread. Returns the
/// answer to db::FileLocked, else 0.
ULONG guiDatabaseCallback(db::Event event, const FEDBProgress* progress, USERVALUE value, HWND notifyWindow);

// These are called on the install thread. Packages and files count from 1.

void guiInstallNextPackage(const FEPackageJob& job, ULONG number, ULONG count);
void guiInstallNextFile(const DVFileHeader& header, ULONG number, ULONG count);
void guiInstallProgress(ULONG percent);
/// The last thing that the thread does.
void guiInstallEnded(bool completed);

ExistingFileAnswer guiAskExistingFile(const FILECONFLICTINFO& conflict);
LockedFileAnswer guiAskLockedFile(const FILECONFLICTINFO& conflict);
/// Shows an error with the buttons of an ARCASK_*, and returns ARCREPLY_ABORT, ARCREPLY_RETRY or ARCREPLY_IGNORE.
int guiFileError(const BSString& text, FileErrorType type, LONG code, short buttons);
