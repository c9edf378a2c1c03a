/*
 * Draws through the OS/2 graphics calls and reads pixels, rectangles and handles back to compare
 * them with exact expectations. The tests on AtScale run at two scale factors, the last three just
 * once. Coordinates start at the bottom left, while a Picture lists its rows from the top. Where
 * fonts are involved, the expected sizes are measured at run time instead of being written down.
 */
#include "tests/support/canvas.h"
#include "tests/support/system.h"

#include <os2/fonts.h>
#include <os2/pointers.h>
#include <os2/printing.h>
#include <os2/windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

using namespace test;

namespace {

/// A program's pixels must be the same at every scale of the screen.
class AtScale : public testing::TestWithParam<int> {
    // Qt reads this variable when its application starts, so it is set ahead of the test body.
    void SetUp() override { setenv("QT_SCALE_FACTOR", std::to_string(GetParam()).c_str(), 1); }
};
INSTANTIATE_TEST_SUITE_P(Graphics, AtScale, testing::Values(1, 2));

/// The smallest rectangle around all that is not white.
RECTL inkOf(HPS space)
{
    RECTL area, ink{};
    GpiQueryPageViewport(space, &area);
    // Upper edges are exclusive, so a lone pixel at (3, 13) gives {3, 13, 4, 14}. If all is white,
    // the result stays empty.
    for (LONG y = 0; y < area.yTop; ++y)
        for (LONG x = 0; x < area.xRight; ++x)
            if (GpiQueryPel(space, {x, y}) != White)
                ink = ink.united({x, y, x + 1, y + 1});
    return ink;
}

LONG widthOf(HPS space, std::string_view text)
{
    RECTL box{};
    GpiQueryTextBox(space, text, &box);
    return box.xRight;
}

} // namespace

TEST_P(AtScale, ShapesCoverExactlyTheirPixels)
{
    const Canvas canvas(10, 5);
    WinFillRect(canvas, {0, 0, 2, 1}, Red);
    WinFillRect(canvas, {9, 4, 0, 0}, Red);

    GpiSetColor(canvas, Blue);
    GpiMove(canvas, {5, 2});
    // Box corners are inclusive and may come in either order: from (5, 2) to (3, 0) the outline
    // takes columns 3 to 5 and rows 0 to 2, leaving (4, 1) white.
    GpiBox(canvas, DRO_OUTLINE, {3, 0});
    GpiSetPattern(canvas, PATSYM_HALFTONE);
    GpiMove(canvas, {7, 0});
    GpiBox(canvas, DRO_FILL, {9, 2});

    GpiSetColor(canvas, CLR_BLACK);
    GpiMove(canvas, {0, 2});
    GpiLine(canvas, {0, 4});
    GpiSetLineType(canvas, LINETYPE_DOT);
    GpiLine(canvas, {4, 4});

    // Clips accumulate: these two leave {6, 4, 8, 5}, the two green pixels. The third shares
    // nothing with them, and the empty clip that results must stop all drawing, not count as no
    // clip.
    GpiIntersectClipRectangle(canvas, {6, 3, 20, 20});
    GpiIntersectClipRectangle(canvas, {0, 4, 8, 5});
    WinFillRect(canvas, {0, 0, 10, 5}, Green);
    GpiIntersectClipRectangle(canvas, {0, 0, 1, 1});
    WinFillRect(canvas, {0, 0, 10, 5}, Red);

    EXPECT_EQ(pictureOf(canvas), (Picture{"#.#.#.GG..", //
                                          "#.........", //
                                          "#..BBB..B.", //
                                          "...B.B.B.B", //
                                          "RR.BBB..B."}));
}

TEST_P(AtScale, PaintingAWindowIsClippedToWhatIsInvalid)
{
    WinCreateMsgQueue(NULLHANDLE);
    WinRegisterClass("Plain", WinDefWindowProc, 0, 0);
    const HWND window = WinCreateWindow(HWND_DESKTOP, "Plain", "", WS_VISIBLE, 0, 0, 4, 3, NULLHANDLE, HWND_TOP, 1);
    const HPS lasting = GpiCreatePS(WinOpenWindowDC(window));
    WinFillRect(lasting, {0, 0, 4, 3}, Red);
    // A new window is invalid as a whole. Without this the update rectangle would be larger than
    // the one invalidated below.
    WinValidateRect(window, nullptr);

    const RECTL invalid{1, 0, 3, 2};
    RECTL update;
    WinInvalidateRect(window, &invalid, FALSE);
    const HPS painting = WinBeginPaint(window, &update);
    // This must not lift the limit of the update area, so blue reaches just columns 1 and 2 of the
    // lower two rows.
    GpiResetClip(painting);
    WinFillRect(painting, {0, 0, 4, 3}, Blue);
    WinEndPaint(painting);
    EXPECT_EQ(update, invalid);
    EXPECT_FALSE(WinQueryUpdateRect(window, &update));
    EXPECT_EQ(pictureOf(lasting), (Picture{"RRRR", "RBBR", "RBBR"}));

    WinDestroyWindow(window);
    EXPECT_FALSE(WinFillRect(painting, invalid, Red));
    EXPECT_FALSE(WinFillRect(lasting, invalid, Red));
}

TEST_P(AtScale, AnIconIsDrawnFromThePictureThatFitsTheScreen)
{
    const Canvas canvas(40, 40);
    const HPOINTER icon = WinLoadPointer(NULLHANDLE, 1);
    ASSERT_TRUE(WinDrawPointer(canvas, 3, 5, icon, DP_MINI));
    // The coloured part is 8 by 8 and begins 8 above the y passed in. Its colour tells which
    // picture was picked.
    EXPECT_EQ(inkOf(canvas), (RECTL{3, 13, 11, 21}));
    EXPECT_EQ(GpiQueryPel(canvas, {3, 13}), GetParam() == 1 ? Red : Blue);

    EXPECT_TRUE(WinDestroyPointer(icon));
    EXPECT_FALSE(WinDrawPointer(canvas, 0, 0, icon, DP_MINI));
    EXPECT_EQ(WinLoadPointer(NULLHANDLE, 2), NULLHANDLE);
}

