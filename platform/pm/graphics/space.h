#pragma once

#include "platform/pm/graphics/font_set.h"
#include "platform/pm/graphics/surface.h"

#include <os2/regions.h>

#include <QPainterPath>

namespace os2::pm {

/// What an HPS stands for.
struct Space {
    Space(std::shared_ptr<Surface> target, const QFont& font) : surface(std::move(target)), fonts(font) {}

    /// Draws within the clipping, and within `limit` if there is one.
    bool draw(const Surface::Drawing& drawing, const RECTL* limit = nullptr) const;
    /// Null when there is nothing to read.
    QImage image() const { return surface ? surface->image() : QImage(); }

    /// Null in a memory space without a bitmap.
    std::shared_ptr<Surface> surface;
    const bool takesBitmaps = !surface;
    FontSet fonts;
    LONG color = SYSCLR_WINDOWTEXT;
    LONG backColor = SYSCLR_WINDOW;
    LONG lineType = LINETYPE_DEFAULT;
    LONG pattern = PATSYM_DEFAULT;
    POINTL position{};
    ARCPARAMS arc{1, 1};
    /// Since GpiBeginPath; its y grows upwards.
    std::optional<QPainterPath> path;
    /// What WinBeginPaint allows, and what the program does.
    std::optional<RECTL> updateArea;
    std::optional<RECTL> clip;
};

/// Null for a stale handle.
std::shared_ptr<Space> findSpace(HPS handle);

/// Calls `use(Space&)` and returns its success, if it tells one; FALSE for a stale handle.
template <class Use>
BOOL withSpace(HPS handle, Use use)
{
    const auto space = findSpace(handle);
    if (!space)
        return FALSE;
    if constexpr (std::is_void_v<decltype(use(*space))>) {
        use(*space);
        return TRUE;
    } else {
        return bool(use(*space));
    }
}

/// Paints every pixel, or with `halftone` every other one.
QBrush brushOf(LONG color, bool halftone);

} // namespace os2::pm
