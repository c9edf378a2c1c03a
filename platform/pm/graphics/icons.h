#pragma once

#include "platform/base/handle_table.h"

#include <os2/pointers.h>

#include <QImage>

#include <optional>

namespace os2::pm {

/// What an HPOINTER stands for: an icon's pictures, or one of the host's mouse pointers.
struct Pointer {
    /// Ascending by size.
    std::vector<QImage> images;
    std::optional<Qt::CursorShape> shape;
    bool isSystem = false;
    /// Made when it is first asked for. Qt thread only.
    std::optional<POINTERINFO> info;

    /// The picture in a square of so many pixels of the screen.
    QImage imageOf(int side) const;
};

host::HandleTable<Pointer>& pointers();

} // namespace os2::pm
