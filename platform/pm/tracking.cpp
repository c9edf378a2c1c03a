/*
 * Lets the user drag a rectangle with the mouse or the arrow keys while an outline follows it. A
 * message loop on the calling thread consumes the input and dispatches everything else. The
 * rectangle is worked out afresh from the starting one at every step, so snapping errors do not
 * add up. The caller's rectangle changes only when the drag is completed.
 */
#include "platform/pm/qt_thread.h"
#include "platform/pm/queue.h"
#include "platform/pm/window.h"

#include <QApplication>
#include <QRubberBand>

using namespace os2;
using namespace os2::pm;

namespace {

/// Shows a rectangle of the desktop, inside the window that holds it if there is one.
class Outline {
public:
    explicit Outline(const RECTL& start)
    {
        onQtThread([&] {
            QWidget* const below = QApplication::topLevelAt(toScreen(start).center());
            // A rectangle equal to the window's own, or reaching beyond it, gets a band without a
            // parent, since a child would be clipped to the window.
            const bool inside =
                below && below->geometry().contains(toScreen(start)) && below->geometry() != toScreen(start);
            m_band = new QRubberBand(QRubberBand::Rectangle, inside ? below : nullptr);
        });
        show(start);
    }
    Outline(const Outline&) = delete;
    ~Outline()
    {
        onQtThread([&] { delete m_band; });
    }

    void show(const RECTL& rectangle)
    {
        onQtThread([&] {
            // The band goes with its parent widget, and the guarded pointer is null from then on.
            if (!m_band)
                return;
            const QWidget* parent = m_band->parentWidget();
            // A child's geometry counts from its parent's corner, a free band's from the
            // desktop's.
            m_band->setGeometry(toScreen(rectangle).translated(parent ? -parent->geometry().topLeft() : QPoint()));
            m_band->show();
        });
    }

private:
    QPointer<QRubberBand> m_band;
};

// Rounds towards zero: on a grid of 8, 13 gives 8 and -13 gives -8. A grid of 0 or 1 leaves the
// distance alone, which also avoids dividing by zero.
LONG snapped(LONG distance, LONG grid)
{
    return grid > 1 ? distance / grid * grid : distance;
}

/// A boundary that is too small holds the rectangle at its left and bottom edges.
RECTL movedWithin(const TRACKINFO& track, POINTL distance)
{
    LONG dx = snapped(distance.x, track.cxGrid);
    LONG dy = snapped(distance.y, track.cyGrid);
    const RECTL& from = track.rclTrack;
    const RECTL& limit = track.rclBoundary;
    if (track.fs & TF_ALLINBOUNDARY) {
        // Limits the distance after snapping, so at the boundary the rectangle may leave the grid.
        // An edge pair 10 to 30 within 0 to 100 can move by -10 to 70. Taking the maximum last
        // lets the left and bottom limits win.
        dx = std::max(std::min(dx, limit.xRight - from.xRight), limit.xLeft - from.xLeft);
        dy = std::max(std::min(dy, limit.yTop - from.yTop), limit.yBottom - from.yBottom);
    }
    return from.moved(dx, dy);
}

POINTL stepFor(const Key& key, const TRACKINFO& track)
{
    return {(key.isPress(VK_RIGHT) - key.isPress(VK_LEFT)) * track.cxKeyboard,
            (key.isPress(VK_UP) - key.isPress(VK_DOWN)) * track.cyKeyboard};
}

bool isRelease(ULONG msg)
{
    return msg == WM_BUTTON1UP || msg == WM_BUTTON2UP || msg == WM_BUTTON3UP;
}

} // namespace

BOOL WinTrackRect(HWND hwnd, TRACKINFO* track)
{
    const auto queue = Queue::current();
    POINTL origin{};
    if (!queue || !WinMapWindowPoints(hwnd, HWND_DESKTOP, &origin) || unattended())
        return FALSE;

    // Grip and pointer start together, so the first distance is zero.
    POINTL grip = queue->latest().position;
    POINTL pointer = grip;
    RECTL rectangle = track->rclTrack;
    Outline outline(rectangle.moved(origin.x, origin.y));
    QMSG message;
    while (WinGetMsg(&message)) {
        if (!queue->latest().input) {
            WinDispatchMsg(&message);
            continue;
        }
        const Key key = message.msg == WM_CHAR ? Key(message.mp1, message.mp2) : Key(0, 0);
        if (key.isPress(VK_ESC))
            return FALSE;
        if (message.msg != WM_CHAR)
            pointer = queue->latest().position;
        // Key steps shift the grip the opposite way and not the pointer, so they survive the next
        // mouse position. A step of 8 to the right takes the grip from 100 to 92, a distance of 8.
        grip.x -= stepFor(key, *track).x;
        grip.y -= stepFor(key, *track).y;
        rectangle = movedWithin(*track, {pointer.x - grip.x, pointer.y - grip.y});
        if (isRelease(message.msg) || key.isPress(VK_NEWLINE) || key.isPress(VK_ENTER)) {
            track->rclTrack = rectangle;
            return TRUE;
        }
        outline.show(rectangle.moved(origin.x, origin.y));
    }
    // The loop ended on WM_QUIT, which must be there again for the caller's own loop to end.
    queue->putBack(message);
    return FALSE;
}
