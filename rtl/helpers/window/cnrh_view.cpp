/// Records where the user sees them: finding, scrolling, menus, dragging and drawing.

#include "rtl/helpers/window/cnrh.h"
#include "rtl/helpers/window/winh.h"

#include <os2/fonts.h>
#include <os2/menus.h>

namespace {

// The answer is empty when the container gives no rectangle, so that callers cannot mistake the
// zeroed one for a real place. The coordinates are those of the container window, the same as in
// viewportRect.
std::optional<RECTL> recordRect(HWND hwndCnr, PRECORDCORE record, ULONG extent, BOOL rightOfSplit = FALSE)
{
    const QUERYRECORDRECT query{record, rightOfSplit, extent};
    RECTL rect{};
    return WinSendMsg(hwndCnr, CM_QUERYRECORDRECT, MPFROMP(&rect), MPFROMP(&query)) ? std::optional(rect)
                                                                                    : std::nullopt;
}

std::optional<RECTL> viewportRect(HWND hwndCnr, BOOL rightOfSplit = FALSE)
{
    RECTL rect{};
    return WinSendMsg(hwndCnr, CM_QUERYVIEWPORTRECT, MPFROMP(&rect), rightOfSplit) ? std::optional(rect) : std::nullopt;
}

std::optional<ULONG> windowAttributes(HWND hwndCnr)
{
    CNRINFO info{};
    return WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info)) ? std::optional(info.flWindowAttr) : std::nullopt;
}

// A null record stands for the container itself. The switch and the CRA_* flags travel as two
// 16-bit halves of one parameter.
void emphasize(HWND hwndCnr, PRECORDCORE record, ULONG emphasis, bool on)
{
    WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(record), MPFROM2SHORT(on, static_cast<LONG>(emphasis)));
}

POINTL menuPosition(HWND hwndCnr, PRECORDCORE record)
{
    // If the query fails, no flag is set and the view counts as one without details.
    const bool details = windowAttributes(hwndCnr).value_or(0) & CV_DETAIL;
    POINTL position{};
    WinQueryPointerPos(&position);
    WinMapWindowPoints(HWND_DESKTOP, hwndCnr, &position);
    RECTL window{};
    WinQueryWindowRect(hwndCnr, &window);

    // When a key asks for the menu, the pointer may be anywhere.
    const auto text = record ? recordRect(hwndCnr, record, CMA_TEXT) : std::nullopt;
    // In the details view a pointer anywhere in the record's row is kept, since the row is as wide
    // as the window. Otherwise the menu goes to the lower right corner of the text, pulled back to
    // the window's right and top edges when the text reaches beyond them. Without a text rectangle
    // the pointer's position stays.
    if (text && !(details && RECTL{window.xLeft, text->yBottom, window.xRight, text->yTop}.contains(position)))
        position = {std::min(text->xRight, window.xRight), std::min(text->yBottom, window.yTop)};
    WinMapWindowPoints(hwndCnr, HWND_DESKTOP, &position);
    return position;
}

/// How far a view from `viewStart` to `viewEnd` has to move to show a span; when it is too long, its start.
LONG distanceToShow(LONG start, LONG end, LONG viewStart, LONG viewEnd)
{
    // For a view of 0 to 100, a span of 120 to 150 gives min(120, 50) = 50, and one of -20 to 10
    // gives min(-20, 0) = -20. The span 50 to 200 is too long, and min(50, 100) = 50 brings its
    // start to the edge.
    return std::min(start - viewStart, std::max(end - viewEnd, 0));
}

} // namespace

PRECORDCORE cnrhFindRecordFromPoint(HWND hwndCnr, const POINTL* point, RECTL* found, ULONG extent, ULONG flags)
{
    const BOOL rightOfSplit = (flags & FIND_RIGHTSPLIT) != 0;
    const auto viewport = viewportRect(hwndCnr, rightOfSplit);
    if (!point || !viewport)
        return nullptr;
    // The caller's point is constant, so a copy is mapped to the window coordinates in which the
    // record rectangles are given.
    POINTL inside = *point;
    if (flags & FIND_DESKTOPCOORDS)
        WinMapWindowPoints(HWND_DESKTOP, hwndCnr, &inside);

    const auto nextInView = [&](PRECORDCORE record) {
        return pointerFrom<RECORDCORE>(
            WinSendMsg(hwndCnr, CM_QUERYRECORDFROMRECT, MPFROMP(record), MPFROMP(&*viewport)));
    };
    // A null record starts the walk, and each later query continues behind the record passed in.
    // Only records that the viewport touches are asked for, which spares a long container the
    // rest. The first hit wins.
    for (PRECORDCORE record = nextInView(nullptr); record; record = nextInView(record)) {
        if (const auto rect = recordRect(hwndCnr, record, extent, rightOfSplit); rect && rect->contains(inside)) {
            if (found)
                *found = *rect;
            return record;
        }
    }
    return nullptr;
}

