/*
 * Converts between coordinates that count up from the bottom left and Qt's, which count down from
 * the top left. The flipped() functions do the arithmetic for a given height, and the screen and
 * Window versions supply that height. Mapping between two windows needs no flip, as both sides
 * count upwards; it adds up the window origins along the chain of parents.
 */
#include "platform/pm/application.h"
#include "platform/pm/window.h"

namespace os2::pm {

QPoint flipped(POINTL point, LONG height)
{
    // A point names a pixel, hence the 1: at height 100, y 0 becomes 99, and 99 becomes 0 again.
    return {point.x, height - 1 - point.y};
}

POINTL flipped(QPoint point, LONG height)
{
    return {point.x(), height - 1 - point.y()};
}

QRect flipped(const RECTL& rectangle, LONG height)
{
    // Rectangles have an exclusive top edge, so no 1 is subtracted. At height 100, bottom 10 and
    // top 30 become y 70 with a height of 20, which covers rows 70 to 89.
    return {rectangle.xLeft, height - rectangle.yTop, rectangle.width(), rectangle.height()};
}

RECTL flipped(const QRect& rectangle, LONG height)
{
    const LONG top = height - rectangle.y();
    return {rectangle.x(), top - rectangle.height(), rectangle.x() + rectangle.width(), top};
}

QPoint toScreen(POINTL point)
{
    const QRect screen = screenGeometry();
    // The screen's offset is in Qt's coordinates, so it is added after the flip here and taken off
    // before the flip in fromScreen.
    return flipped(point, screen.height()) + screen.topLeft();
}

POINTL fromScreen(QPoint point)
{
    const QRect screen = screenGeometry();
    return flipped(point - screen.topLeft(), screen.height());
}

QRect toScreen(const RECTL& rectangle)
{
    const QRect screen = screenGeometry();
    return flipped(rectangle, screen.height()).translated(screen.topLeft());
}

RECTL fromScreen(const QRect& rectangle)
{
    const QRect screen = screenGeometry();
    return flipped(rectangle.translated(-screen.topLeft()), screen.height());
}

QPoint Window::toQt(POINTL point) const
{
    return flipped(point, size().cy);
}

POINTL Window::fromQt(QPoint point) const
{
    return flipped(point, size().cy);
}

QRect Window::toQt(const RECTL& rectangle) const
{
    return flipped(rectangle, size().cy);
}

RECTL Window::fromQt(const QRect& rectangle) const
{
    return flipped(rectangle, size().cy);
}

} // namespace os2::pm

namespace {

/// Where the window's bottom left corner is on the desktop.
std::optional<POINTL> originOf(HWND hwnd)
{
    // Holding the mutex for the whole walk keeps parents and positions consistent with each other.
    const std::lock_guard lock(os2::pm::windowMutex());
    POINTL origin{};
    for (auto window = os2::pm::findWindow(hwnd); window; window = os2::pm::findWindow(window->parent())) {
        // A window without a queue ends the walk, and its own position does not count. A chain
        // that breaks off earlier gives no origin.
        if (!window->queue())
            return origin;
        origin.x += window->bounds().xLeft;
        origin.y += window->bounds().yBottom;
    }
    return std::nullopt;
}

} // namespace

BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, ULONG count)
{
    const auto source = originOf(from);
    const auto target = originOf(to);
    if (!source || !target)
        return FALSE;
    // With origins (100, 50) and (30, 20), the point (5, 5) becomes (75, 35). If either window has
    // no origin, the points stay untouched.
    for (POINTL& point : std::span(points, count)) {
        point.x += source->x - target->x;
        point.y += source->y - target->y;
    }
    return TRUE;
}

BOOL WinMapWindowRect(HWND from, HWND to, RECTL* rectangle)
{
    // Mapping the point (0, 0) yields the distance between the two windows, which moves the
    // rectangle without changing its size.
    POINTL offset{};
    if (!WinMapWindowPoints(from, to, &offset))
        return FALSE;
    *rectangle = rectangle->moved(offset.x, offset.y);
    return TRUE;
}
