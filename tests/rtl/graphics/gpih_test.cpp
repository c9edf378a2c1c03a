/*
 * Draws on small canvases and compares the result, pixel by pixel or by measured text size, with
 * what the helpers should produce. The pictures list the top row first, while the coordinates
 * count upwards from the bottom. Font tests follow the ids that a canvas hands out, so their calls
 * depend on the order in which they stand. Bitmap tests start from a tiny file held in memory,
 * which is damaged in one test and fitted, copied and halftoned in another.
 */
#include "rtl/helpers/window/gpih.h"

#include "tests/support/canvas.h"
#include "tests/support/system.h"

#include <os2/bytes.h>
#include <os2/windows.h>

#include <gtest/gtest.h>

using namespace test;
using namespace std::literals;

namespace {

/// Two by one pixels, red and blue, with the short header of 12 bytes.
const std::string BitmapFile = "BM\x22\0\0\0\0\0\0\0\x1A\0\0\0"
                               "\x0C\0\0\0\2\0\1\0\1\0\x18\0"
                               "\0\0\xFF\xFF\0\0\0\0"s;

// Runs the same pictures at scale 1 and 2, so the helpers must work in logical pixels. Qt takes
// the factor from the environment when its application object starts; a value set later has no
// effect.
class GpihAtScale : public testing::TestWithParam<int> {
    void SetUp() override { setenv("QT_SCALE_FACTOR", std::to_string(GetParam()).c_str(), 1); }
};
INSTANTIATE_TEST_SUITE_P(Gpih, GpihAtScale, testing::Values(1, 2));

} // namespace

TEST(Gpih, FramesStayInsideTheirRectangle)
{
    const Canvas canvas(13, 5);
    const RECTL frame{0, 0, 6, 5};
    gpihFrame3D(canvas, &frame, 2, Red, Blue);
    // The outline below gets no colour argument and takes the current one. The green dot drawn in
    // between must therefore leave the current colour as it was.
    GpiSetColor(canvas, CLR_BLACK);
    gpihDotAt(canvas, 11, 3, 3, Green);
    const RECTL outline{7, 0, 10, 3};
    gpihOutlineRect(canvas, &outline);
    EXPECT_EQ(pictureOf(canvas), (Picture{"RRRRRB....GGG", //
                                          "RRRRBB....GGG", //
                                          "RR..BB.###GGG", //
                                          "RBBBBB.#.#...", //
                                          "BBBBBB.###..."}));
}

TEST(Gpih, ScalingAColourSaturates)
{
    std::array<BYTE, 3> rgb{10, 101, 200};
    // Multiplies by 3/2: 10 becomes 15, 101 becomes 151 with the fraction dropped, and 200 would
    // be 300 but stops at 255.
    gpihScaleRGB(rgb.data(), 3, 2);
    // A divisor of 0 must leave the colour unchanged.
    gpihScaleRGB(rgb.data(), 3, 0);
    EXPECT_EQ(rgb, (std::array<BYTE, 3>{15, 151, 255}));
}

TEST(Gpih, MatchesFontsUnderTheLowestFreeId)
{
    const Canvas canvas(10, 10);
    const auto measure = [&](LONG id, LONG points, PCSZ text) {
        RECTL box{};
        EXPECT_TRUE(GpiSetCharSet(canvas, id) && gpihSetFontPointSize(canvas, points));
        GpiQueryTextBox(canvas, text, &box);
        return box;
    };

    FONTMETRICS metrics{};
    ASSERT_EQ(gpihMatchFont(canvas, 20, TRUE, "Helv", FATTR_SEL_BOLD | FATTR_SEL_ITALIC, &metrics), 1);
    EXPECT_STREQ(metrics.szFacename, "Helv Bold Italic");
    EXPECT_EQ(metrics.lMaxBaselineExt, measure(1, 20, "x").height());
    // Twice the point size gives about twice the width; the 3 pixels allow for rounding.
    EXPECT_NEAR(measure(1, 40, "Word").width(), 2 * measure(1, 20, "Word").width(), 3);

    ASSERT_EQ(gpihMatchFont(canvas, 6, TRUE, "System VIO", 0, nullptr), 2);
    EXPECT_EQ(measure(2, 6, "iiii").width(), measure(2, 6, "WWWW").width());

    // Cleared so that values from the Helv match cannot pass for results of the next call.
    metrics = {};
    // No font has a name of 100 characters. The id is still set up with a substitute, lMatch tells
    // that nothing matched, and the bold flag still takes effect.
    ASSERT_EQ(gpihMatchFont(canvas, 9, FALSE, std::string(100, 'n').c_str(), FATTR_SEL_BOLD, &metrics), 3);
    EXPECT_EQ(metrics.lMatch, 0);
    GpiSetCharSet(canvas, 3);
    GpiQueryFontMetrics(canvas, &metrics);
    EXPECT_EQ(metrics.usWeightClass, FWEIGHT_BOLD);

    // An id that is used again must not keep the widths of its old font.
    GpiDeleteSetId(canvas, 2);
    ASSERT_EQ(gpihMatchFont(canvas, 6, TRUE, "Helv", 0, nullptr), 2);
    EXPECT_LT(measure(2, 6, "iiii").width(), measure(2, 6, "WWWW").width());

    EXPECT_EQ(gpihNextFreeLcid(NULLHANDLE), -1);
    EXPECT_EQ(gpihLineHeight(NULLHANDLE, ""), 15);
}

