/*
 * Builds dialogs from templates, runs them modally and supplies their default procedure.
 * WinLoadDlg creates a hidden frame, fills it with items, puts in the program's procedure and only
 * then sends WM_INITDLG and shows the dialog. WinDlgBox adds the modal loop and the destruction.
 * The result travels through State::result: WinDismissDlg stores it and ends the loop, and
 * WinProcessDlg takes it out. Template positions pass through WinMapDlgPoints, which scales them
 * by a unit measured from the dialog font.
 */
#include "platform/pm/dialog_items.h"
#include "platform/pm/frame.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/modal_loop.h"
#include "platform/pm/tree.h"

#include <os2/templates.h>

#include <QFontMetricsF>

using namespace os2;
using namespace os2::pm;
using State = Window::State;

namespace {

/// The pixels in a dialog unit.
QSizeF dialogUnit()
{
    return onQtThread([] {
        // Measured once and then kept, so that all conversions agree. With letters 7 pixels wide
        // on average and a line spacing of 15.2, the unit is 7 / 4 = 1.75 by (16 + 2) / 8 = 2.25
        // pixels.
        static const QSizeF unit = [] {
            constexpr int UnitsPerCharacter = 4;
            constexpr int UnitsPerLine = 8;
            const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            const QFontMetricsF metrics(dialogFont());
            // A line has a pixel to spare above and below, whatever the hinting does at another scale.
            return QSizeF(metrics.horizontalAdvance(letters) / letters.size() / UnitsPerCharacter,
                          (std::ceil(metrics.lineSpacing()) + 2) / UnitsPerLine);
        }();
        return unit;
    });
}

/// The edges are converted, not the sizes, so that what is aligned stays so.
RECTL boundsOf(const WindowTemplate& item)
{
    // With a unit 1.75 wide, an item at 3 of width 3 gets the edges 5 and 11, and a neighbour at 6
    // begins at 11 too. A width converted by itself would be 5 and leave a gap of one pixel.
    POINTL corners[] = {{item.x, item.y}, {item.x + item.cx, item.y + item.cy}};
    WinMapDlgPoints(corners, std::size(corners), TRUE);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

/// A top-level dialog is placed relative to its owner, or over its middle when the template names no place.
RECTL placeOnScreen(RECTL bounds, HWND owner)
{
    RECTL screen;
    WinQueryWindowRect(HWND_DESKTOP, &screen);
    const auto above = findWindow(owner);
    // An owner that is hidden or missing gives no useful place, so the screen stands in for it.
    const RECTL base = above && WinIsWindowVisible(owner) ? above->topLevel()->bounds() : screen;
    if (bounds.xLeft == 0 && bounds.yBottom == 0)
        bounds = bounds.moved((base.width() - bounds.width()) / 2, (base.height() - bounds.height()) / 2);
    bounds = bounds.moved(base.xLeft, base.yBottom);
    // Moves the dialog back onto the screen. On a screen 1000 wide, edges at 900 and 1100 move by
    // -100. A dialog too big for the screen keeps its left and top edges in view, since the outer
    // max and min have the last word.
    return bounds.moved(std::max(std::min(0, screen.xRight - bounds.xRight), -bounds.xLeft),
                        std::min(std::max(0, -bounds.yBottom), screen.yTop - bounds.yTop));
}

HWND create(const WindowTemplate& item, PCSZ className, ULONG style, const RECTL& bounds, HWND parent, HWND owner,
            HWND insertBehind, const void* controlData = nullptr)
{
    const HWND hwnd = WinCreateWindow(parent, className, item.text.c_str(), style, bounds.xLeft, bounds.yBottom,
                                      bounds.width(), bounds.height(), owner, insertBehind, item.id, controlData);
    for (const auto& [id, value] : item.presParams)
        WinSetPresParam(hwnd, id, static_cast<ULONG>(value.size()), value.data());
    return hwnd;
}

bool createItem(const ControlTemplate& item, HWND dialog)
{
    // HWND_BOTTOM puts each item behind the one before it, so the siblings keep the order of the
    // template, on which the groups and the Tab order rest.
    const auto window =
        findWindow(create(item, item.className.c_str(), item.style, boundsOf(item), dialog, dialog, HWND_BOTTOM));
    // A group box comes before the items in it, and must not be painted over them.
    if (window)
        withWidget(*window, [](QWidget& widget) { widget.raise(); });
    return window != nullptr;
}

bool isDialog(HWND hwnd)
{
    const auto window = findWindow(hwnd);
    return window && window->get(&State::isDialog);
}

// The search begins at the parent, so a dialog does not count as being inside itself.
bool isInsideDialog(HWND hwnd)
{
    do
        hwnd = WinQueryWindow(hwnd, QW_PARENT);
    while (hwnd && !isDialog(hwnd));
    return hwnd;
}

void initialise(Window& dialog, PVOID creationData)
{
    const HWND hwnd = dialog.handle();
    const HWND first = firstTabStop(hwnd);
    // The answer is not used: a focus set by the procedure shows in State::focus. The first tab
    // stop is looked up again afterwards, because the procedure may have hidden or disabled the
    // one passed here.
    WinSendMsg(hwnd, WM_INITDLG, first, MPFROMP(creationData));
    // The focus comes when the dialog is activated. WM_INITDLG may have set it, or have changed the items.
    if (const HWND stop = dialog.get(&State::focus) ? NULLHANDLE : firstTabStop(hwnd))
        dialog.update([&](State& state) { state.focus = stop; });
}

} // namespace

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id, PVOID creationData)
{
    const auto layout = loadDialogTemplate(module, id);
    if (!layout)
        return NULLHANDLE;
    const RECTL bounds = parent == HWND_DESKTOP ? placeOnScreen(boundsOf(*layout), owner) : boundsOf(*layout);
    const FRAMECDATA data{sizeof data, layout->frameFlags, module, static_cast<USHORT>(id)};
    // Without WS_VISIBLE the user does not see the dialog fill up, and WM_INITDLG can still change
    // it; the style in the template decides at the end whether to show it.
    const HWND hwnd = create(*layout, WC_FRAME, layout->style & ~WS_VISIBLE, bounds, parent, owner, HWND_TOP, &data);
    const auto dialog = findWindow(hwnd);
    if (!dialog)
        return NULLHANDLE;
    // One item that cannot be created fails the whole dialog, and destroying the frame cleans up
    // after the others.
    if (!std::ranges::all_of(layout->controls, [&](const auto& item) { return createItem(item, hwnd); })) {
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }

    dialog->update([](State& state) { state.isDialog = true; });
    if (const Frame* frame = dialog->controlAs<Frame>())
        WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, bounds.width(), bounds.height() + frame->menuHeight(), SWP_SIZE);
    // The procedure comes in only now, so that it meets a dialog with its items in place rather
    // than the messages of their creation.
    WinSubclassWindow(hwnd, procedure ? procedure : WinDefDlgProc);
    initialise(*dialog, creationData);
    // WM_INITDLG may already have dismissed the dialog, and showing it would then undo the hiding.
    // It may even have destroyed it, hence the test below.
    if ((layout->style & WS_VISIBLE) && !dialog->get(&State::result))
        WinShowWindow(hwnd, TRUE);
    return WinIsWindow(hwnd) ? hwnd : NULLHANDLE;
}

