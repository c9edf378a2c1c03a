/*
 * Keeps bitmaps as Qt images behind handles, and copies pictures between them and presentation
 * spaces. The block transfers and WinDrawBitmap end in copyImage(), which draws through the target
 * space. Programs count in units from the lower left corner, while an image has its rows from the
 * top and may hold several pixels to a unit, so sizes and positions are converted on the way.
 * Failure travels as a null image, which addBitmap() turns into NULLHANDLE.
 */
#include "platform/pm/application.h"
#include "platform/pm/graphics/display.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/graphics/space.h"
#include "platform/pm/window.h"

#include <os2/bytes.h>
#include <os2/resources.h>

namespace os2::pm {
namespace {

/// What a .BMP file has before the information header. It ends with the offset of the bits.
constexpr std::size_t FileHeaderSize = 14;

// One table for the whole process, so a handle is good in each of its threads.
host::HandleTable<Bitmap>& bitmaps()
{
    return host::processWide<host::HandleTable<Bitmap>>();
}

// An operation without a counterpart here gives no mode, and the copy then fails.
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
    // A one-bit image is drawn in the target's colours: 0 in the background colour, 1 in the
    // foreground colour. The image is this function's own copy, so the source keeps its colours.
    if (image.depth() == 1)
        image.setColorTable({colorOf(space->backColor).rgb(), colorOf(space->color).rgb()});

    // Qt wants the source rectangle in real pixels, so it is flipped in units first and scaled
    // after. In an image 100 units high at a ratio of 2, heights 20 to 50 are rows 50 to 80 from
    // the top, and pixels 100 to 160.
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
    // The old header has 16-bit sizes and no field for compression.
    const bool old = header.read<ULONG>() == OldHeaderSize;
    const std::int64_t width = old ? header.read<USHORT>() : header.read<LONG>();
    const std::int64_t height = old ? header.read<USHORT>() : header.read<LONG>();
    const USHORT bitCount = header.skip(sizeof(USHORT)).read<USHORT>();
    const bool compressed = !old && header.read<ULONG>() != 0;
    // Lines are padded to four bytes: 10 pixels of 24 bits are 240 bits, which take 32 bytes. The
    // 64-bit types keep the product from overflowing.
    const std::int64_t lineSize = (width * bitCount + 31) / 32 * 4;
    // The line size is tested before it divides, which also turns away a width or bit count of
    // zero. A negative height means rows from the top down, so its absolute value counts.
    // Compressed bits have no fixed length to compare.
    return header.ok() && lineSize > 0 && (compressed || std::ssize(bits) / lineSize >= std::abs(height));
}

} // namespace

SIZEL sizeOf(const QImage& image)
{
    const QSize size = image.deviceIndependentSize().toSize();
    return {size.width(), size.height()};
}

LONG pixelOf(const QImage& image, POINTL position)
{
    // Aims at the middle of a unit: at a ratio of 1.5, column 1 becomes 2.25 and reads pixel 2.
    const QPointF centre = (flipped(position, sizeOf(image).cy) + QPointF(0.5, 0.5)) * image.devicePixelRatio();
    return LONG(image.pixel(int(centre.x()), int(centre.y())) & RGB_MASK);
}

QImage newImage(QSize size, QImage::Format format, QColor fill)
{
    constexpr int LongestSide = 16384;
    // Gives a null image, which paintImage() and addBitmap() both take for failure.
    if (size.isEmpty() || size.width() > LongestSide || size.height() > LongestSide)
        return {};
    // At a ratio of 2, a size of 100 by 50 gets 200 by 100 pixels, but sizeOf() still reports 100
    // by 50.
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
    // Called for its effect: Qt must be running before the image is made.
    display();
    // Rebuilds the file header that Qt's reader expects: "BM", the file's size, four zero bytes
    // and the offset of the bits. With 40 bytes of information and 160 of bits, the offset is 54
    // and the size 214.
    const auto bitsOffset = ULONG(FileHeaderSize + information.size());
    std::string file = "BM" + os2::bytesOf(ULONG(bitsOffset + bits.size())) + os2::bytesOf(ULONG(0));
    file.append(os2::bytesOf(bitsOffset)).append(information).append(bits);
    // Converted because QPainter cannot draw on an image with a colour table, and this bitmap may
    // become a space's surface.
    return addBitmap(QImage::fromData(QByteArrayView(file), "BMP").convertToFormat(QImage::Format_RGB32));
}

HBITMAP GpiLoadBitmap(HMODULE module, ULONG id)
{
    std::string_view file;
    if (DosGetResource(module, RT_BITMAP, id, &file) != NO_ERROR)
        return NULLHANDLE;
    os2::ByteReader reader(file);
    // The offset is the last field of the file header, so the reader then stands at the
    // information. An offset of 1078 leaves 1064 bytes for the header and its colour table.
    const std::uint64_t bitsOffset = reader.seek(FileHeaderSize - sizeof(ULONG)).read<ULONG>();
    const auto information = reader.bytes(bitsOffset - FileHeaderSize);
    return GpiCreateBitmapFromBits(information, reader.bytes(reader.remaining()));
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
    // NULLHANDLE is allowed and takes the bitmap out of the space; another handle must exist.
    if (!space || !space->takesBitmaps || (bitmap && !found))
        return FALSE;
    // The space shares ownership, so a bitmap deleted meanwhile lasts until the space lets go of
    // it.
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

BOOL WinDrawBitmap(HPS target, HBITMAP source, const RECTL* from, const RECTL& to, ULONG flags)
{
    BITMAPINFOHEADER header;
    if (!GpiQueryBitmapParameters(source, &header))
        return FALSE;
    const RECTL part = from ? *from : RECTL{0, 0, header.cx, header.cy};
    // Without DBM_STRETCH only the lower left corner of the target counts: a part from (10, 10) to
    // (40, 30) drawn at (100, 50) ends at (130, 70).
    const RECTL ownSize = part.moved(to.xLeft - part.xLeft, to.yBottom - part.yBottom);
    return GpiWCBitBlt(target, flags & DBM_STRETCH ? to : ownSize, source, part, ROP_SRCCOPY);
}

BOOL GpiQueryBitmapBits(HPS handle, LONG line, std::vector<LONG>* pixels)
{
    return withSpace(handle, [&](Space& space) {
        const QImage image = space.image();
        const SIZEL size = sizeOf(image);
        if (line < 0 || line >= size.cy)
            return false;
        pixels->resize(size.cx);
        for (LONG x = 0; x < size.cx; ++x)
            (*pixels)[x] = pixelOf(image, {x, line});
        return true;
    });
}