BOOL cnrhShowContextMenu(HWND hwndCnr, PRECORDCORE record, HWND hwndMenu, HWND hwndMenuOwner)
{
    if (!hwndMenu)
        return FALSE;
    // The position is settled before the emphasis changes. A missing menu has returned by now, so
    // that case leaves no emphasis behind.
    const POINTL position = menuPosition(hwndCnr, record);
    emphasize(hwndCnr, record, CRA_SOURCE, true);
    return WinPopupMenu(HWND_DESKTOP, hwndMenuOwner, hwndMenu, position.x, position.y);
}

ScrollResult cnrhScrollToRecord(HWND hwndCnr, PRECORDCORE record, ULONG extent, BOOL keepParent)
{
    const auto rect = recordRect(hwndCnr, record, extent);
    if (!rect)
        return ScrollResult::NoRecordRect;
    const auto view = viewportRect(hwndCnr);
    if (!view)
        return ScrollResult::NoViewport;
    // The record is visible only if clipping it to the view takes nothing away. This answer comes
    // before the look at the parent, which may therefore be out of view.
    if (rect->intersected(*view) == *rect)
        return ScrollResult::AlreadyVisible;

    const LONG right = distanceToShow(rect->xLeft, rect->xRight, view->xLeft, view->xRight);
    // Window coordinates grow upwards but distanceToShow wants the start to be the smaller value,
    // so all four are negated. With a view from 0 to 100 and a record from -40 to -20, the result
    // is min(120, 40) = 40, to be scrolled down.
    LONG down = distanceToShow(-rect->yTop, -rect->yBottom, -view->yTop, -view->yBottom);
    if (keepParent) {
        const auto attributes = windowAttributes(hwndCnr);
        if (!attributes)
            return ScrollResult::NoContainerInfo;
        const auto parent = pointerFrom<RECORDCORE>(WinSendMsg(hwndCnr, CM_QUERYRECORD, MPFROMP(record), CMA_PARENT));
        if (*attributes & CV_TREE && parent) {
            const auto parentRect = recordRect(hwndCnr, parent, extent);
            if (!parentRect)
                return ScrollResult::NoParentRect;
            // The view may go down only until the parent touches its top. With the view's top at
            // 100 and the parent's at 90, that is 10 at most. If the parent is already above the
            // view, at 130, the limit is -30 and the view moves up.
            down = std::min(down, view->yTop - parentRect->yTop);
        }
    }
    // Both messages are posted, so the container has not scrolled yet when Done is returned.
    WinPostMsg(hwndCnr, CM_SCROLLWINDOW, CMA_HORIZONTAL, MPFROMLONG(right));
    WinPostMsg(hwndCnr, CM_SCROLLWINDOW, CMA_VERTICAL, MPFROMLONG(down));
    return ScrollResult::Done;
}

std::shared_ptr<DRAGINFO> cnrhInitDrag(HWND hwndCnr, PRECORDCORE record, USHORT notification, PCSZ rendering,
                                       USHORT supportedOperations)
{
    if (!record || !rendering)
        return nullptr;
    const std::string name = record->pszIcon ? record->pszIcon : "";
    const DRAGITEM item{hwndCnr, MPFROMP(record), "Unknown", rendering, name, name, supportedOperations};
    // The information is shared because a lazy drag goes on after this function has returned.
    auto info = std::make_shared<DRAGINFO>(DRAGINFO{hwndCnr, {item}});
    const DRAGIMAGE image{WinQuerySysPointer(SPTR_FILE)};

    if (notification == CN_INITDRAG) {
        // DrgDrag returns when the drag is over, so the emphasis lasts just as long. Its result is
        // not looked at: the caller gets the information even if nothing was dropped.
        emphasize(hwndCnr, record, CRA_SOURCE, true);
        DrgDrag(*info, image);
        emphasize(hwndCnr, record, CRA_SOURCE, false);
    } else if (DrgLazyDrag(info, image)) {
        // The record is marked only after the pickup has succeeded, and the mark stays when this
        // function returns.
        emphasize(hwndCnr, record, CRA_PICKED, true);
    } else {
        return nullptr;
    }
    return info;
}

BOOL cnrhOwnerDrawRecord(const OWNERITEM* item, ULONG drawFlags)
{
    // FALSE leaves the drawing to the container, as for icons and for records that are not
    // disabled.
    if (!item || item->idItem != CMA_TEXT || !(item->fsAttribute & CRA_DISABLED))
        return FALSE;
    LONG background = winhGetColorParam(item->hwnd, PP_BACKGROUNDCOLOR, TRUE, SYSCLR_WINDOW);
    LONG foreground = WinQuerySysColor(SYSCLR_SHADOWHILITEBGND);
    // A selected record is shown by exchanging the two colours.
    if (item->fsAttribute & CRA_SELECTED)
        std::swap(background, foreground);
    GpiSetBackColor(item->hps, background);
    GpiSetColor(item->hps, foreground);

    // The item is constant, so the drawing gets a copy of its rectangle.
    RECTL rect = item->rclItem;
    const PCSZ text = item->pRecord->pszTree;
    // The tree text is used in every view. A null text becomes an empty one, so that the call with
    // DT_ERASERECT is still made.
    winhDrawWrappedText(item->hps, &rect, text ? text : "", drawFlags | DT_ERASERECT);
    return TRUE;
}
