/*
 * Keeps a window's stored rectangle, visibility, stacking and size state in step with its Qt
 * widget, in both directions. A request from the program is first offered to the window procedure,
 * then stored, applied to the widget and reported with WM_WINDOWPOSCHANGED. A change that comes
 * from Qt is read from the widget, stored and reported, without being applied again. Stored
 * rectangles count upwards from the parent's bottom edge and Qt's downwards from the top, so they
 * are converted on the way.
 */
#include "platform/pm/positions.h"

#include "platform/pm/at_once.h"
#include "platform/pm/control.h"
#include "platform/pm/focus.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"
#include "platform/pm/x11.h"

#include <QWindow>

#include <limits>

using namespace os2;
using namespace os2::pm;
using State = Window::State;

namespace {

constexpr ULONG SizeStates = WS_MINIMIZED | WS_MAXIMIZED;

SWP positionOf(HWND hwnd, const RECTL& bounds, ULONG flags)
{
    return {flags, bounds.height(), bounds.width(), bounds.yBottom, bounds.xLeft, HWND_TOP, hwnd};
}

bool placedByLayer(Window& window)
{
    return !window.get(&State::placedByQt) && isOnDesktop(window);
}

/// Stores the new rectangle and visibility, and returns the SWP_* of what has changed.
ULONG store(Window& window, const RECTL& bounds, bool visible)
{
    // Comparing and storing happen in one update, so that no other change slips in between. Moving
    // {10, 20, 110, 70} to {15, 20, 115, 70} yields just SWP_MOVE, since the width stays 100 and
    // the height 50.
    return window.update([&](State& state) {
        const RECTL old = std::exchange(state.bounds, bounds);
        ULONG changes = 0;
        if (old.xLeft != bounds.xLeft || old.yBottom != bounds.yBottom)
            changes |= SWP_MOVE;
        if (old.width() != bounds.width() || old.height() != bounds.height())
            changes |= SWP_SIZE;
        if (visible != bool(state.style & WS_VISIBLE)) {
            // Flipping the bit is enough, because this is reached only when it differs from the
            // wanted value.
            state.style ^= WS_VISIBLE;
            state.toldToClose = false;
            changes |= visible ? SWP_SHOW : SWP_HIDE;
        }
        return changes;
    });
}

/// Qt measures from the top, so a new height moves every child's widget.
void placeChildWidgets(Window& window)
{
    // The stored rectangles stay as they are. When a parent grows from 200 to 250, a child 20 high
    // at yBottom 10 moves from 170 to 220 in Qt's terms.
    for (const HWND hwnd : childWindows(window.handle()))
        if (const auto child = findWindow(hwnd); child && child->widget())
            placeWidget(*child);
}

void stackWidget(Window& window, QWidget& widget)
{
    const auto siblings = childWindows(window.parent());
    // The list runs from the topmost sibling down, so the one before this window is the one
    // directly above it.
    const auto place = std::ranges::find(siblings, window.handle());
    const auto above = place == siblings.begin() ? nullptr : findWindow(*std::prev(place));
    // Qt can stack a widget under a given sibling only inside a parent. A visible window that is
    // not topmost therefore goes to the bottom.
    if (!above)
        widget.raise();
    else if (!widget.isWindow() && above->widget())
        widget.stackUnder(above->widget());
    else if (widget.isVisible())
        widget.lower();
}

/// The host keeps a top-level window above its owner.
void tieToOwner(Window& window, QWidget& widget)
{
    const auto owner = findWindow(window.owner());
    const QWidget* ownerWidget = owner ? owner->topLevel()->widget() : nullptr;
    // Has Qt create the native window, without which windowHandle() may be null.
    widget.winId();
    widget.windowHandle()->setTransientParent(ownerWidget && ownerWidget->isVisible() ? ownerWidget->windowHandle()
                                                                                      : nullptr);
}

void showWidget(Window& window, QWidget& widget)
{
    const bool visible = window.style() & WS_VISIBLE;
    // The tie is set before the window appears, so that the host knows the owner when it places
    // the window.
    if (visible && window.isTopLevel())
        tieToOwner(window, widget);
    widget.setVisible(visible);
    if (visible && widget.isWindow() && widget.windowFlags().testFlag(Qt::WindowTransparentForInput))
        x11::passMouseThrough(*widget.windowHandle());
}

void setSizeState(QWidget& widget, ULONG flags)
{
    // Minimising keeps the other state bits, so that a maximised window comes back maximised. The
    // other requests replace the whole state, and SWP_RESTORE ends up as WindowNoState.
    if (flags & SWP_MINIMIZE)
        widget.setWindowState(widget.windowState() | Qt::WindowMinimized);
    else
        widget.setWindowState(flags & SWP_MAXIMIZE ? Qt::WindowMaximized : Qt::WindowNoState);
}

/// Before a top-level window appears; returns whether it is to become the active one.
bool prepareToShow(Window& window, ULONG flags)
{
    const bool activate = (flags & SWP_ACTIVATE) || wantsActivation(window);
    // The window procedure is asked before the widget is touched, and only for classes with
    // CS_HITTEST.
    const bool transparent =
        (window.windowClass().style & CS_HITTEST) && WinSendMsg(window.handle(), WM_HITTEST) == HT_TRANSPARENT;
    withWidget(window, [&](QWidget& widget) {
        widget.setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        if (transparent)
            widget.setWindowFlag(Qt::WindowTransparentForInput);
    });
    return activate;
}

// The order matters: children are placed by their parent's new height, and showing comes last, so
// that the window appears where it belongs.
void applyToWidget(Window& window, QWidget& widget, ULONG changes)
{
    if (changes & (SWP_MOVE | SWP_SIZE))
        placeWidget(window);
    if (changes & SWP_SIZE)
        placeChildWidgets(window);
    if (changes & SWP_ZORDER)
        stackWidget(window, widget);
    if (changes & (SWP_SHOW | SWP_HIDE))
        showWidget(window, widget);
}

// Stores the request before touching the widget, so that whatever runs in between already sees the
// new state. Fields whose SWP_* flag is missing come from the present position, whatever the
// request holds in them.
void carryOut(Window& window, const SWP& wanted)
{
    const SWP now = positionOf(window.handle(), window.bounds(), 0);
    const SWP& place = wanted.fl & SWP_MOVE ? wanted : now;
    const SWP& size = wanted.fl & SWP_SIZE ? wanted : now;
    // SWP_HIDE wins over SWP_SHOW; with neither, the window stays as it is.
    const bool visible = !(wanted.fl & SWP_HIDE) && ((wanted.fl & SWP_SHOW) || (window.style() & WS_VISIBLE));

    const RECTL oldBounds = window.bounds();
    ULONG changes = store(window, boundsOf(place.x, place.y, size.cx, size.cy), visible);
    // Before anything waits, since the window may be destroyed meanwhile.
    if (window.isTopLevel() && window.control() && (changes & (SWP_SHOW | SWP_HIDE)))
        window.queue()->noteShown(window.handle(), visible);
    // Restacking counts as a change even if the window ends up in the same place.
    if (wanted.fl & SWP_ZORDER) {
        link(window, window.parent(), wanted.hwndInsertBehind);
        changes |= SWP_ZORDER;
    }

    bool activate = wanted.fl & SWP_ACTIVATE;
    // The answer replaces the flag without losing it, since prepareToShow() takes SWP_ACTIVATE
    // into account.
    if (window.isTopLevel() && (changes & SWP_SHOW))
        activate = prepareToShow(window, wanted.fl);
    if (changes && isOnDesktop(window) && (window.isTopLevel() || placedByLayer(window)))
        withWidget(window, [&](QWidget& widget) { applyToWidget(window, widget, changes); });
    reportChange(window, changes, oldBounds);

    // The host decides on the size of a minimised or maximised window, so the result is read back
    // from the widget instead of being computed.
    if (window.isTopLevel() && (wanted.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE))) {
        withWidget(window, [&](QWidget& widget) { setSizeState(widget, wanted.fl); });
        followWidget(window);
    }
    if (activate)
        WinSetActiveWindow(window.handle());
    else if (window.isTopLevel() && (changes & SWP_HIDE))
        passActivationOn(window);
    if (changes)
        showAtOnce(window, window.isTopLevel() && (changes & SWP_SHOW));
}

