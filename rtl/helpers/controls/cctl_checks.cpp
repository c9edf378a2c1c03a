/*
 * Turns a container of a dialog into a tree whose records can have check boxes. Two windows are
 * subclassed: the container, for mouse and keyboard, and the dialog, which draws the boxes and
 * disabled texts and handles the container's CN_ENTER. A press only marks the record as pressed;
 * the release turns it into a click, which may flip the state and posts CN_CHECKCLICKED to the
 * dialog. The functions at the end find records by item id and change them without such a message.
 * Both window procedures look up the old procedure in a process-wide list guarded by a mutex.
 */
#include "rtl/helpers/controls/cctl_checks.h"

#include "rtl/helpers/window/cnrh.h"
#include "rtl/helpers/window/gpih_memory.h"
#include "rtl/helpers/window/winh.h"

#include <os2/semaphores.h>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr ULONG LockMilliseconds = 5000;
constexpr LONG TreeIndent = 20;

// The cells of the system's bitmap, counted from its bottom left corner.
constexpr LONG Columns = 4;
constexpr LONG PressedColumns = 2;
constexpr LONG TwoStateRow = 2;
constexpr LONG ThreeStateRow = 0;

// Records

CHECKRECORD* findRecord(HWND hwndCnr, const std::function<bool(const CHECKRECORD&)>& matches)
{
    CHECKRECORD* found = nullptr;
    // The callback is a plain function, so the lambda captures nothing; test and result travel as
    // user values and point to locals that live only during the enumeration.
    const auto visit = [](HWND, PRECORDCORE core, USERVALUE test, USERVALUE result) -> ULONG {
        auto* record = static_cast<CHECKRECORD*>(core);
        CHECKRECORD*& first = *pointerFrom<CHECKRECORD*>(result);
        if (!first && (*pointerFrom<std::function<bool(const CHECKRECORD&)>>(test))(*record))
            first = record;
        return first != nullptr;
    };
    cnrhForAllRecords(hwndCnr, nullptr, visit, MPFROMP(&matches), MPFROMP(&found));
    return found;
}

CHECKRECORD* findItem(HWND hwndCnr, USHORT itemId)
{
    return findRecord(hwndCnr, [=](const CHECKRECORD& record) { return record.usItemId == itemId; });
}

/// Null for a record without a check box.
CHECKRECORD* withBox(PRECORDCORE core)
{
    auto* record = static_cast<CHECKRECORD*>(core);
    return record && (record->flStyle & CHECK_HASBOX) ? record : nullptr;
}

/// Sets a field of the record, and has that drawn anew if it is a change.
template <class T>
void change(HWND hwndCnr, PRECORDCORE record, T& field, T value)
{
    // exchange() returns the old value, so setting the same value again sends no message.
    if (std::exchange(field, value) != value)
        WinSendMsg(hwndCnr, CM_INVALIDATERECORD, MPFROMP(&record), MPFROM2SHORT(1, CMA_ERASE));
}

ULONG withBit(ULONG bits, ULONG bit, bool on)
{
    return on ? bits | bit : bits & ~bit;
}

// Drawing

struct Boxes {
    HBITMAP bitmap;
    LONG side;
};

const Boxes& systemBoxes()
{
    // The bitmap is fetched once and kept for the life of the process. Its cells are taken as
    // square, so the width gives the side.
    static const Boxes boxes = [] {
        const HBITMAP bitmap = WinGetSysBitmap(SBMP_CHECKBOXES);
        BITMAPINFOHEADER header{};
        GpiQueryBitmapParameters(bitmap, &header);
        return Boxes{bitmap, header.cx / Columns};
    }();
    return boxes;
}

LONG backgroundOf(HWND hwndCnr)
{
    return winhGetColorParam(hwndCnr, PP_BACKGROUNDCOLOR, TRUE, SYSCLR_WINDOW);
}

BOOL drawBox(const OWNERITEM& item)
{
    const CHECKRECORD* record = withBox(item.pRecord);
    if (!record)
        return FALSE;
    const auto [bitmap, side] = systemBoxes();
    // Column 0 is unchecked and 1 is checked or indeterminate, with 2 added while pressed. A
    // checked, pressed box with a side of 13 is thus column 3, row 2, and its cell starts at (39,
    // 26).
    const LONG column = (record->usState != CHECK_OFF) + (record->flStyle & CHECK_PRESSED ? PressedColumns : 0);
    const LONG row = record->usState == CHECK_INDETERMINATE ? ThreeStateRow : TwoStateRow;
    const RECTL cell = RECTL{0, 0, side, side}.moved(column * side, row * side);

    gpih::Bitmap halftoned;
    if (item.fsAttribute & CRA_DISABLED)
        halftoned.reset(gpihHalftoneBitmap(WinQueryAnchorBlock(item.hwnd), bitmap, backgroundOf(item.hwnd)));
    return WinDrawBitmap(item.hps, halftoned ? halftoned : bitmap, &cell, item.rclItem, DBM_NORMAL);
}

