/*
 * Wraps message boxes, text fields and the file dialog in calls that return a plain result code.
 * The functions keep no state between calls. Field messages are sent, not posted, so a buffer on
 * the stack lasts long enough for the control to read or fill it.
 */
#include "builder/gui/dialog_helpers.h"

#include "rtl/helpers/heap.h"

#include <os2/file_dialog.h>
#include <os2/format.h>

#include <cstring>

namespace {

constexpr ULONG ExportLimit = 1024;

// Empty for a number that is no enumerator, which showFileDlg() turns into UnknownType before any
// dialog opens.
std::optional<ULONG> flagsOf(FileDlgType type)
{
    switch (type) {
    case FileDlgType::SaveAs: return FDS_SAVEAS_DIALOG;
    case FileDlgType::Open: return FDS_OPEN_DIALOG;
    case FileDlgType::OpenMultiple: return FDS_OPEN_DIALOG | FDS_MULTIPLESEL;
    }
    return std::nullopt;
}

} // namespace

ULONG showWarningBox(HWND owner, std::string_view caption, std::string_view text)
{
    return WinMessageBox(owner, text, caption, MB_OK | MB_WARNING);
}

ULONG showErrorCodeBox(HWND owner, std::string_view caption, const std::string& text, LONG code)
{
    return WinMessageBox(owner, os2::format("Error message: %i\nDescription: %s", code, text.c_str()), caption,
                         MB_OK | MB_ERROR | MB_HELP);
}

ULONG askYesNo(HWND owner, std::string_view caption, std::string_view text)
{
    return WinMessageBox(owner, text, caption, MB_YESNO | MB_WARNING);
}

ULONG askYesNoCancel(HWND owner, std::string_view caption, std::string_view text)
{
    return WinMessageBox(owner, text, caption, MB_YESNOCANCEL | MB_WARNING);
}

MleResult mleSetText(HWND dialog, ULONG id, PCSZ text)
{
    return mleInsertTextAt(dialog, id, text, 0);
}

MleResult mleInsertTextAt(HWND dialog, ULONG id, PCSZ text, IPT position)
{
    if (!text)
        return MleResult::NoText;
    // Counts the terminating zero: "abc" is passed as 4 bytes.
    const std::size_t size = std::strlen(text) + 1;
    // The import reads from the buffer named here, so this message must come first. The position
    // is a copy, and the caller does not see it change.
    WinSendDlgItemMsg(dialog, id, MLM_SETIMPORTEXPORT, MPFROMP(text), size);
    WinSendDlgItemMsg(dialog, id, MLM_IMPORT, MPFROMP(&position), size);
    return MleResult::Done;
}

MleResult mleClear(HWND dialog, ULONG id)
{
    // MLM_CLEAR deletes the selection, so everything from 0 to the text's length is selected
    // first.
    WinSendDlgItemMsg(dialog, id, MLM_SETSEL, 0, WinSendDlgItemMsg(dialog, id, MLM_QUERYTEXTLENGTH));
    WinSendDlgItemMsg(dialog, id, MLM_CLEAR);
    return MleResult::Done;
}

MleResult mleGetText(HWND dialog, ULONG id, PSZ* text)
{
    char buffer[ExportLimit]{};
    IPT position = 0;
    ULONG wanted = sizeof buffer;
    // Names the buffer that the export fills. The export answers with the number of bytes it
    // wrote, and that becomes the length of the copy.
    WinSendDlgItemMsg(dialog, id, MLM_SETIMPORTEXPORT, MPFROMP(buffer), sizeof buffer);
    *text = heap::copy({buffer, WinSendDlgItemMsg(dialog, id, MLM_EXPORT, MPFROMP(&position), MPFROMP(&wanted))});
    // A null block means that the copy failed, and the caller then has nothing to release.
    return *text ? MleResult::Done : MleResult::NoMemory;
}

ULONG entrySetTextLimit(HWND dialog, ULONG id, ULONG limit)
{
    WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, limit);
    return 0;
}

FileDlgResult showFileDlg(HWND owner, FileDlgType type, PCSZ title, const std::vector<std::string>& types,
                          std::string_view initialType, std::string& fileName, std::vector<std::string>* names)
{
    const auto flags = flagsOf(type);
    if (!flags)
        return FileDlgResult::UnknownType;
    FILEDLG dialog{*flags, title, types, std::string(initialType), fileName};
    if (!WinFileDlg(owner, &dialog) || dialog.lReturn != DID_OK)
        return FileDlgResult::Cancelled;
    // Reached only after OK, so a cancelled dialog leaves the caller's name and list as they were.
    fileName = dialog.fullFile;
    if (names)
        *names = std::move(dialog.files);
    return FileDlgResult::Ok;
}