/// What Qt says about a widget, in the window's terms.
struct WidgetState {
    RECTL bounds;
    RECTL normalBounds;
    bool visible;
    ULONG sizeState;
};

// The visibility of a top-level window is taken from the stored style, not from Qt, so that
// following the widget cannot show or hide it.
WidgetState stateOf(Window& window, const QWidget& widget)
{
    if (widget.isWindow())
        return {fromScreen(widget.geometry()), fromScreen(widget.normalGeometry()), bool(window.style() & WS_VISIBLE),
                widget.isMinimized() ? WS_MINIMIZED : (widget.isMaximized() ? WS_MAXIMIZED : 0)};

    // A layout may have put the widget anywhere below its parent's.
    const auto parent = findWindow(window.parent());
    const QWidget* parentWidget = parent ? parent->widget() : nullptr;
    // A widget outside its parent's has no position to report. The stored rectangle stays and the
    // window counts as hidden.
    if (!parentWidget || !parentWidget->isAncestorOf(&widget))
        return {window.bounds(), {}, false, 0};
    const QRect geometry(widget.mapTo(parentWidget, QPoint()), widget.size());
    // Asked relative to the parent, so that a child does not count as hidden merely because its
    // parent is.
    return {flipped(geometry, parentWidget->height()), {}, widget.isVisibleTo(parentWidget), 0};
}

