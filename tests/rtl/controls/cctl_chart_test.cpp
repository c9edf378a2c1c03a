/*
 * Checks a pie chart control by its pixels and by the segment it reports for a point. The fixture
 * turns a static control of 200 by 120 into a chart with a grey background, and show() sends data
 * and style together. Most points are chosen relative to the centre at (100, 60), with angles
 * running counterclockwise from the right.
 */
#include "rtl/helpers/controls/cctl_chart.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/support/canvas.h"

#include <cmath>

using namespace test;

namespace {

class Chart : public WindowTest {
protected:
    Chart()
    {
        EXPECT_TRUE(ctlChartFromStatic(m_chart));
        WinSetPresParam(m_chart, PP_BACKGROUNDCOLOR, sizeof Grey, &Grey);
    }

    void show(std::vector<double> values, CHARTSTYLE style, USHORT start = 0, USHORT sweep = 360)
    {
        // Three colours and three descriptions, so at most three values may be passed.
        const LONG colors[] = {Red, Green, Blue};
        const std::string first = "MMMM";
        const PCSZ descriptions[] = {first.c_str(), nullptr, nullptr};
        const CHARTDATA data{start, sweep, ULONG(values.size()), values.data(), colors, descriptions};
        // The data points to locals of this function, so the chart must have copied whatever it
        // needs for painting by the time it returns.
        WinSendMsg(m_chart, CHTM_SETDATA, MPFROMP(&data));
        WinSendMsg(m_chart, CHTM_SETSTYLE, MPFROMP(&style));
    }

    LONG segmentAt(POINTL point) const
    {
        return LONGFROMMP(WinSendMsg(m_chart, CHTM_SEGMENTFROMPOINT, MPFROM2SHORT(point.x, point.y)));
    }

    /// Whether anything on a stretch of a row has another colour.
    bool hasInk(POINTL from, LONG color) const
    {
        for (LONG x = from.x; x < from.x + 20; ++x)
            if (m_chart.pixel({x, from.y}) != color)
                return true;
        return false;
    }

    static constexpr LONG Grey = 0x808080;
    const Window m_host = createHostWindow(300, 200);
    const Window m_chart = createStatic(m_host, {0, 0, 200, 120});
};

TEST_F(Chart, SharesTheSweepAmongTheValues)
{
    // The values add up to 4 and share 270 degrees: 135 for the first and 67.5 for each of the
    // others. They start at 90, 225 and 292.5, which leaves the top right quarter empty. The scale
    // of 0.9 makes the horizontal radius 90, so x = 5 is outside the pie. The depth must have no
    // effect without CHART_3D.
    show({2, 1, 1}, {.ulDepth = 50, .dPieScale = 0.9}, 90, 270);
    const struct {
        POINTL point;
        LONG segment, color;
    } cases[] = {
        {{90, 100}, 0, Red},  {{40, 45}, 0, Red},    {{85, 20}, 1, Green},
        {{150, 50}, 2, Blue}, {{150, 80}, -1, Grey}, {{5, 60}, -1, Grey},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(segmentAt(c.point), c.segment) << c.point.x;
        EXPECT_EQ(m_chart.pixel(c.point), c.color) << c.point.x;
    }
    // Half the size in both directions, so (75, 25) is where (150, 50) was and must give the same
    // segment.
    WinSetWindowPos(m_chart, NULLHANDLE, 0, 0, 100, 60, SWP_SIZE);
    EXPECT_EQ(segmentAt({75, 25}), 2);
    EXPECT_FALSE(ctlChartFromStatic(m_chart));
}

TEST_F(Chart, HasDarkSidesAndDescriptions)
{
    show({1, 1}, {CHART_3D | CHART_DESCRIPTIONS, 20, 1, 1});
    // With a depth of 20 the lowest rows belong to the side of the pie, painted in a darker green.
    // The side is no segment, while y = 22 is already on the top face.
    EXPECT_EQ(m_chart.pixel({100, 10}), 0x007F00);
    EXPECT_EQ(segmentAt({100, 10}), CHART_NO_SEGMENT);
    EXPECT_EQ(segmentAt({100, 22}), 1);
    // The first segment spans the upper half, and its description is found above y = 85, not on
    // it.
    EXPECT_TRUE(hasInk({90, 102}, Red));
    EXPECT_FALSE(hasInk({90, 85}, Red));
}

TEST_F(Chart, FramesTheClickedSegmentWhileItHasTheFocus)
{
    // Lies on the line between the two halves, left of the centre, where a frame around the upper
    // segment has to pass.
    const POINTL edge{50, 60};
    show({1, 1}, {0, 0, 1});
    m_chart.click({100, 90});
    EXPECT_EQ(m_chart.pixel(edge), Red);

    show({1, 1}, {CHART_SELECTABLE, 0, 1});
    m_chart.click({100, 90});
    EXPECT_EQ(m_chart.pixel(edge), WinQuerySysColor(SYSCLR_WINDOWTEXT));
    EXPECT_EQ(m_chart.pixel({50, 62}), Red);
    WinSetFocus(m_host);
    EXPECT_EQ(m_chart.pixel(edge), Red);
}

TEST_F(Chart, ShowsNoPieForSenselessValues)
{
    // Before any data arrives the chart is white with a text, in spite of the grey set by the
    // fixture.
    EXPECT_EQ(m_chart.pixel({0, 0}), White);
    EXPECT_TRUE(hasInk({90, 60}, White)) << "no error text";
    // A sum of zero, a negative value, not a number and infinity. Each round first shows a proper
    // red pie, so that grey afterwards can come only from the bad values.
    for (const auto& values : {std::vector{0.0}, {1, -2}, {std::nan("")}, {HUGE_VAL}}) {
        show({1}, {0, 0, 1});
        ASSERT_EQ(m_chart.pixel({100, 90}), Red);
        show(values, {CHART_3D, UINT32_MAX, 1e300, -1});
        EXPECT_EQ(m_chart.pixel({100, 90}), Grey) << values[0];
    }
}

} // namespace