/// The container has drawn the row's background, for a selected one too.
BOOL drawDisabledText(const OWNERITEM& item)
{
    // FALSE makes ownerProcedure() pass the message on, so only disabled texts are drawn here.
    if (!(item.fsAttribute & CRA_DISABLED) || !item.pRecord->pszTree)
        return FALSE;
    GpiSetColor(item.hps, item.fsAttribute & CRA_SELECTED
                              ? SYSCLR_HILITEFOREGROUND
                              : winhGetColorParam(item.hwnd, PP_FOREGROUNDCOLOR, TRUE, SYSCLR_WINDOWTEXT));
    RECTL area = item.rclItem;
    winhDrawWrappedText(item.hps, &area, item.pRecord->pszTree, DT_HALFTONE);
    return TRUE;
}

// Input

class CheckContainer {
public:
    CheckContainer(HWND hwnd, HWND owner) : m_hwnd(hwnd), m_owner(owner) {}

    void pressMouse(POINTL point);
    void moveMouse(POINTL point);
    void releaseMouse() { release(m_underMouse); }
    void space(bool down);
    /// The key's release will go to another window.
    void loseFocus() { showPressed(std::exchange(m_underSpace, nullptr), false); }
    void click(CHECKRECORD* record) const;

private:
    bool showPressed(CHECKRECORD* record, bool pressed) const;
    void release(CHECKRECORD*& pressed) const;

    const HWND m_hwnd;
    const HWND m_owner;
    // May outlive its record, so it goes through showPressed(), which compares the address with
    // the records present before reading through it.
    CHECKRECORD* m_underMouse = nullptr;
    RECTL m_box{};
    CHECKRECORD* m_underSpace = nullptr;
};

void CheckContainer::pressMouse(POINTL point)
{
    m_underMouse = withBox(cnrhFindRecordFromPoint(m_hwnd, &point, &m_box, CMA_ICON, 0));
    showPressed(m_underMouse, true);
}

void CheckContainer::moveMouse(POINTL point)
{
    // Leaving the box with the button down shows it released and coming back presses it again;
    // letting go outside is then no click.
    showPressed(m_underMouse, m_box.contains(point));
}

void CheckContainer::space(bool down)
{
    if (!down)
        return release(m_underSpace);
    // A held key repeats its press. The record of the first one is kept, even if the cursor has
    // moved since.
    if (!m_underSpace)
        m_underSpace = withBox(pointerFrom<RECORDCORE>(WinSendMsg(m_hwnd, CM_QUERYRECORDEMPHASIS, 0, CRA_CURSORED)));
    showPressed(m_underSpace, true);
}

void CheckContainer::click(CHECKRECORD* record) const
{
    if (!record)
        return;
    if (record->flRecordAttr & CRA_DISABLED) {
        WinAlarm(WA_WARNING);
        return;
    }
    // Anything but off becomes off, so an indeterminate box is cleared. Without CHECK_AUTO the
    // state is left to the program, which gets the message either way.
    if (record->flStyle & CHECK_AUTO)
        change(m_hwnd, record, record->usState, record->usState == CHECK_OFF ? CHECK_ON : CHECK_OFF);
    WinPostMsg(m_owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(m_hwnd, QWS_ID), CN_CHECKCLICKED),
               MPFROMP(record));
}

/// Returns whether it was shown pressed before. The program may have removed the record since the press.
bool CheckContainer::showPressed(CHECKRECORD* record, bool pressed) const
{
    if (!record || !findRecord(m_hwnd, [=](const CHECKRECORD& other) { return &other == record; }))
        return false;
    const bool before = record->flStyle & CHECK_PRESSED;
    change(m_hwnd, record, record->flStyle, withBit(record->flStyle, CHECK_PRESSED, pressed));
    return before;
}

void CheckContainer::release(CHECKRECORD*& pressed) const
{
    // The pointer is cleared before the click. Only a record that was still shown pressed counts,
    // so null, removed and abandoned ones do nothing.
    if (CHECKRECORD* record = std::exchange(pressed, nullptr); showPressed(record, false))
        click(record);
}

// The subclassed windows. Their words are the program's, so the process keeps a list of them.

struct Subclassed {
    // Serves windows that are not listed, and calls that do not obtain the lock.
    PFNWP oldProcedure = WinDefWindowProc;
    /// Null for an owner.
    std::shared_ptr<CheckContainer> container;
};

class WindowList {
public:
    WindowList() { DosCreateMutexSem(nullptr, &m_mutex, FALSE); }

    /// A window that is listed already stays as it is.
    bool subclass(HWND hwnd, PFNWP procedure, std::shared_ptr<CheckContainer> container)
    {
        const os2::MutexLock lock(m_mutex, LockMilliseconds);
        // A listed window counts as success, so a dialog can own several check containers; a lock
        // that is not obtained is failure.
        if (!lock || m_windows.contains(hwnd))
            return bool(lock);
        // The lock is held across the subclassing so that a message on another thread waits in
        // find() until the old procedure is entered.
        const PFNWP previous = WinSubclassWindow(hwnd, procedure);
        if (previous)
            m_windows[hwnd] = {previous, std::move(container)};
        return previous;
    }