void followSizeState(Window& window, const WidgetState& actual)
{
    const HWND hwnd = window.handle();
    // While a window is minimised or maximised, the place it will return to is kept in its window
    // words. These have 16 bits, so an x of -8 is stored as 65528 and must be read as signed.
    if (actual.sizeState && !actual.normalBounds.empty()) {
        const SWP normal = positionOf(hwnd, actual.normalBounds, 0);
        for (const auto& [index, value] : {std::pair{QWS_XRESTORE, normal.x}, std::pair{QWS_YRESTORE, normal.y},
                                           std::pair{QWS_CXRESTORE, normal.cx}, std::pair{QWS_CYRESTORE, normal.cy}})
            WinSetWindowUShort(hwnd, index, static_cast<USHORT>(value));
    }
    // Without a real change of state no message goes out; this also keeps repeated calls from
    // reporting the same thing twice.
    if ((window.style() & SizeStates) == actual.sizeState)
        return;
    // The style is changed before the message is sent, so that the window procedure sees the new
    // state.
    window.update([&](State& state) { state.style = (state.style & ~SizeStates) | actual.sizeState; });

    // Whatever comes back from being minimised is restored, to whichever size.
    ULONG flags = actual.sizeState == WS_MINIMIZED ? SWP_MINIMIZE : SWP_RESTORE;
    if (actual.sizeState == WS_MAXIMIZED)
        flags |= SWP_MAXIMIZE;
    const SWP position = positionOf(hwnd, actual.bounds, flags);
    WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&position));
}

} // namespace

namespace os2::pm {

// For example x = 40000 becomes 32767 and cx = -5 becomes 0. Position and size are limited
// separately, so the right or top edge can still reach 65534.
RECTL boundsOf(LONG x, LONG y, LONG cx, LONG cy)
{
    constexpr LONG Limit = std::numeric_limits<SHORT>::max();
    x = std::clamp(x, -Limit, Limit);
    y = std::clamp(y, -Limit, Limit);
    return {x, y, x + std::clamp(cx, 0, Limit), y + std::clamp(cy, 0, Limit)};
}

void reportChange(Window& window, ULONG changes, const RECTL& oldBounds)
{
    if (!changes)
        return;
    const HWND hwnd = window.handle();
    // A mere move or restacking leaves the contents valid.
    if (changes & (SWP_SIZE | SWP_SHOW))
        WinInvalidateRect(hwnd, nullptr, (changes & SWP_SHOW) != 0);
    // The procedure gets a pointer to two entries: the new position with the flags of what
    // changed, then the old one. They live on this stack, so they hold just while the message is
    // being handled.
    const SWP positions[] = {positionOf(hwnd, window.bounds(), changes), positionOf(hwnd, oldBounds, 0)};
    WinSendMsg(hwnd, WM_WINDOWPOSCHANGED, MPFROMP(positions));
}

// The window must have a widget. Windows that Qt lays out itself are left alone.
void placeWidget(Window& window)
{
    const auto parent = findWindow(window.parent());
    if (!parent || !placedByLayer(window))
        return;
    // A notebook button is on loan to the notebook.
    if (!window.isTopLevel() && window.widget()->parentWidget() != parent->widget())
        return;
    const QRect geometry = window.isTopLevel() ? toScreen(window.bounds()) : parent->toQt(window.bounds());
    // A control may place its widget in its own way, or ignore the request.
    if (Control* control = window.control())
        control->place(geometry);
    else
        window.widget()->setGeometry(geometry);
}

// Puts the widget under the parent that the window now has, and must run again whenever that
// changes. A window that is not on the desktop has its widget detached and not shown, unless its
// class controls objects.
void attachWidget(Window& window)
{
    QWidget& widget = *window.widget();
    const auto parent = findWindow(window.parent());
    if (!parent || !isOnDesktop(window)) {
        if (!window.windowClass().controlsObjects)
            widget.setParent(nullptr);
        return;
    }
    if (!window.isTopLevel())
        widget.setParent(parent->widget(), Qt::Widget);
    else if (!window.control())
        widget.setParent(nullptr, Qt::ToolTip); // no border, no focus, and exactly where it is put
    else if (widget.parentWidget())
        widget.setParent(nullptr);

    // Disabling a widget in Qt disables all its children, so a frame's widget stays enabled even
    // with WS_DISABLED.
    widget.setEnabled(!(window.style() & WS_DISABLED) || isFrame(window));
    // setParent() hides a widget, so its visibility has to be applied anew. SWP_SHOW merely
    // triggers this: showWidget() goes by the style, and a hidden window stays hidden.
    applyToWidget(window, widget, SWP_MOVE | SWP_SHOW | (window.isTopLevel() ? 0 : SWP_ZORDER));
}

// The way back, from Qt to the window. The messages are sent after withWidget() has returned, so
// that window procedures do not run inside it. If there is no widget to ask, nothing changes.
void followWidget(Window& window)
{
    std::optional<WidgetState> actual;
    const RECTL oldBounds = window.bounds();
    ULONG changes = 0;
    withWidget(window, [&](QWidget& widget) {
        actual = stateOf(window, widget);
        changes = store(window, actual->bounds, actual->visible);
        if (changes & SWP_SIZE)
            placeChildWidgets(window);
    });
    if (actual)
        followSizeState(window, *actual);
    reportChange(window, changes, oldBounds);
}

} // namespace os2::pm

BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags)
{
    const auto window = findWindow(hwnd);
    if (!window || !window->queue())
        return FALSE;
    // On its own thread the change cannot cross with what the user does to the window, or with its destruction.
    if (!window->queue()->isCurrent()) {
        BOOL done = FALSE;
        window->queue()->sent().call([&] { done = WinSetWindowPos(hwnd, insertBehind, x, y, cx, cy, flags); });
        return done;
    }

    const SWP now = positionOf(hwnd, window->bounds(), 0);
    SWP wanted{flags, cy, cx, y, x, insertBehind, hwnd};
    // Fields that were not asked for get their present values, so that the procedure sees a
    // complete position in WM_ADJUSTWINDOWPOS. It may alter the structure, and what it leaves
    // there is carried out.
    if (!(flags & SWP_MOVE))
        std::tie(wanted.x, wanted.y) = std::tie(now.x, now.y);
    if (!(flags & SWP_SIZE))
        std::tie(wanted.cx, wanted.cy) = std::tie(now.cx, now.cy);
    WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&wanted));
    // The procedure may have destroyed the window while it handled the message.
    if (!WinIsWindow(hwnd))
        return FALSE;
    carryOut(*window, wanted);
    return TRUE;
}

BOOL WinSetMultWindowPos(std::span<const SWP> positions)
{
    BOOL all = TRUE;
    // A failure does not stop the rest; the result is TRUE only if every window could be placed.
    for (const SWP& to : positions)
        all &= WinSetWindowPos(to.hwnd, to.hwndInsertBehind, to.x, to.y, to.cx, to.cy, to.fl);
    return all;
}

BOOL WinShowWindow(HWND hwnd, BOOL show)
{
    // The zeros and the null handle are ignored, because the flags for move, size and order are
    // missing.
    return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, show ? SWP_SHOW : SWP_HIDE);
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* position)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return FALSE;
    const ULONG style = window->style();
    *position = positionOf(hwnd, window->bounds(),
                           SWP_MOVE | SWP_SIZE | (style & WS_VISIBLE ? SWP_SHOW : SWP_HIDE) |
                               (style & WS_MINIMIZED ? SWP_MINIMIZE : 0) | (style & WS_MAXIMIZED ? SWP_MAXIMIZE : 0));
    const auto siblings = childWindows(window->parent());
    // Names the sibling directly above; the topmost window keeps the HWND_TOP that positionOf()
    // has put there.
    if (const auto place = std::ranges::find(siblings, hwnd); place != siblings.begin())
        position->hwndInsertBehind = *std::prev(place);
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* rectangle)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return FALSE;
    // Relative to the window itself, so the lower left corner is 0, 0 wherever the window stands.
    const SIZEL size = window->size();
    *rectangle = {0, 0, size.cx, size.cy};
    return TRUE;
}
