#include "builder/gui/page_support.h"

#include "builder/gui/texts.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/text/tags.h"

#include <os2/format.h>

#include <limits>

void setUpField(HWND dialog, ULONG id, ULONG limit, const std::string& text)
{
    entrySetTextLimit(dialog, id, limit);
    WinSetDlgItemText(dialog, id, text);
}

USHORT numberIn(HWND dialog, ULONG id)
{
    const LONG number = tags::leadingNumber(WinQueryDlgItemText(dialog, id)).value_or(0);
    return std::clamp<LONG>(number, 0, std::numeric_limits<USHORT>::max());
}

void showLines(HWND dialog, ULONG id, const std::string& text)
{
    mleClear(dialog, id);
    mleSetText(dialog, id, text.c_str());
}

bool importLines(HWND dialog, ULONG id, PCSZ type)
{
    std::vector<std::string> types;
    if (type)
        types.push_back(type);
    std::string file = "*.*";
    if (showFileDlg(dialog, FileDlgType::Open, G_Texts.fileDialogTitle, types, type ? type : "", file) !=
        FileDlgResult::Ok)
        return false;

    PSZ content = nullptr;
    const APIRET error = doshReadTextFile(file.c_str(), &content);
    const std::string text = heap::take(content);
    if (error) {
        showWarningBox(dialog, "Read error", os2::format("%s could not be read (error %u).", file.c_str(), error));
        return false;
    }
    showLines(dialog, id, text);
    return true;
}
