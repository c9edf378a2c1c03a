#pragma once
/// Message boxes, entry fields and the file dialog, as all of the builder's windows use them.

#include <os2/controls.h>
#include <os2/dialogs.h>

#include <string>
#include <vector>

// These return the MBID_* of the answer.
ULONG showWarningBox(HWND owner, std::string_view caption, std::string_view text);
ULONG showErrorCodeBox(HWND owner, std::string_view caption, const std::string& text, LONG code);
ULONG askYesNo(HWND owner, std::string_view caption, std::string_view text);
ULONG askYesNoCancel(HWND owner, std::string_view caption, std::string_view text);

enum class MleResult { Done = 2000, NoMemory = 2005, NoText = 2015 };

/// Puts the text in front of what the field holds.
MleResult mleSetText(HWND dialog, ULONG id, PCSZ text);
MleResult mleInsertTextAt(HWND dialog, ULONG id, PCSZ text, IPT position);
MleResult mleClear(HWND dialog, ULONG id);
/// Gives the first 1024 bytes in a block that the caller releases with free().
MleResult mleGetText(HWND dialog, ULONG id, PSZ* text);

/// Returns 0.
ULONG entrySetTextLimit(HWND dialog, ULONG id, ULONG limit);

enum class FileDlgType { SaveAs = 1, Open, OpenMultiple };
enum class FileDlgResult { Ok, Cancelled, UnknownType };

/// `fileName` is the initial name or mask, and after OK the full name of the (first) file; `names` then has them all.
FileDlgResult showFileDlg(HWND owner, FileDlgType type, PCSZ title, const std::vector<std::string>& types,
                          std::string_view initialType, std::string& fileName,
                          std::vector<std::string>* names = nullptr);
