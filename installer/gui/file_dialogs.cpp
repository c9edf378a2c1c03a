/*
 * Asks the user what to do when an installation meets an existing file, a locked file or an error.
 * Both conflict dialogs go through ask, which shows the two versions of the file, preselects the
 * previous choice and maps the ticked button to an answer. Their shared procedure sends commands
 * to conflictCommand, where leaving without OK needs the consent asked for by guiConfirmAbort.
 * Errors are handled in two steps, guiFileErrorText for the wording and guiFileErrorBox for the
 * reply.
 */
#include "installer/gui/file_dialogs.h"

#include "installer/engine/globals.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/settings.h"
#include "installer/gui/shared_resources.h"

#include <os2/controls.h>

#include <bzlib.h>

namespace {

// Pairs a radio button with the answer it stands for, so that ask can serve both dialogs with
// their different answer types.
template <class Answer>
struct Choice {
    ULONG button;
    Answer answer;
};

constexpr Choice<ExistingFileAnswer> ExistingChoices[] = {{id::SkipFile, ExistingFileAnswer::Skip},
                                                          {id::OverwriteFile, ExistingFileAnswer::Overwrite}};
constexpr Choice<LockedFileAnswer> LockedChoices[] = {{id::SkipFile, LockedFileAnswer::Skip},
                                                      {id::RetryFile, LockedFileAnswer::Retry},
                                                      {id::UnlockFile, LockedFileAnswer::Unlock},
                                                      {id::DeferFile, LockedFileAnswer::Defer}};

// Each dialog remembers its own last button, as they offer different ones: RetryFile, for
// instance, is a choice for locked files only. Both start with skipping, which leaves the existing
// file alone.
ULONG G_lastExistingChoice = id::SkipFile;
ULONG G_lastLockedChoice = id::SkipFile;

/// Puts the parameters in the place of %1, %2 ... of the item's text, and has it scroll when they are long.
void fillIn(HWND dialog, ULONG itemId, const msg::Parameters& parameters)
{
    // The template is read from the item before guiMakeTextView replaces that item. Parameters
    // count from 1 in the text, so parameters[0] goes in for %1.
    BSString text = WinQueryDlgItemText(dialog, itemId);
    BSString::size_type position = 0;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        text.replace("%" + std::to_string(i + 1), parameters[i], position);
    guiSetViewText(guiMakeTextView(dialog, itemId), text);
}

void showBothFiles(HWND dialog, const FILECONFLICTINFO& conflict)
{
    // Packed into the same date and time form as the archive's values, so that both sides go
    // through the same formatting functions.
    const os2::PackedTime existing = os2::packTime(conflict.status.lastWrite);
    WinSetDlgItemText(dialog, id::ExistingDate, guiDate(existing.date));
    WinSetDlgItemText(dialog, id::ExistingTime, guiTime(existing.time));
    WinSetDlgItemText(dialog, id::ExistingSize, guiThousands(static_cast<double>(conflict.status.size)));
    WinSetDlgItemText(dialog, id::ArchiveDate, guiDate(conflict.archiveDate));
    WinSetDlgItemText(dialog, id::ArchiveTime, guiTime(conflict.archiveTime));
    WinSetDlgItemText(dialog, id::ArchiveSize, guiThousands(conflict.header->origSize));
    WinSetDlgItemText(dialog, id::NewerWarning, guiString(str::ExistingIsNewer));
    // A negative comparison means that the file on disk is newer than the one in the archive.
    WinShowControl(dialog, id::NewerWarning, conflict.comparison < 0);
}

template <class Answer, std::size_t Count>
Answer ask(HWND owner, ULONG dialogId, const FILECONFLICTINFO& conflict, const msg::Parameters& names,
           const Choice<Answer> (&choices)[Count], ULONG& lastChoice)
{
    const Dialog dialog(owner, dialogId, gui_fnwpFileConflict);
    fillIn(dialog, id::ConflictText, names);
    showBothFiles(dialog, conflict);
    // Has to be done before the dialog runs, so that OK without any other click repeats the
    // previous answer.
    WinCheckButton(dialog, lastChoice, TRUE);
    WinSetFocus(WinWindowFromID(dialog, lastChoice));

    if (dialog.run() == DID_OK)
        for (const auto& [button, answer] : choices)
            if (WinQueryButtonCheckstate(dialog, button)) {
                // Remembered only after OK; a cancelled dialog leaves the preselection for the
                // next one as it was.
                lastChoice = button;
                return answer;
            }
    // Reached when the dialog ends other than by OK, and also if no listed button is ticked.
    return Answer::Cancel;
}

// Codes from the archive reader and from bzip2 arrive in the same parameter. An unlisted one
// becomes "Unknown error", but describeError prints the number as well, so it is not lost.
PCSZ describeDamage(LONG code)
{
    switch (code) {
    case ARCVAL_BADFILEHEADER: return "Invalid file header format in archive; probably outdated archive format";
    case BZ_SEQUENCE_ERROR: return "Surplus data behind the compressed data";
    case BZ_MEM_ERROR: return "Not enough memory";
    case BZ_DATA_ERROR: return "The data is corrupt";
    case BZ_DATA_ERROR_MAGIC: return "The data is not in the compressed format";
    case BZ_UNEXPECTED_EOF: return "The data ends too early";
    default: return "Unknown error";
    }
}

// The type decides what the code means: a system error for Write and Directory, an unpacking
// result for Decompress. Read and Text do not use it.
BSString describeError(const BSString& text, FileErrorType type, LONG code)
{
    switch (type) {
    case FileErrorType::Write: return dvkMessage(msg::CannotWriteFile, {dvkSystemText(code), text});
    case FileErrorType::Read: return dvkMessage(msg::CannotReadArchive, {text});
    case FileErrorType::Directory: return dvkMessage(msg::CannotCreateDirectory, {text, dvkSystemText(code)});
    case FileErrorType::Text: return text;
    case FileErrorType::Decompress:
        // Tested first because this code concerns the name and not the data; describeDamage would
        // report it as an unknown error.
        if (code == ARCVAL_UNSAFENAME)
            return dvkMessage(msg::UnsafeFileName, {text});
        return dvkMessage(msg::CannotUnpackFile, {describeDamage(code), std::to_string(code), text});
    default: return "Unknown error (guiFileError)";
    }
}

struct ButtonSet {
    ULONG style;
    msg::Id explanation;
};

// Keeps the buttons and the sentence that explains them in step. guiFileErrorText and
// guiFileErrorBox must therefore be given the same value, or the text would describe other buttons
// than the box has.
ButtonSet buttonSet(short buttons)
{
    switch (buttons) {
    case ARCASK_RETRYCANCEL: return {MB_RETRYCANCEL, msg::ExplainRetryCancel};
    case ARCASK_ABORTRETRYIGNORE: return {MB_ABORTRETRYIGNORE, msg::ExplainAbortRetryIgnore};
    default: return {MB_CANCEL, msg::ExplainCancel};
    }
}

// Opening the confirmation settings leaves the dialog up. OK closes it at once; any other command,
// such as Escape, closes it only after the user has agreed to abort, and a refusal returns to the
// open question.
MRESULT conflictCommand(HWND dialog, ULONG command)
{
    if (command == id::Confirmations)
        guiConfirmationsDlg(dialog);
    else if (command == DID_OK || guiConfirmAbort(dialog))
        WinDismissDlg(dialog, command);
    return 0;
}

} // namespace