TEST(Gpih, TakesTheWindowsFontBeforeTheDefault)
{
    WinCreateMsgQueue(NULLHANDLE);
    WinRegisterClass("Plain", WinDefWindowProc, 0, 0);
    const HWND parent = WinCreateWindow(HWND_DESKTOP, "Plain", "", 0, 0, 0, 9, 9, NULLHANDLE, HWND_TOP, 1);
    const HWND child = WinCreateWindow(parent, "Plain", "", 0, 0, 0, 9, 9, NULLHANDLE, HWND_TOP, 2);
    constexpr char Font[] = "24.Courier";
    WinSetPresParam(parent, PP_FONTNAMESIZE, sizeof Font, Font);

    const Canvas canvas(10, 10);
    FONTMETRICS metrics{};
    LONG size = 0;
    // The failed call uses up no id, so the next match gets 1.
    EXPECT_EQ(gpihMatchWindowFont(child, FALSE, canvas, "no period", &metrics, &size), 0);
    EXPECT_EQ(gpihMatchWindowFont(child, FALSE, canvas, "8.Helv", &metrics, &size), 1);
    EXPECT_EQ(std::pair(size, std::string(metrics.szFacename)), std::pair(8, "Helv"s));
    // The child has no font of its own. With TRUE the one set on its parent is found and wins over
    // the default passed in, which FALSE had used.
    EXPECT_EQ(gpihMatchWindowFont(child, TRUE, canvas, "8.Helv", &metrics, &size), 2);
    EXPECT_EQ(std::pair(size, std::string(metrics.szFacename)), std::pair(24, "Courier"s));
    EXPECT_GT(gpihLineHeight(WinGetPS(child), ""), 2 * gpihLineHeight(canvas, ""));
}

TEST(Gpih, ALongTextGoesOnWhereEachPieceEnds)
{
    const Canvas canvas(10, 10);
    const std::string text(1300, 'm');
    const POINTL start{7, 3};
    EXPECT_EQ(gpihDrawLongText(canvas, &start, nullptr, 0, 0, text.c_str()), 0);
    EXPECT_NE(gpihDrawLongText(canvas, &start, nullptr, 0, LONG(text.size()), text.c_str()), 0);
    RECTL box;
    POINTL end;
    GpiQueryTextBox(canvas, text, &box);
    GpiQueryCurrentPosition(canvas, &end);
    // A piece that began in the wrong place would shift the end away from the width of the whole
    // text.
    EXPECT_NEAR(end.x, start.x + box.xRight, 2);
}

TEST(Gpih, ABadBitmapFileGivesItsError)
{
    const auto errorOf = [](PCSZ file) {
        LONG error = 0;
        EXPECT_EQ(gpihReadBitmapFile(NULLHANDLE, file, &error), NULLHANDLE);
        return error;
    };
    const auto errorFor = [&](const std::string& content) {
        writeFile("C:\\bad.bmp", content);
        return errorOf("bad.bmp");
    };
    EXPECT_EQ(errorOf("missing.bmp"), GPIH_NO_FILE);
    EXPECT_EQ(errorOf("C:\\OS2"), GPIH_CANNOT_READ);
    EXPECT_EQ(errorFor("GIF89a"), GPIH_NOT_A_BITMAP);
    // Starts at 2 because the "BM" mark must be intact to get this error. The last lengths, 32 and
    // 33, lack only padding of the pixel row and are refused as well.
    for (std::size_t length = 2; length < BitmapFile.size(); ++length)
        EXPECT_EQ(errorFor(BitmapFile.substr(0, length)), GPIH_BAD_BITMAP) << length;
    // The field at byte 10 says where the pixels start: 0 would put them inside the headers,
    // 0xFFFFFFFF far past the end.
    for (const ULONG bitsOffset : {0u, 0xFFFFFFFFu})
        EXPECT_EQ(errorFor(std::string(BitmapFile).replace(10, 4, os2::bytesOf(bitsOffset))), GPIH_BAD_BITMAP);
}

TEST_P(GpihAtScale, BitmapsAreFittedCopiedAndHalftoned)
{
    writeFile("C:\\two.bmp", BitmapFile);
    const Canvas canvas(8, 4);
    const RECTL left{0, 0, 4, 4};
    // TRUE keeps the proportions: 2 by 1 grows to 4 by 2 and is centred in the square, leaving a
    // blank row above and below.
    ASSERT_TRUE(gpihFitBitmap(canvas, gpihReadBitmapFile(canvas, "two.bmp", nullptr), nullptr, &left, TRUE));

    const RECTL part{0, 0, 4, 3};
    const RECTL right = part.moved(4, 1);
    const HBITMAP copy = gpihBitmapFromPS(NULLHANDLE, canvas, &part);
    // Green replaces the pixels whose x + y is even, counted from the copy's lower left corner.
    // Its top row RRBB has y = 2 and becomes GRGB; the row below becomes RGBG.
    ASSERT_TRUE(gpihFitBitmap(canvas, gpihHalftoneBitmap(NULLHANDLE, copy, Green), nullptr, &right, FALSE));
    EXPECT_EQ(pictureOf(canvas), (Picture{"....GRGB", //
                                          "RRBBRGBG", //
                                          "RRBBG.G.", //
                                          "........"}));
    EXPECT_EQ(gpihBitmapFromPS(NULLHANDLE, NULLHANDLE, &part), NULLHANDLE);
}

TEST_P(GpihAtScale, APointerLeavesWhatIsBehindItsClearParts)
{
    const Canvas canvas(5, 4);
    // Leaves the top row blank, so the clear parts of the pointer lie over two different
    // backgrounds and both must survive.
    WinFillRect(canvas, {0, 0, 5, 3}, Green);
    ASSERT_TRUE(gpihDrawPointer(canvas, WinLoadPointer(NULLHANDLE, 1), Red, 4));
    EXPECT_EQ(pictureOf(canvas), (Picture{"BB...", "BBGGG", "GGGGG", "GGGGG"}));
    EXPECT_FALSE(gpihDrawPointer(canvas, NULLHANDLE, Red, 4));
}
