#include "builder/gui/page_table.h"

#include "builder/gui/object_thread.h"

#include <os2/dialogs.h>
#include <os2/fonts.h>
#include <os2/notebook.h>

namespace {

PagesResult insertPage(HWND notebook, PAGEENTRY& page)
{
    const USHORT tab = page.tabStyle == TabStyle::Major ? BKA_MAJOR : BKA_MINOR;
    page.pageId = static_cast<ULONG>(
        WinSendMsg(notebook, BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_AUTOPAGESIZE | BKA_STATUSTEXTON | tab, BKA_LAST)));
    if (!page.pageId)
        return PagesResult::NotInserted;
    WinSendMsg(notebook, BKM_SETSTATUSLINETEXT, page.pageId, MPFROMP(page.texts.status));
    WinSendMsg(notebook, BKM_SETTABTEXT, page.pageId, MPFROMP(page.texts.tab));

    page.window = WinLoadDlg(notebook, notebook, page.procedure, NULLHANDLE, page.dialogId, page.createParameter);
    if (!page.window)
        return PagesResult::NotLoaded;
    if (page.windowWord && page.procedure)
        WinSetWindowPtr(page.window, QWL_USER, page.windowWord);
    const bool attached = WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, page.pageId, page.window);
    return attached ? PagesResult::Done : PagesResult::NotAttached;
}

} // namespace

PagesResult nbInsertPages(PAGETABLE* table)
{
    if (!table)
        return PagesResult::NoTable;
    for (PAGEENTRY& page : table->pages)
        if (const PagesResult result = insertPage(table->notebook, page); result != PagesResult::Done)
            return result;
    nbSetTabSize(table->notebook);
    return PagesResult::Done;
}

BOOL nbSetTabSize(HWND notebook)
{
    const HPS space = WinGetPS(notebook);
    SIZEL largest{};
    for (MRESULT page = WinSendMsg(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, BKA_MAJOR)); page;
         page = WinSendMsg(notebook, BKM_QUERYPAGEID, page, MPFROM2SHORT(BKA_NEXT, 0))) {
        std::string text;
        WinSendMsg(notebook, BKM_QUERYTABTEXT, page, MPFROMP(&text));
        RECTL box{};
        GpiQueryTextBox(space, text, &box);
        largest = {std::max(largest.cx, box.width()), std::max(largest.cy, box.height())};
    }
    WinReleasePS(space);

    for (const USHORT tabs : {BKA_MAJORTAB, BKA_MINORTAB})
        WinSendMsg(notebook, BKM_SETDIMENSIONS, MPFROM2SHORT(largest.cx, largest.cy * 3 / 2), tabs);
    return TRUE;
}

bool runNotebook(HWND owner, PFNWP procedure, ULONG dialogId, NOTEBOOKPARAM parameter)
{
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, owner, procedure, NULLHANDLE, dialogId, &parameter);
    awaitRequests(parameter.objectWindow);
    const bool accepted = dialog && WinProcessDlg(dialog) == NotebookConfirmed;
    WinDestroyWindow(dialog);
    return accepted;
}