TEST_P(AtScale, TextIsDrawnWhereItIsMeasured)
{
    const Canvas canvas(400, 30);
    const std::string text = "Hug AVATAR, office \x8E\x99\x9A and a good many more words: H";
    RECTL box;
    GpiQueryTextBox(canvas, text, &box);
    GpiMove(canvas, {5, 10});
    GpiCharString(canvas, text);

    POINTL end;
    GpiQueryCurrentPosition(canvas, &end);
    EXPECT_EQ(end, (POINTL{5 + box.xRight, 10}));
    // Moved back by the starting point, the ink is comparable with the box. It must lie inside,
    // end within 2 pixels of the right edge and, because of the g, reach below the baseline.
    const RECTL ink = inkOf(canvas).moved(-5, -10);
    EXPECT_EQ(ink.united(box), box);
    EXPECT_NEAR(ink.xRight, box.xRight, 2);
    EXPECT_LT(ink.yBottom, 0);
}

TEST_P(AtScale, WordsDrawnOneByOneHaveOneUnbrokenUnderline)
{
    const Canvas canvas(60, 8);
    GpiSetColor(canvas, Red);
    GpiMove(canvas, {0, 4});
    // Blanks leave no ink but the underline. A gap of one pixel between two calls would break the
    // row of 60.
    for (int word = 0; word < 20; ++word)
        GpiCharStringPos(canvas, nullptr, CHS_UNDERSCORE, "  ");
    EXPECT_EQ(std::ranges::count(pictureOf(canvas), std::string(60, 'R')), 1);
}

TEST(Graphics, DrawTextTakesOneLineAtATime)
{
    const Canvas canvas(100, 50);
    // The width of fitting is the room given, line is the text kept, and taken counts the
    // characters used up, with the blanks or line end that follow. "one two   three" keeps 7 and
    // takes 10. "narrow" gets no room and still takes 1, so a caller that loops moves on.
    const struct {
        std::string text;
        std::string fitting;
        std::string line;
        LONG taken;
    } cases[] = {
        {"one two   three", "one two th", "one two", 10},
        {"one two three", "one two", "one two", 8},
        {"one\r\ntwo", "one two", "one", 5},
        {"\n\none", "one", "", 1},
        {"overlong", "over", "over", 4},
        {"narrow", "", "n", 1},
        {"", "one", "", 0},
    };
    for (const auto& c : cases) {
        RECTL area{0, 0, widthOf(canvas, c.fitting), 50};
        EXPECT_EQ(WinDrawText(canvas, c.text, &area, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT), c.taken) << c.text;
        EXPECT_EQ(area.width(), widthOf(canvas, c.line)) << c.text;
    }
    EXPECT_TRUE(inkOf(canvas).empty());

    RECTL area{10, 10, 90, 40};
    WinDrawText(canvas, "H", &area, Red, Blue, DT_RIGHT);
    const RECTL corner{78, 24, 90, 40};
    // An empty ink would pass the union below, so it is ruled out first.
    EXPECT_FALSE(inkOf(canvas).empty());
    EXPECT_EQ(inkOf(canvas).united(corner), corner);
    WinDrawText(canvas, std::string(100, 'W'), &area, Red, Blue, DT_ERASERECT);
    EXPECT_EQ(inkOf(canvas), area);
}

TEST(Graphics, TheWaitPointerCanBeSetAndTakenBack)
{
    const HPOINTER before = WinQueryPointer();
    const HPOINTER wait = WinQuerySysPointer(SPTR_WAIT);
    EXPECT_TRUE(WinSetPointer(wait));
    EXPECT_FALSE(WinDestroyPointer(wait));
    EXPECT_FALSE(WinSetPointer(NULLHANDLE));
    EXPECT_EQ(WinQueryPointer(), wait);
    EXPECT_TRUE(WinSetPointer(before));
    EXPECT_EQ(WinQueryPointer(), WinQuerySysPointer(SPTR_ARROW));
}

TEST(Graphics, EachEndedDocumentBecomesAFileOfItsOwnInTheSpool)
{
    const HDC printer = DevOpenPrinterDC(SplEnumQueue().at(0).name);
    const HPS space = GpiCreatePS(printer);
    EXPECT_FALSE(GpiCharString(space, "no document"));
    for (int copy = 0; copy < 2; ++copy) {
        ASSERT_TRUE(DevEscape(printer, DEVESC_STARTDOC, "../read me"));
        EXPECT_TRUE(GpiCharString(space, "first page"));
        EXPECT_TRUE(DevEscape(printer, DEVESC_NEWFRAME));
        EXPECT_TRUE(DevEscape(printer, DEVESC_ENDDOC));
    }
    // Closing the device without ending this document must leave no file of it.
    DevEscape(printer, DEVESC_STARTDOC, "abandoned");
    GpiDestroyPS(space);
    DevCloseDC(printer);

    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(systemDirectory() / "spool")) {
        names.insert(entry.path().filename());
        const std::string pdf(std::istreambuf_iterator<char>(std::ifstream(entry.path()).rdbuf()), {});
        EXPECT_TRUE(pdf.starts_with("%PDF") && pdf.find("/Count 2") != pdf.npos);
    }
    // Dots, slash and blank turn into underscores, and a number keeps equal titles apart.
    EXPECT_EQ(names, (std::set<std::string>{"___read_me.1.pdf", "___read_me.2.pdf"}));
}