ExistingFileAnswer guiFileExistsDlg(HWND owner, const FILECONFLICTINFO& conflict)
{
    const auto separator = conflict.path.rfind('\\');
    // Splits at the last backslash: C:\APP\BIN\a.dll gives a.dll for %1 and C:\APP\BIN for %2.
    return ask(owner, id::FileExistsDialog, conflict,
               {conflict.path.substr(separator + 1), conflict.path.substr(0, separator)}, ExistingChoices,
               G_lastExistingChoice);
}

LockedFileAnswer guiFileLockedDlg(HWND owner, const FILECONFLICTINFO& conflict)
{
    return ask(owner, id::FileLockedDialog, conflict, {conflict.path}, LockedChoices, G_lastLockedChoice);
}

MRESULT gui_fnwpFileConflict(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return msg == WM_COMMAND ? conflictCommand(hwnd, SHORT1FROMMP(mp1)) : WinDefDlgProc(hwnd, msg, mp1, mp2);
}

BSString guiFileErrorText(const BSString& text, FileErrorType type, LONG code, short buttons)
{
    return describeError(text, type, code) + "\n\n" + dvkMessage(buttonSet(buttons).explanation);
}

int guiFileErrorBox(HWND owner, const BSString& message, short buttons)
{
    switch (
        WinMessageBox(owner, message, "Dorvak: Install Error", buttonSet(buttons).style | MB_WARNING | MB_MOVEABLE)) {
    case MBID_RETRY: return ARCREPLY_RETRY;
    case MBID_IGNORE: return ARCREPLY_IGNORE;
    // Covers Cancel and Abort as well as a box that could not be shown, so a failure here does not
    // lead to endless retries.
    default: return ARCREPLY_ABORT;
    }
}

bool guiConfirmAbort(HWND owner)
{
    // Makes the asking dialog the main window for the duration of the question, so that
    // guiOwnerWindow returns it while it is visible.
    const MainWindowScope boxOwner(owner);
    const TID thread = thrQueryID(&G_DvkGlobals.installThread);
    // The installation stands still while the user decides. The thread id is fetched once, so that
    // the suspension and the resumption below apply to the same thread.
    DosSuspendThread(thread);
    const bool confirmed = dvkMessageBox(msg::Warning, msg::ConfirmAbort, MB_YESNO | MB_QUERY) == MBID_YES;
    if (confirmed)
        thrRequestExit(&G_DvkGlobals.installThread);
    // Needed after a yes too: thrRequestExit only asks, and a suspended thread could not act on
    // the request.
    DosResumeThread(thread);
    return confirmed;
}
