#include "platform/pm/application.h"
#include "platform/pm/graphics/display.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/graphics/space.h"
#include "platform/pm/window.h"

#include <os2/bytes.h>

namespace os2::pm {
namespace {

host::HandleTable<Bitmap>& bitmaps()
{
    return host::processWide<host::HandleTable<Bitmap>>();
}

std::optional<QPainter::CompositionMode> modeFor(LONG operation)
{
    switch (operation) {
    case ROP_SRCCOPY: return QPainter::CompositionMode_SourceOver;
    case ROP_SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case ROP_SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case ROP_SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    }
    return std::nullopt;
}

bool copyImage(HPS target, const RECTL& to, QImage image, const RECTL& from, LONG operation)
{
    const auto space = findSpace(target);
    const auto mode = modeFor(operation);
    if (!space || !mode || image.isNull() || to.empty() || from.empty())
        return false;
    if (image.depth() == 1)
        image.setColorTable({colorOf(space->backColor).rgb(), colorOf(space->color).rgb()});

    const qreal scale = image.devicePixelRatio();
    const QRectF source = QTransform::fromScale(scale, scale).mapRect(QRectF(flipped(from, sizeOf(image).cy)));
    return space->draw([&](QPainter& painter, LONG height) {
        // Blending would spoil a mask, and blur a picture that is only enlarged.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, operation == ROP_SRCCOPY && to.width() < from.width());
        if (operation != ROP_SRCCOPY)
            painter.setCompositionMode(*mode);
        painter.drawImage(QRectF(flipped(to, height)), image, source);
    });
}

/// Qt makes a picture even of bits that end too soon.
bool hasAllBits(std::string_view information, std::string_view bits)
{
    constexpr ULONG OldHeaderSize = 12;
    ByteReader header(information);
    const bool old = header.read<ULONG>() == OldHeaderSize;
    const std::int64_t width = old ? header.read<USHORT>() : header.read<LONG>();
    const std::int64_t height = old ? header.read<USHORT>() : header.read<LONG>();
    const USHORT bitCount = header.skip(sizeof(USHORT)).read<USHORT>();
    const bool compressed = !old && header.read<ULONG>() != 0;
    const std::int64_t lineSize = (width * bitCount + 31) / 32 * 4;
    return header.ok() && lineSize > 0 && (compressed || std::ssize(bits) / lineSize >= std::abs(height));
}

} // namespace

SIZEL sizeOf(const QImage& image)
{
    const QSize size = image.deviceIndependentSize().toSize();
    return {size.width(), size.height()};
}

QImage newImage(QSize size, QImage::Format format, QColor fill)
{
    constexpr int LongestSide = 16384;
    if (size.isEmpty() || size.width() > LongestSide || size.height() > LongestSide)
        return {};
    QImage image(size * screenPixelRatio(), format);
    image.setDevicePixelRatio(screenPixelRatio());
    image.fill(fill);
    return image;
}

bool paintImage(QImage& image, const Surface::Drawing& drawing)
{
    if (image.isNull())
        return false;
    QPainter painter(&image);
    drawing(painter, sizeOf(image).cy);
    return true;
}

HBITMAP addBitmap(QImage image)
{
    return image.isNull() ? NULLHANDLE : bitmaps().add(std::make_shared<Bitmap>(std::move(image)));
}

} // namespace os2::pm

using namespace os2::pm;

HBITMAP GpiCreateBitmap(LONG cx, LONG cy)
{
    return addBitmap(newImage({cx, cy}, QImage::Format_RGB32, Qt::black));
}

HBITMAP GpiCreateBitmapFromBits(std::string_view information, std::string_view bits)
{
    if (!hasAllBits(information, bits))
        return NULLHANDLE;
    display();
    constexpr std::size_t FileHeaderSize = 14;
    const auto bitsOffset = ULONG(FileHeaderSize + information.size());
    std::string file = "BM" + os2::bytesOf(ULONG(bitsOffset + bits.size())) + os2::bytesOf(ULONG(0));
    file.append(os2::bytesOf(bitsOffset)).append(information).append(bits);
    return addBitmap(QImage::fromData(QByteArrayView(file), "BMP").convertToFormat(QImage::Format_RGB32));
}

BOOL GpiDeleteBitmap(HBITMAP bitmap)
{
    return bitmaps().remove(bitmap) != nullptr;
}

BOOL GpiQueryBitmapParameters(HBITMAP handle, BITMAPINFOHEADER* header)
{
    const auto bitmap = bitmaps().find(handle);
    if (bitmap)
        *header = {bitmap->size().cx, bitmap->size().cy, USHORT(bitmap->image().bitPlaneCount())};
    return bitmap != nullptr;
}

BOOL GpiSetBitmap(HPS handle, HBITMAP bitmap)
{
    const auto space = findSpace(handle);
    const auto found = bitmaps().find(bitmap);
    if (!space || !space->takesBitmaps || (bitmap && !found))
        return FALSE;
    space->surface = found;
    return TRUE;
}

BOOL GpiBitBlt(HPS target, const RECTL& to, HPS source, const RECTL& from, LONG operation)
{
    const auto space = findSpace(source);
    return space && copyImage(target, to, space->image(), from, operation);
}

BOOL GpiWCBitBlt(HPS target, const RECTL& to, HBITMAP source, const RECTL& from, LONG operation)
{
    const auto bitmap = bitmaps().find(source);
    return bitmap && copyImage(target, to, bitmap->image(), from, operation);
}
