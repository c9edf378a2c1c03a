#include "platform/pm/window.h"

namespace os2::pm {

QPoint flipped(POINTL point, LONG height)
{
    return {point.x, height - 1 - point.y};
}

POINTL flipped(QPoint point, LONG height)
{
    return {point.x(), height - 1 - point.y()};
}

QRect flipped(const RECTL& rectangle, LONG height)
{
    return {rectangle.xLeft, height - rectangle.yTop, rectangle.width(), rectangle.height()};
}

RECTL flipped(const QRect& rectangle, LONG height)
{
    const LONG top = height - rectangle.y();
    return {rectangle.x(), top - rectangle.height(), rectangle.x() + rectangle.width(), top};
}

} // namespace os2::pm
