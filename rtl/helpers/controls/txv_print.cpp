// Prints the text of a text view.

#include "rtl/helpers/controls/txv_view.h"

#include <os2/printing.h>

using namespace txv;

namespace {

HDC openDefaultPrinter()
{
    for (const PRQINFO3& queue : SplEnumQueue())
        if (queue.fsType & PRQ3_TYPE_APPDEFAULT)
            return DevOpenPrinterDC(queue.name);
    return NULLHANDLE;
}

bool hasCurrentForm(HDC printer)
{
    return std::ranges::any_of(DevQueryHardcopyCaps(printer),
                               [](const HCINFO& form) { return form.flAttributes & HCAPS_CURRENT; });
}

/// Draws a page that has this line at its top, and returns the first line of the next.
std::optional<std::size_t> printPage(const Document& document, std::size_t firstLine, RECTL page)
{
    const RECTL& first = document.lines()[firstLine].box;
    // A line that is taller than the paper is cut off, or it would fit on no page.
    page.yBottom = std::min(page.yBottom, page.yTop - first.height());
    return document.paint(
        {.area = page, .offset = {0, page.yTop - first.yTop}, .firstLine = firstLine, .partialLines = false});
}

void printPages(HDC printer, const Document& document, const RECTL& page, PFNTXVPAGE callback)
{
    if (document.lines().empty())
        return;
    ULONG number = 1;
    for (auto next = printPage(document, 0, page); next; next = printPage(document, *next, page)) {
        DevEscape(printer, DEVESC_NEWFRAME);
        if (callback && !callback(number++, 0))
            break;
    }
}

} // namespace

ULONG txvPrintWindow(HWND hwnd, PCSZ documentName, PFNTXVPAGE callback)
{
    const View* view = WinQueryClassName(hwnd) == WC_XTEXTVIEW ? os2::windowData<View>(hwnd) : nullptr;
    if (!view)
        return TXV_PRINT_NO_VIEW;
    const HDC printer = openDefaultPrinter();
    if (!printer)
        return TXV_PRINT_NO_PRINTER;
    const DeviceSpace space(printer);
    if (!hasCurrentForm(printer))
        return TXV_PRINT_NO_FORM;
    RECTL page{};
    if (!GpiQueryPageViewport(space, &page))
        return TXV_PRINT_NO_SPACE;
    if (!DevEscape(printer, DEVESC_STARTDOC, documentName ? documentName : ""))
        return TXV_PRINT_NO_PRINTER;

    Document document(space);
    document.setFont(view->document().font());
    document.setText(view->document().text());
    document.format = view->document().format;
    // Paper does not scroll.
    document.format.fWordWrap = TRUE;
    document.measure();
    document.layOut(page);
    printPages(printer, document, page, callback);
    return DevEscape(printer, DEVESC_ENDDOC) ? TXV_PRINTED : TXV_PRINT_NO_PRINTER;
}
