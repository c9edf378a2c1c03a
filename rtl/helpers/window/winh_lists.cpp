/*
 * Reads, moves and selects list box items through messages to the list. Moving inserts a copy and
 * deletes the original last, so a failed insertion loses nothing.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>

namespace {

ULONG itemCount(HWND list)
{
    return static_cast<ULONG>(WinSendMsg(list, LM_QUERYITEMCOUNT));
}

} // namespace

PSZ winhGetLboxItemText(HWND list, SHORT index)
{
    std::string text;
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROMLONG(index), MPFROMP(&text));
    return text.empty() ? nullptr : heap::copy(text);
}

BOOL winhTransferLboxItem(HWND source, SHORT sourceIndex, HWND target, SHORT targetIndex, BOOL select)
{
    const heap::Block<CHAR> text(winhGetLboxItemText(source, sourceIndex));
    if (!text)
        return FALSE;
    // Text and handle are read before the insertion, which can shift the source's index.
    const MRESULT handle = WinSendMsg(source, LM_QUERYITEMHANDLE, MPFROMLONG(sourceIndex));

    // The answer alone does not tell: a window that is no list gives 0.
    const ULONG before = itemCount(target);
    const LONG inserted = LONGFROMMP(WinSendMsg(target, LM_INSERTITEM, MPFROMLONG(targetIndex), MPFROMP(text.get())));
    if (itemCount(target) == before)
        return FALSE;
    // The list's answer is used, not `targetIndex`, since a sorted or appended item lands
    // elsewhere.
    WinSendMsg(target, LM_SETITEMHANDLE, MPFROMLONG(inserted), handle);
    if (select)
        WinSendMsg(target, LM_SELECTITEM, MPFROMLONG(inserted), TRUE);
    // Moving item 5 to 2 within one list pushes the original to 6, so 6 is deleted. Moving 2 to 5
    // leaves the original at 2, and the copy ends at 4.
    const bool pushedDown = source == target && inserted <= sourceIndex;
    WinSendMsg(source, LM_DELETEITEM, MPFROMLONG(sourceIndex + pushedDown));
    return TRUE;
}

ULONG winhLboxSelectAll(HWND list, BOOL select)
{
    const ULONG count = itemCount(list);
    for (ULONG index = 0; index < count; ++index)
        WinSendMsg(list, LM_SELECTITEM, index, select);
    return count;
}