    void restore(HWND hwnd)
    {
        if (const os2::MutexLock lock(m_mutex, LockMilliseconds); lock)
            if (const auto entry = m_windows.extract(hwnd))
                WinSubclassWindow(hwnd, entry.mapped().oldProcedure);
    }

    // Returns a copy, whose shared pointer keeps the CheckContainer alive while a message is
    // handled, even if WM_DESTROY takes the entry out of the list.
    Subclassed find(HWND hwnd) const
    {
        const os2::MutexLock lock(m_mutex, LockMilliseconds);
        return lock && m_windows.contains(hwnd) ? m_windows.at(hwnd) : Subclassed();
    }

private:
    HMTX m_mutex = NULLHANDLE;
    std::map<HWND, Subclassed> m_windows;
};

WindowList& windows()
{
    static WindowList list;
    return list;
}

MRESULT containerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto [oldProcedure, container] = windows().find(hwnd);
    // Without a container the switch sees WM_NULL and the message goes to the old procedure, which
    // was fetched before restore() can remove the entry.
    switch (container ? msg : WM_NULL) {
    case WM_BUTTON1DOWN: container->pressMouse(POINTFROMMP(mp1)); break;
    case WM_MOUSEMOVE: container->moveMouse(POINTFROMMP(mp1)); break;
    case WM_BUTTON1UP: container->releaseMouse(); break;
    case WM_CHAR:
        if (const os2::Key key(mp1, mp2); key.virtualKey == VK_SPACE) {
            container->space(key.isPress());
            return TRUE;
        }
        break;
    case WM_SETFOCUS:
        if (!mp2)
            container->loseFocus();
        break;
    case WM_DESTROY: windows().restore(hwnd); break;
    }
    return oldProcedure(hwnd, msg, mp1, mp2);
}

MRESULT ownerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const PFNWP oldProcedure = windows().find(hwnd).oldProcedure;
    // The control's id is in the low half of mp1 for both messages. Entries of owners and unlisted
    // windows have no container, so messages from other controls pass through.
    const auto sender = [&] { return windows().find(WinWindowFromID(hwnd, SHORT1FROMMP(mp1))).container; };
    switch (msg) {
    case WM_DRAWITEM:
        if (const auto* item = pointerFrom<OWNERITEM>(mp2);
            sender() && (item->idItem == CMA_ICON ? drawBox(*item) : drawDisabledText(*item)))
            return TRUE;
        break;
    case WM_CONTROL:
        // Enter or a double click on a record counts as a click on its box.
        if (const auto container = SHORT2FROMMP(mp1) == CN_ENTER ? sender() : nullptr)
            container->click(withBox(pointerFrom<NOTIFYRECORDENTER>(mp2)->pRecord));
        break;
    case WM_DESTROY: windows().restore(hwnd); break;
    }
    return oldProcedure(hwnd, msg, mp1, mp2);
}

} // namespace

BOOL ctlMakeCheckContainer(HWND hwndDialog, ULONG containerId)
{
    const HWND hwndCnr = WinWindowFromID(hwndDialog, containerId);
    const LONG side = systemBoxes().side;
    const CNRINFO info{.flWindowAttr = CV_TREE | CV_ICON | CV_MINI | CA_OWNERDRAW | CA_TREELINE,
                       .slBitmapOrIcon = {side, side},
                       .cxTreeIndent = TreeIndent};
    if (!WinSendMsg(hwndCnr, CM_SETCNRINFO, MPFROMP(&info), CMA_FLWINDOWATTR | CMA_SLBITMAPORICON | CMA_CXTREEINDENT) ||
        !windows().subclass(hwndCnr, containerProcedure, std::make_shared<CheckContainer>(hwndCnr, hwndDialog)))
        return FALSE;
    // Reached with the container already subclassed; if the dialog fails, that is undone, so that
    // no half is left behind.
    if (windows().subclass(hwndDialog, ownerProcedure, nullptr))
        return TRUE;
    windows().restore(hwndCnr);
    return FALSE;
}

BOOL ctlSetItemCheck(HWND hwndCnr, USHORT itemId, USHORT state)
{
    CHECKRECORD* record = findItem(hwndCnr, itemId);
    if (record)
        change(hwndCnr, record, record->usState, state);
    return record != nullptr;
}

LONG ctlQueryItemCheck(HWND hwndCnr, USHORT itemId)
{
    const CHECKRECORD* record = findItem(hwndCnr, itemId);
    return record ? record->usState : -1;
}

BOOL ctlEnableCheckItem(HWND hwndCnr, USHORT itemId, BOOL enable)
{
    CHECKRECORD* record = findItem(hwndCnr, itemId);
    // A disabled record keeps its check state; click() answers it with a warning sound.
    if (record)
        change(hwndCnr, record, record->flRecordAttr, withBit(record->flRecordAttr, CRA_DISABLED, !enable));
    return record != nullptr;
}
