#pragma once

namespace os2::pm {

/// The screen as it was when it was first asked for.
struct DisplayInfo {
    int pixelsPerInch;
};

/// Starts Qt, which fonts and colours need. Any thread.
const DisplayInfo& display();

} // namespace os2::pm
