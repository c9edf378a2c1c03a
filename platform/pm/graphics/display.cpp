#include "platform/pm/graphics/display.h"

#include "platform/pm/application.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/qt_thread.h"

#include <os2/graphics.h>

#include <QGuiApplication>
#include <QScreen>

#include <atomic>

namespace os2::pm {

const DisplayInfo& display()
{
    // No lock is held across the hand-over: the Qt thread itself might be waiting for it.
    static std::atomic<const DisplayInfo*> known;
    if (!known)
        known = onQtThread([] {
            const QScreen& screen = *QGuiApplication::primaryScreen();
            static const DisplayInfo found{screen.depth(), qRound(screen.logicalDotsPerInch())};
            return &found;
        });
    return *known;
}

} // namespace os2::pm

using namespace os2::pm;

LONG WinQuerySysColor(LONG color)
{
    display();
    return LONG(colorOf(color).rgb() & RGB_MASK);
}

LONG DevQueryCaps(LONG index)
{
    constexpr qreal MetresPerInch = 0.0254;
    constexpr int MostColorBits = 24;
    const DisplayInfo& screen = display();
    switch (index) {
    case CAPS_WIDTH: return screenGeometry().width();
    case CAPS_HEIGHT: return screenGeometry().height();
    case CAPS_HORIZONTAL_RESOLUTION:
    case CAPS_VERTICAL_RESOLUTION: return qRound(screen.pixelsPerInch / MetresPerInch);
    case CAPS_COLORS: return 1 << std::min(screen.depth, MostColorBits);
    case CAPS_COLOR_PLANES: return 1;
    case CAPS_COLOR_BITCOUNT: return screen.depth;
    case CAPS_HORIZONTAL_FONT_RES:
    case CAPS_VERTICAL_FONT_RES: return screen.pixelsPerInch;
    }
    return 0;
}
