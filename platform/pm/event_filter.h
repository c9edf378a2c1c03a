#pragma once

namespace os2::pm {

/// From now on the layer sees each of Qt's events before its receiver does. Qt thread only.
void installEventFilter();

} // namespace os2::pm
