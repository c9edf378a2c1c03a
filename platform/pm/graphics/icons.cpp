/*
 * Keeps pointers behind process-wide handles and makes Qt icons from their images, scaled to the
 * sizes in use.
 */
#include "platform/pm/graphics/icons.h"

#include "platform/pm/graphics/qt_forms.h"

#include <algorithm>

namespace os2::pm {

host::HandleTable<Pointer>& pointers()
{
    return host::processWide<host::HandleTable<Pointer>>();
}

QImage Pointer::imageOf(int side) const
{
    // Needs at least one image, sorted by width. Takes the smallest that is large enough, or else
    // the largest.
    const auto largeEnough = std::ranges::lower_bound(images, side, {}, &QImage::width);
    const QImage& nearest = largeEnough == images.end() ? images.back() : *largeEnough;
    // From 16 to 32 pixels are simply doubled and stay sharp; other factors are smoothed.
    const bool wholeFactor = side % nearest.width() == 0;
    return nearest.scaled(side, side, Qt::IgnoreAspectRatio,
                          wholeFactor ? Qt::FastTransformation : Qt::SmoothTransformation);
}

QIcon iconOf(HPOINTER handle)
{
    QIcon icon;
    // Qt never enlarges an icon, so it gets every size that it is shown at.
    if (const auto pointer = pointers().find(handle); pointer && !pointer->images.empty())
        for (const int side : {MiniIconSize, IconSize, 2 * IconSize})
            icon.addPixmap(QPixmap::fromImage(pointer->imageOf(side)));
    return icon;
}

} // namespace os2::pm
