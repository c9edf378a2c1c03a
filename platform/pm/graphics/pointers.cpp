/*
 * Hands out handles for icons and for the host's mouse pointers, shows one of them as the
 * application's override cursor, and draws icons into presentation spaces. A single Mouse object
 * holds the shown handle, the count of hidings and the cached system handles. What touches it, or
 * a pointer's lazily made info, goes through onQtThread; loading and drawing run on the caller's
 * thread.
 */
#include "platform/pm/application.h"
#include "platform/pm/graphics/display.h"
#include "platform/pm/graphics/icons.h"
#include "platform/pm/graphics/space.h"
#include "platform/pm/qt_thread.h"
#include "platform/pm/window.h"

#include <os2/templates.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

using namespace os2::pm;

namespace {

/// The host does not tell the size of its mouse pointers; this is the usual one.
constexpr LONG HostPointerSize = 24;

int inScreenPixels(LONG length)
{
    // At a ratio of 1.5, a length of 32 becomes 48.
    return qRound(length * screenPixelRatio());
}

std::optional<Pointer> makeSystemPointer(LONG index)
{
    switch (index) {
    case SPTR_ARROW: return Pointer{{}, Qt::ArrowCursor, true};
    case SPTR_WAIT: return Pointer{{}, Qt::WaitCursor, true};
    case SPTR_SIZEWE: return Pointer{{}, Qt::SizeHorCursor, true};
    case SPTR_SIZENS: return Pointer{{}, Qt::SizeVerCursor, true};
    case SPTR_FILE:
        QImage image = QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(IconSize).toImage();
        // The pixmap may carry the screen's ratio; with 1, the picture's size is counted in its
        // own pixels.
        image.setDevicePixelRatio(1);
        return Pointer{{image}, std::nullopt, true};
    }
    return std::nullopt;
}

POINTERINFO makeInfo(const Pointer& pointer)
{
    // The hot spot counts y upwards, so {0, 23} is the top left corner of a pointer of 24 pixels.
    // The other shapes have theirs in the middle, at {12, 12}.
    if (pointer.shape == Qt::ArrowCursor)
        return {0, HostPointerSize - 1};
    if (pointer.shape)
        return {HostPointerSize / 2, HostPointerSize / 2};

    const int side = inScreenPixels(IconSize);
    const QImage picture = pointer.imageOf(side).convertToFormat(QImage::Format_ARGB32);
    QImage colors = newImage({IconSize, IconSize}, QImage::Format_RGB32, Qt::black);
    // Two masks of equal size, one above the other. The upper one stays 0; the lower one gets a 1
    // where the picture is less than half opaque. With a side of 48, a transparent pixel at (5,
    // 10) sets (5, 58), and its colour stays black.
    QImage masks(side, 2 * side, QImage::Format_Mono);
    masks.setDevicePixelRatio(screenPixelRatio());
    masks.fill(0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (picture.pixelColor(x, y).alphaF() < 0.5)
                masks.setPixel(x, side + y, 1);
            else
                colors.setPixel(x, y, picture.pixelColor(x, y).rgb());
    // The two bitmaps belong to the info and live until WinDestroyPointer deletes them.
    return {IconSize / 2, IconSize / 2, addBitmap(masks), addBitmap(colors)};
}

/// Shows the pointer that the program has set. With the arrow, each widget has its own again. Qt thread only.
class Mouse : public QObject {
public:
    static Mouse& instance()
    {
        static Mouse* const mouse = new Mouse;
        return *mouse;
    }

    HPOINTER systemPointer(LONG index)
    {
        // An index keeps its handle for good, so eventFilter() can tell the arrow and the wait
        // pointer by comparing handles. An unknown index is not cached and gives NULLHANDLE.
        if (m_systemPointers.contains(index))
            return m_systemPointers[index];
        const auto pointer = makeSystemPointer(index);
        return pointer ? m_systemPointers[index] = pointers().add(std::make_shared<Pointer>(*pointer)) : NULLHANDLE;
    }

    HPOINTER current() const { return m_current; }

    // A stale handle changes nothing, not even the running timer.
    bool show(HPOINTER handle)
    {
        const auto pointer = pointers().find(handle);
        if (!pointer)
            return false;
        // The program has answered the move, even if with the same pointer, so the return to the
        // arrow is called off.
        m_lapse.stop();
        if (std::exchange(m_current, handle) != handle)
            apply();
        return true;
    }

    // Hidings nest: after two of them, it takes two calls with true to see the pointer again. One
    // call too many returns false and leaves the count at 0.
    bool setVisible(bool visible)
    {
        if (visible && m_timesHidden == 0)
            return false;
        m_timesHidden += visible ? -1 : 1;
        apply();
        return true;
    }

private:
    void apply() const
    {
        // Taking the old cursor off first keeps Qt's stack of override cursors at one entry at
        // most. With the arrow, or a handle that has been destroyed, none is put back.
        QApplication::restoreOverrideCursor();
        const auto pointer = pointers().find(m_current);
        if (m_timesHidden > 0)
            QApplication::setOverrideCursor(Qt::BlankCursor);
        else if (pointer && !pointer->shape)
            QApplication::setOverrideCursor(QCursor(QPixmap::fromImage(pointer->imageOf(IconSize))));
        else if (pointer && pointer->shape != Qt::ArrowCursor)
            QApplication::setOverrideCursor(*pointer->shape);
    }

    Mouse() : QObject(qApp)
    {
        // The window's answer to a move comes through its queue; going back to the arrow before it would flicker.
        m_lapse.setInterval(std::chrono::milliseconds(100));
        // show() stops the timer, so this repeating timer fires once for each start.
        connect(&m_lapse, &QTimer::timeout, [this] { show(systemPointer(SPTR_ARROW)); });
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // A move without buttons gives the program 100 ms to set a pointer, or the arrow returns.
        // A timer that already runs is left alone, since restarting it at each move would put off
        // the arrow for as long as the mouse moves. The wait pointer stays until the program
        // replaces it.
        if (event->type() == QEvent::MouseMove && !static_cast<QMouseEvent*>(event)->buttons() && !m_lapse.isActive() &&
            m_current != systemPointer(SPTR_ARROW) && m_current != systemPointer(SPTR_WAIT))
            m_lapse.start();
        return false;
    }

    // Must be declared before m_current, whose initializer already fills this map.
    std::map<LONG, HPOINTER> m_systemPointers;
    HPOINTER m_current = systemPointer(SPTR_ARROW);
    int m_timesHidden = 0;
    QTimer m_lapse;
};

} // namespace

HPOINTER WinLoadPointer(HMODULE module, ULONG id)
{
    const auto icon = os2::loadIconTemplate(module, id);
    if (!icon || icon->images.empty())
        return NULLHANDLE;
    display();
    auto pointer = std::make_shared<Pointer>();
    for (const auto& xpm : icon->images)
        if (pointer->images.emplace_back(QImage::fromData(QByteArrayView(xpm), "XPM")).isNull())
            return NULLHANDLE;
    // Keeps the ascending order that Pointer promises. One picture that cannot be read has already
    // made the whole load fail.
    std::ranges::sort(pointer->images, {}, &QImage::width);
    return pointers().add(pointer);
}

BOOL WinDestroyPointer(HPOINTER handle)
{
    return onQtThread([&] {
        const auto pointer = pointers().find(handle);
        // System pointers stay, because Mouse goes on handing out their cached handles.
        if (!pointer || pointer->isSystem)
            return FALSE;
        if (pointer->info) {
            GpiDeleteBitmap(pointer->info->hbmPointer);
            GpiDeleteBitmap(pointer->info->hbmColor);
        }
        pointers().remove(handle);
        return TRUE;
    });
}

HPOINTER WinQuerySysPointer(LONG index)
{
    return onQtThread([&] { return Mouse::instance().systemPointer(index); });
}

BOOL WinQueryPointerInfo(HPOINTER handle, POINTERINFO* info)
{
    return onQtThread([&] {
        const auto pointer = pointers().find(handle);
        if (!pointer)
            return FALSE;
        // Made once, so repeated queries return the same bitmap handles.
        if (!pointer->info)
            pointer->info = makeInfo(*pointer);
        *info = *pointer->info;
        return TRUE;
    });
}

BOOL WinSetPointer(HPOINTER pointer)
{
    return onQtThread([&] { return Mouse::instance().show(pointer); });
}

HPOINTER WinQueryPointer()
{
    return onQtThread([] { return Mouse::instance().current(); });
}

BOOL WinShowPointer(BOOL show)
{
    return onQtThread([&] { return Mouse::instance().setVisible(show); });
}

BOOL WinDrawPointer(HPS handle, LONG x, LONG y, HPOINTER icon, ULONG flags)
{
    const auto space = findSpace(handle);
    const auto pointer = pointers().find(icon);
    // A system pointer that is only a shape has no picture to draw.
    if (!space || !pointer || pointer->images.empty())
        return FALSE;
    const LONG side = flags & DP_MINI ? MiniIconSize : IconSize;
    // The picture is made in screen pixels but placed in program pixels: at a ratio of 1.5, a side
    // of 32 gets a picture of 48, which needs no further scaling.
    const QImage image = pointer->imageOf(inScreenPixels(side));
    return space->draw([&](QPainter& painter, LONG height) {
        painter.drawImage(flipped(RECTL{x, y, x + side, y + side}, height), image);
    });
}
