#pragma once

#include <QSize>

namespace os2::pm {

/// The screen as it was when it was first asked for.
struct DisplayInfo {
    QSize size;
    int depth;
    int pixelsPerInch;
    /// The screen's own pixels to one of a program's.
    qreal scale;
};

/// Starts Qt, which fonts and colours need. Any thread.
const DisplayInfo& display();

} // namespace os2::pm
