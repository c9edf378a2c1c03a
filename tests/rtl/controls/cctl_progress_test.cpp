/*
 * Turns static controls into progress bars, sends them positions and checks the pixels they paint.
 * The row helper reads one line of a bar, in which the tests count pixels of the fill colour or
 * which they compare with the same line of another bar. New bars get their pending messages
 * dispatched before a test reads them.
 */
#include "rtl/helpers/controls/cctl_progress.h"
#include "tests/rtl/controls/host_window.h"

#include <os2/graphics.h>

namespace {

class ProgressBar : public test::WindowTest {
protected:
    static constexpr LONG Width = 202;
    static constexpr LONG Height = 24;

    HWND create(ULONG attributes)
    {
        const HWND bar = test::createStatic(m_host, {0, 0, Width, Height});
        EXPECT_TRUE(ctlProgressBarFromStatic(bar, attributes));
        test::dispatchMessages();
        return bar;
    }

    static std::vector<LONG> row(HWND bar, LONG y)
    {
        std::vector<LONG> pixels;
        const HPS hps = WinGetPS(bar);
        for (LONG x = 0; x < Width; ++x)
            pixels.push_back(GpiQueryPel(hps, {x, y}));
        WinReleasePS(hps);
        return pixels;
    }

    const HWND m_host = test::createHostWindow(300, 100);
};

TEST_F(ProgressBar, FillsItsShareOfTheWell)
{
    const HWND bar = create(0);
    // The bar is 202 pixels wide and a full one shows 200 in the fill colour, so 50 of 100 gives
    // 100 and 1 of 4 gives 50. A position beyond the maximum, 150 of 100, stops at 200. Position 0
    // and a maximum of 0 both leave 2 pixels.
    const struct {
        ULONG current, maximum;
        LONG filled;
    } steps[] = {
        {0, 1, 2}, {50, 100, 100}, {150, 100, 200}, {5, 0, 2}, {3'000'000'000, 4'000'000'000, 150}, {1, 4, 50},
    };
    for (const auto& step : steps) {
        WinSendMsg(bar, CTLM_UPDATEPROGRESS, step.current, step.maximum);
        EXPECT_EQ(std::ranges::count(row(bar, Height / 2), WinQuerySysColor(SYSCLR_BUTTONMIDDLE)), step.filled)
            << step.current << " of " << step.maximum;
    }
    EXPECT_FALSE(ctlProgressBarFromStatic(NULLHANDLE, 0));
}

TEST_F(ProgressBar, LooksTheSameAfterGrowingAsWhenPaintedAnew)
{
    const HWND grown = create(PROGRESS_3D | PROGRESS_PERCENTAGE);
    const HWND fresh = create(PROGRESS_3D | PROGRESS_PERCENTAGE);
    constexpr ULONG Unit = 40'000'000; // large enough to overflow a percentage in 32 bits
    for (const ULONG percent : {9, 10, 47, 52, 99, 100}) {
        // The grown bar paints what the update itself causes, while the fresh one is invalidated
        // and painted whole. 100 * Unit is 4,000,000,000, which still fits a ULONG.
        WinSendMsg(grown, CTLM_UPDATEPROGRESS, percent * Unit, 100 * Unit);
        WinSendMsg(fresh, CTLM_UPDATEPROGRESS, percent, 100);
        WinInvalidateRect(fresh, nullptr, FALSE);
        WinUpdateWindow(fresh);
        for (LONG y = 0; y < Height; ++y)
            ASSERT_EQ(row(grown, y), row(fresh, y)) << percent << " %, row " << y;
    }
    EXPECT_NE(row(grown, Height / 2), row(grown, 3)) << "no text";
}

TEST_F(ProgressBar, ASecondCallLeavesTheBarAsItWas)
{
    const HWND bar = create(0);
    WinSetWindowText(bar, "static");
    EXPECT_FALSE(ctlProgressBarFromStatic(bar, PROGRESS_3D | PROGRESS_PERCENTAGE));
    test::dispatchMessages();
    // The attributes of the refused call must not take hold, as a percentage text in the middle
    // row would change the count.
    WinSendMsg(bar, CTLM_UPDATEPROGRESS, 50, 100);
    EXPECT_EQ(std::ranges::count(row(bar, Height / 2), WinQuerySysColor(SYSCLR_BUTTONMIDDLE)), 100);
    EXPECT_EQ(WinQueryWindowText(bar), "static") << "what it passes on reaches the static";
}

} // namespace