ULONG WinProcessDlg(HWND dialog)
{
    const auto window = findWindow(dialog);
    if (!window)
        return DID_ERROR;
    runModalLoop(dialog);
    // Taking the result out lets the same dialog be run again without finding the old answer. A
    // loop that ended without WinDismissDlg counts as cancelled.
    return window->update([](State& state) { return std::exchange(state.result, std::nullopt); }).value_or(DID_CANCEL);
}

BOOL WinDismissDlg(HWND dialog, ULONG result)
{
    const auto window = findWindow(dialog);
    if (!window)
        return FALSE;
    // The result must be stored before the loop ends, since WinProcessDlg reads it next. The
    // dialog is only hidden, so its items can still be queried until the caller destroys it.
    window->update([&](State& state) { state.result = result; });
    endModalLoop(dialog);
    WinShowWindow(dialog, FALSE);
    return TRUE;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id, PVOID creationData)
{
    const HWND dialog = WinLoadDlg(parent, owner, procedure, module, id, creationData);
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // A dialog inside another window is a page: its commands are swallowed here, as it has no
    // modal loop of its own to end.
    const bool isPage = WinQueryWindow(hwnd, QW_PARENT) != HWND_DESKTOP;
    switch (msg) {
    case WM_COMMAND:
    case WM_CLOSE:
        if (!isPage)
            WinDismissDlg(hwnd, msg == WM_COMMAND ? SHORT1FROMMP(mp1) : DID_CANCEL);
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE)
            return WinSendMsg(hwnd, WM_COMMAND, DID_CANCEL, CMDSRC_OTHER);
        break;
    case WM_CHAR:
        // Only the outermost dialog works the keys, because its items include those of its pages;
        // a page would keep the Tab key going round within itself.
        if (!isInsideDialog(hwnd) && handleDialogKey(hwnd, Key(mp1, mp2)))
            return TRUE;
        break;
    }
    return controlProcedure(hwnd, msg, mp1, mp2);
}

BOOL WinMapDlgPoints(POINTL* points, ULONG count, BOOL toPixels)
{
    const QSizeF unit = dialogUnit();
    const QSizeF factor = toPixels ? unit : QSizeF(1 / unit.width(), 1 / unit.height());
    // Rounding loses a little on the way back: at 1.75 pixels to the unit, 6 pixels become 3
    // units, which become 5 pixels.
    for (POINTL& point : std::span(points, count))
        point = {qRound(point.x * factor.width()), qRound(point.y * factor.height())};
    return TRUE;
}
