/*
 * Runs the screen animations and looks at what lies over the desktop afterwards. The overlay is a
 * masked Qt window, so a helper reads its colour at a desktop point, and the tests pump messages
 * until the expected colour appears or goes. Releasing the screen's presentation space is what
 * takes the zoomed bitmap away.
 */
#include "rtl/helpers/window/anim.h"
#include "rtl/helpers/window/gpih_memory.h"
#include "tests/support/canvas.h"
#include "tests/support/windows.h"

#include <QApplication>
#include <QWidget>

using namespace test;

namespace {

/// The colour that lies over the screen at a point of the desktop; -1 where the screen shows through.
LONG shownAt(POINTL point)
{
    // Desktop points count y from the bottom and Qt from the top: y = 0 becomes the last row,
    // height - 1.
    const QPoint place(point.x, WinQuerySysValue(SV_CYSCREEN) - 1 - point.y);
    for (QWidget* overlay : QApplication::topLevelWidgets())
        if (overlay->isVisible() && overlay->mask().contains(place))
            return LONG(overlay->grab({place, place}).toImage().pixel(0, 0) & RGB_MASK);
    return -1;
}

using Animation = WindowTest;

TEST_F(Animation, AZoomEndsCentredAndStaysUntilTheSpaceIsReleased)
{
    const gpih::Bitmap bitmap(GpiLoadBitmap(NULLHANDLE, 1));
    const HPS screen = WinGetPS(HWND_DESKTOP);
    EXPECT_EQ(animZoomBitmap(screen, NULLHANDLE, 30), 0u);
    // With time to spend there are several steps; with 0 only the final one is drawn.
    EXPECT_GE(animZoomBitmap(screen, bitmap, 30), 2u);
    EXPECT_EQ(animZoomBitmap(screen, bitmap, 0), 1u);

    const POINTL corner{WinQuerySysValue(SV_CXSCREEN) / 2 - 20, WinQuerySysValue(SV_CYSCREEN) / 2 - 15};
    EXPECT_TRUE(dispatchUntil([&] { return shownAt({corner.x + 10, corner.y}) == Red; }));
    EXPECT_EQ(shownAt({corner.x + 39, corner.y + 19}), Blue);
    EXPECT_EQ(shownAt({corner.x + 40, corner.y + 19}), -1);
    WinReleasePS(screen);
    EXPECT_TRUE(dispatchUntil([&] { return shownAt(corner) == -1; }));
}

TEST_F(Animation, TheScreenGoesBlackAndThePointerComesBack)
{
    const HPS screen = WinGetPS(HWND_DESKTOP);
    animScreenOff(screen, 0);
    const POINTL last{WinQuerySysValue(SV_CXSCREEN) - 1, WinQuerySysValue(SV_CYSCREEN) - 1};
    for (const POINTL point : {POINTL{0, 0}, POINTL{last.x / 2, last.y / 2}, last})
        EXPECT_EQ(shownAt(point), 0);
    // No override cursor may be left, or the pointer would stay hidden after the effect.
    EXPECT_FALSE(QApplication::overrideCursor());
    WinReleasePS(screen);
}

} // namespace
