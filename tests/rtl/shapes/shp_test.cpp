/*
 * Tests windows that take the outline of a bitmap. The bitmap is cut into rectangles, region
 * windows show the pieces, and the shape window itself stays hidden while it places them and
 * passes clicks to its owner. The last test loads such a shape as a logo, centres it on the
 * desktop and drags it, so it relies on the behaviour that the earlier tests check piece by piece.
 */
#include "rtl/helpers/window/shp.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/support/canvas.h"
#include "tests/support/system.h"

#include <os2/resources.h>

using namespace test;

namespace {

constexpr ULONG LogoId = 1;

std::vector<HWND> regionsIn(HWND parent)
{
    auto regions = os2::childWindows(parent);
    std::erase_if(regions, [](HWND hwnd) { return WinQueryClassName(hwnd) != WC_SHAPEREGION; });
    // Sorted by handle, so that an index into the result does not depend on the order in which the
    // windows are listed.
    std::ranges::sort(regions);
    return regions;
}

using Shape = WindowTest;

TEST_F(Shape, IsCutIntoRunsThatGrowUpwards)
{
    // Pictures have the top row first, rectangles count from the bottom. Equal runs in
    // neighbouring rows merge, whatever their colours. In the last case the red left column is
    // taken as background, so the white column is the shape. A blank picture gives an empty list,
    // not a failure.
    const struct {
        Picture picture;
        SHAPERECTS expected;
    } cases[] = {
        {{"...", "..."}, {}},
        {{".RG.", ".BB.", "...."}, {{1, 1, 3, 3}}},
        {{".R.", "RRR", ".R."}, {{1, 0, 2, 1}, {0, 1, 3, 2}, {1, 2, 2, 3}}},
        {{".R.R", "....", ".R.R", ".R.R"}, {{1, 0, 2, 2}, {3, 0, 4, 2}, {1, 3, 2, 4}, {3, 3, 4, 4}}},
        {{"R.", "R."}, {{1, 0, 2, 2}}},
    };
    const std::map<char, LONG> colors = {{'.', White}, {'R', Red}, {'G', Green}, {'B', Blue}};
    for (const auto& [picture, expected] : cases) {
        const BITMAPINFOHEADER header{LONG(picture[0].size()), LONG(picture.size())};
        const Canvas canvas(header.cx, header.cy);
        for (LONG y = 0; y < header.cy; ++y)
            for (LONG x = 0; x < header.cx; ++x)
                WinFillRect(canvas, {x, y, x + 1, y + 1}, colors.at(picture[header.cy - 1 - y][x]));
        EXPECT_EQ(shpBitmapToRects(canvas, header), expected) << picture[0];
    }
    EXPECT_FALSE(shpBitmapToRects(NULLHANDLE, {1, 1}));
}

TEST_F(Shape, MovesAsOneAndPassesClicksToItsOwner)
{
    // Static, because the window procedure is a lambda without captures and could not reach a
    // local variable.
    static std::vector<ULONG> received;
    const Window host = createHostWindow(200, 100, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1CLICK || msg == WM_SINGLESELECT)
            received.push_back(msg);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    });
    const auto create = [&](SHAPEWINDATA data) {
        return WinCreateWindow(host, WC_SHAPE, "", WS_VISIBLE, 5, 5, 0, 0, host, HWND_TOP, 0, &data);
    };
    ASSERT_TRUE(shpRegisterClass(0));
    EXPECT_FALSE(create({40, 30}));
    const gpih::Bitmap bitmap(GpiLoadBitmap(NULLHANDLE, LogoId));
    const HWND shape = create({40, 30, NULLHANDLE, bitmap});

    // The move is obeyed, but the size of 7 by 7 is not: the shape keeps the 40 by 30 it was
    // created with. SWP_SHOW brings up the regions and not the window itself.
    WinSetWindowPos(shape, NULLHANDLE, 100, 50, 7, 7, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    EXPECT_EQ(placeOf(shape), (RECTL{100, 50, 140, 80}));
    EXPECT_FALSE(WinIsWindowVisible(shape));
    EXPECT_EQ(host.pixel({110, 50}), Red);
    EXPECT_EQ(host.pixel({139, 69}), Blue);
    EXPECT_EQ(host.pixel({109, 50}), host.pixel({0, 0}));

    host.click({120, 65});
    EXPECT_EQ(received, (std::vector{WM_BUTTON1DOWN, WM_BUTTON1CLICK, WM_SINGLESELECT}));

    // The memory space ends with this statement and lets go of the bitmap before the shape is told
    // to repaint from it.
    WinFillRect(gpih::MemorySpace(bitmap), {0, 0, 40, 30}, Green);
    // One pixel is enough to refresh the whole region it touches, so (129, 59) turns green too.
    // The region above is not touched and keeps its old blue.
    const RECTL corner{10, 0, 11, 1};
    WinSendMsg(shape, SHAPEM_UPDATE, MPFROMP(&corner));
    EXPECT_EQ(host.pixel({129, 59}), Green);
    EXPECT_EQ(host.pixel({139, 69}), Blue);

    WinDestroyWindow(shape);
    EXPECT_TRUE(os2::childWindows(host).empty());
}

TEST_F(Shape, ALogoAppearsInTheMiddleAndIsDraggedToThePointer)
{
    SHAPELOGO logo;
    // The resource id is valid here, so the failure shows that a missing file is not replaced by
    // the resource.
    EXPECT_FALSE(shpLogoLoad(0, "C:\\NONE.BMP", NULLHANDLE, LogoId, &logo));
    EXPECT_FALSE(shpLogoLoad(0, nullptr, NULLHANDLE, LogoId + 1, &logo));
    EXPECT_FALSE(logo.hps);
    std::string_view file;
    DosGetResource(NULLHANDLE, RT_BITMAP, LogoId, &file);
    writeFile("C:\\LOGO.BMP", file);
    ASSERT_TRUE(shpLogoLoad(0, "C:\\LOGO.BMP", NULLHANDLE, 0, &logo));
    ASSERT_TRUE(shpLogoShow(&logo));

    const auto regions = regionsIn(HWND_DESKTOP);
    ASSERT_EQ(regions.size(), 2u);
    const Window bar = regions[1];
    const POINTL corner{WinQuerySysValue(SV_CXSCREEN) / 2 - 20, WinQuerySysValue(SV_CYSCREEN) / 2 - 15};
    const RECTL start = RECTL{0, 10, 40, 20}.moved(corner.x, corner.y);
    EXPECT_EQ(placeOf(bar), start);
    EXPECT_EQ(bar.pixel({0, 0}), Blue);

    const auto serveUntilMoved = [&] { EXPECT_TRUE(dispatchUntil([&] { return placeOf(bar) != start; })); };
    drive(serveUntilMoved, [&] {
        bar.pressMouse({1, 1}, Button::Right);
        bar.moveMouse({30, 1});
        bar.releaseMouse({80, 40}, Button::Right);
    });
    // The button is released at (80, 40) in the bar, which itself starts 10 above the logo's
    // corner. The corner thus moves by 80 and 40 + 10 = 50.
    EXPECT_EQ(placeOf(bar), start.moved(80, 50)) << "the logo's corner is at the pointer";
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(WinIsWindowVisible(logo.hwndFrame));

    WinDestroyWindow(logo.hwndFrame);
    shpLogoFree(&logo);
    EXPECT_TRUE(os2::childWindows(HWND_DESKTOP).empty());
    EXPECT_FALSE(logo.hbm || logo.hps || logo.hdc);
}

} // namespace
