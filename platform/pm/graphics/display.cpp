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
            static const DisplayInfo found{qRound(screen.logicalDotsPerInch())};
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
    return index == CAPS_HORIZONTAL_FONT_RES || index == CAPS_VERTICAL_FONT_RES ? display().pixelsPerInch : 0;
}
