/*
 * Shows what a program draws on the screen through a transparent overlay window. paint() draws
 * into an image on the caller's thread, under the mutex, and marks it as changed. show() runs on
 * the Qt thread, clears the mark and hands a copy to the overlay, which it makes when first
 * needed. Drawings in quick succession share one showing.
 */
#include "platform/pm/graphics/desktop_surface.h"

#include "platform/pm/application.h"
#include "platform/pm/at_once.h"
#include "platform/pm/qt_thread.h"

#include <QBitmap>

namespace os2::pm {
namespace {

/// A program that draws without a pause is shown this often.
constexpr std::chrono::milliseconds FrameInterval(15);

class Overlay : public QWidget {
public:
    Overlay() : QWidget(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(screenGeometry());
    }

    void present(QImage image)
    {
        m_image = std::move(image);
        // The image may have more pixels than the window has units, and the mask must fit the
        // window.
        const QRegion drawn(QBitmap::fromImage(m_image.scaled(size()).createAlphaMask()));
        // To Qt an empty mask is none.
        if (drawn.isEmpty())
            return;
        const bool isNew = !isVisible();
        setMask(drawn);
        show();
        update();
        paintNow(*this, isNew);
    }

private:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_image); }

    QImage m_image;
};

class DesktopSurface : public Surface, public std::enable_shared_from_this<DesktopSurface> {
public:
    ~DesktopSurface() override
    {
        // Takes the pointer and not the surface, which is gone when this runs.
        if (m_overlay)
            postToQtThread([overlay = m_overlay] {
                overlay->hide();
                overlay->deleteLater();
                processQtEvents();
            });
    }

    SIZEL size() const override { return sizeOf(image()); }

    QImage image() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_image;
    }

    bool paint(const Drawing& drawing) override
    {
        // The lock ends with this statement. Held any longer, it would block show(), which needs
        // it on the Qt thread while this thread waits.
        if (const std::lock_guard lock(m_mutex); !paintImage(m_image, drawing))
            return false;
        const bool wasChanged = m_changed.exchange(true);
        if (host::Clock::now() - m_lastShown.load() > FrameInterval)
            onQtThread([this] { show(); });
        else if (!wasChanged)
            postToQtThread([self = weak_from_this()] {
                if (const auto stillThere = self.lock())
                    stillThere->show();
            });
        return true;
    }

private:
    void show()
    {
        // Cleared before the image is copied, so a drawing that comes in between sets the mark
        // again and is not lost.
        if (!m_changed.exchange(false))
            return;
        if (!m_overlay)
            m_overlay = new Overlay;
        m_overlay->present(image());
        m_lastShown = host::Clock::now();
    }

    mutable std::mutex m_mutex;
    QImage m_image = newImage(screenGeometry().size(), QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    std::atomic<bool> m_changed = false;
    std::atomic<host::Clock::time_point> m_lastShown;
    /// Made, used and deleted on the Qt thread.
    Overlay* m_overlay = nullptr;
};

} // namespace

std::shared_ptr<Surface> newDesktopSurface()
{
    return std::make_shared<DesktopSurface>();
}

} // namespace os2::pm
