// What of a window is due to be painted.

#include "platform/pm/control.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"

#include <QPainter>

using namespace os2;
using namespace os2::pm;
using State = Window::State;

namespace {

RECTL within(const Window& window, const RECTL* rectangle)
{
    const SIZEL size = window.size();
    const RECTL whole{0, 0, size.cx, size.cy};
    return rectangle ? rectangle->intersected(whole) : whole;
}

/// The smallest rectangle around what is left of `area` without `hole`.
RECTL without(const RECTL& area, const RECTL& hole)
{
    // QRegion counts y downwards, hence the flip there and back. (0, 0, 100, 100) without (0, 20,
    // 100, 100) leaves (0, 0, 100, 20); a hole that spans no full side leaves the whole area.
    const auto region = [](const RECTL& r) { return QRegion(flipped(r, 0)); };
    return flipped(region(area).subtracted(region(hole)).boundingRect(), 0);
}

void moveContents(QImage& image, const QRect& area, QPoint offset)
{
    const qreal ratio = image.devicePixelRatio();
    // Copied first because source and target overlap. copy() counts in pixels while the painter
    // counts in logical units, so only the copy needs scaling.
    const QImage contents = image.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
    QPainter painter(&image);
    // The clip keeps the move from spilling outside `area`. Source mode replaces the pixels, alpha
    // included, where the default would blend them.
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft() + offset, contents);
}

} // namespace

BOOL WinInvalidateRect(HWND hwnd, const RECTL* rectangle, BOOL withChildren)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return FALSE;
    const RECTL area = within(*window, rectangle);
    // A control that is not subclassed leaves its painting to Qt.
    if (window->isRealized() && !area.empty() && window->get(&State::procedure) != controlProcedure) {
        // Grows to the rectangle around both parts. It is recorded for a hidden window too, but a
        // paint is scheduled only for a visible one.
        window->update([&](State& state) { state.invalid = state.invalid.united(area); });
        if (WinIsWindowVisible(hwnd))
            window->queue()->schedulePaint(hwnd);
    }
    if (withChildren)
        for (const HWND child : childWindows(hwnd)) {
            // Each child gets the area in its own coordinates and clips it to its own size; a null
            // rectangle is passed on as null and stands for the whole child.
            RECTL share = area;
            WinMapWindowRect(hwnd, child, &share);
            WinInvalidateRect(child, rectangle ? &share : nullptr, TRUE);
        }
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* rectangle)
{
    const auto window = findWindow(hwnd);
    if (window)
        window->update([&](State& state) { state.invalid = rectangle ? without(state.invalid, *rectangle) : RECTL{}; });
    return window != nullptr;
}

BOOL WinQueryUpdateRect(HWND hwnd, RECTL* rectangle)
{
    RECTL invalid{};
    if (const auto window = findWindow(hwnd)) {
        invalid = window->get(&State::invalid);
        // Clipped again, as the window may have become smaller since the area was recorded.
        invalid = within(*window, &invalid);
    }
    if (rectangle)
        *rectangle = invalid;
    return !invalid.empty();
}

BOOL WinUpdateWindow(HWND hwnd)
{
    if (!WinIsWindowVisible(hwnd))
        return WinIsWindow(hwnd);
    if (WinQueryUpdateRect(hwnd, nullptr))
        WinSendMsg(hwnd, WM_PAINT);
    for (const HWND child : childWindows(hwnd))
        WinUpdateWindow(child);
    return TRUE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable)
{
    const auto window = findWindow(hwnd);
    if (window)
        withWidget(*window, [&](QWidget& widget) { widget.setUpdatesEnabled(enable); });
    return window != nullptr;
}

BOOL WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* rectangle)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return FALSE;
    const RECTL area = within(*window, rectangle);
    dx = std::clamp(dx, -area.width(), area.width());
    dy = std::clamp(dy, -area.height(), area.height());

    bool exact = true;
    const QRect qtArea = window->toQt(area);
    window->draw([&](QImage& image) {
        // At a scale like 1.5, text would come to lie between the pixels.
        exact = image.devicePixelRatio() == std::floor(image.devicePixelRatio());
        // dy counts upwards and Qt's y downwards, hence the sign.
        moveContents(image, qtArea, {dx, -dy});
    });
    // What was due to be painted has moved along.
    const RECTL stale = window->get(&State::invalid).intersected(area).moved(dx, dy).intersected(area);
    // Scrolling a 100 by 100 area by a dy of 20 uncovers (0, 0, 100, 20). A slanting move uncovers
    // an L shape, whose surrounding rectangle is the whole area.
    const RECTL uncovered = exact ? without(area, area.moved(dx, dy)).united(stale) : area;
    return WinInvalidateRect(hwnd, &uncovered, FALSE);
}
