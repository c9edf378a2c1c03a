#pragma once
/// What presentation spaces draw on.

#include "platform/base/handle_table.h"

#include <os2/bitmaps.h>

#include <QImage>
#include <QPainter>

#include <functional>

namespace os2::pm {

class Surface {
public:
    /// Gets the painter and the surface's height, for flipping y. It must not wait.
    using Drawing = std::function<void(QPainter&, LONG height)>;

    virtual ~Surface() = default;

    virtual SIZEL size() const = 0;
    /// False when there is nothing to draw on.
    virtual bool paint(const Drawing& drawing) = 0;
    /// Null when what was drawn cannot be read back.
    virtual QImage image() const { return {}; }
};

/// In the program's pixels.
SIZEL sizeOf(const QImage& image);
/// The 0xRRGGBB at a position that lies within the image.
LONG pixelOf(const QImage& image, POINTL position);
/// An image as fine as the screen; null when the size is unreasonable.
QImage newImage(QSize size, QImage::Format format, QColor fill);
bool paintImage(QImage& image, const Surface::Drawing& drawing);

class Bitmap : public Surface {
public:
    explicit Bitmap(QImage image) : m_image(std::move(image)) {}

    SIZEL size() const override { return sizeOf(m_image); }
    bool paint(const Drawing& drawing) override { return paintImage(m_image, drawing); }
    QImage image() const override { return m_image; }

private:
    QImage m_image;
};

/// NULLHANDLE for a null image.
HBITMAP addBitmap(QImage image);

/// What an HDC stands for. A memory context has no surface.
struct DeviceContext {
    std::shared_ptr<Surface> surface;
    HWND window = NULLHANDLE;
};

host::HandleTable<DeviceContext>& deviceContexts();

} // namespace os2::pm
