/*
 * Plays two effects in the calling thread, which is held until they end. The zoom derives each
 * size from the time that has passed, so slow drawing means fewer frames and not a longer zoom.
 * The switch-off has a fixed series of steps, each padded to a minimum time, that first closes the
 * picture to a band and then shrinks a white bar.
 */
#include "rtl/helpers/window/anim.h"

#include <os2/pointers.h>
#include <os2/system.h>
#include <os2/threads.h>
#include <os2/windows.h>

#include <utility>

namespace {

constexpr LONG FirstZoomSize = 20;
/// The zoom's progress is counted in thousandths.
constexpr std::int64_t ZoomEnd = 1000;

constexpr ULONG StepMilliseconds = 10;
constexpr ULONG PauseMilliseconds = 500;
/// Of the band that the picture shrinks to, and of the bar that follows it.
constexpr LONG HalfThickness = 2;
constexpr LONG BarSteps = 26;

class Stopwatch {
public:
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to 4
    // it gives 10.
    ULONG elapsed() const { return DosQuerySysInfo(QSV_MS_COUNT) - m_start; }

private:
    const ULONG m_start = DosQuerySysInfo(QSV_MS_COUNT);
};

SIZEL screenSize()
{
    return {WinQuerySysValue(SV_CXSCREEN), WinQuerySysValue(SV_CYSCREEN)};
}

void drawCentred(HPS hps, HBITMAP bitmap, LONG cx, LONG cy)
{
    const SIZEL screen = screenSize();
    // A width of 200 on a screen of 1024 starts at (1024 - 200) / 2 = 412.
    WinDrawBitmap(hps, bitmap, nullptr, RECTL{0, 0, cx, cy}.moved((screen.cx - cx) / 2, (screen.cy - cy) / 2),
                  DBM_STRETCH);
}

/// One step: blacks out what lies between the two rectangles.
void shrink(HPS hps, const RECTL& outer, const RECTL& inner)
{
    const Stopwatch step;
    for (const RECTL& strip : {RECTL{outer.xLeft, outer.yBottom, inner.xLeft, outer.yTop},
                               RECTL{inner.xRight, outer.yBottom, outer.xRight, outer.yTop},
                               RECTL{outer.xLeft, outer.yBottom, outer.xRight, inner.yBottom},
                               RECTL{outer.xLeft, inner.yTop, outer.xRight, outer.yTop}})
        if (!strip.empty())
            WinFillRect(hps, strip, CLR_BLACK);
    // Only the rest of the step is slept away. Without the minimum, a step that took longer would
    // wrap to a huge pause.
    DosSleep(StepMilliseconds - std::min(step.elapsed(), StepMilliseconds));
}

void closePicture(HPS hps, const RECTL& screen, ULONG steps)
{
    const LONG middle = screen.height() / 2;
    RECTL inner = screen;
    // With a height below 2 the margin would stay 0 and the loop would never end, hence the test
    // of `middle`.
    for (std::int64_t step = 1; middle > 0 && inner.xRight >= screen.width() / 2 + HalfThickness; ++step) {
        // Counted from the full screen each time, so rounding does not add up: a middle of 384 in
        // 50 steps gives 7, then 15.
        const auto margin = LONG(middle * step / steps);
        const RECTL outer = std::exchange(inner, screen.inset(margin, margin));
        // Once the height is used up, also when it has turned negative, the band stays fixed and
        // only its sides move on.
        if (inner.height() < 2 * HalfThickness) {
            inner.yBottom = middle - HalfThickness;
            inner.yTop = middle + HalfThickness;
        }
        shrink(hps, outer, inner);
    }
}

void closeBar(HPS hps, const RECTL& screen)
{
    const LONG middle = screen.width() / 2;
    const RECTL bar{middle - HalfThickness, screen.height() / 4, middle + HalfThickness, screen.height() * 3 / 4};
    WinFillRect(hps, bar, CLR_WHITE);
    for (LONG step = 1; step <= BarSteps; ++step)
        shrink(hps, bar, bar.inset(0, bar.height() / 2 * step / BarSteps));
}

} // namespace

ULONG animZoomBitmap(HPS hps, HBITMAP bitmap, ULONG milliseconds)
{
    BITMAPINFOHEADER full;
    if (!GpiQueryBitmapParameters(bitmap, &full))
        return 0;
    ULONG frames = 0;
    const Stopwatch zoom;
    // A time of 0 skips the loop, and with it the division by zero; only the final frame is drawn.
    for (std::int64_t progress = 1; milliseconds > 0 && progress < ZoomEnd; ++frames) {
        const auto grown = [&](LONG length) {
            // A length of 220 at half time gives 200 * 500 / 1000 + 20 = 120.
            return LONG((length - FirstZoomSize) * progress / ZoomEnd + FirstZoomSize);
        };
        drawCentred(hps, bitmap, grown(full.cx), grown(full.cy));
        progress = zoom.elapsed() * ZoomEnd / milliseconds;
    }
    // The loop ends by the clock, at whatever size it had reached, so the exact size needs a frame
    // of its own.
    drawCentred(hps, bitmap, full.cx, full.cy);
    return frames + 1;
}

void animScreenOff(HPS hps, ULONG steps)
{
    const auto [width, height] = screenSize();
    const RECTL screen{0, 0, width, height};
    WinShowPointer(FALSE);
    // closePicture divides by the number of steps, so 0 is raised to 1.
    closePicture(hps, screen, std::max<ULONG>(steps, 1));
    closeBar(hps, screen);
    DosSleep(PauseMilliseconds);
    WinFillRect(hps, screen, CLR_BLACK);
    DosSleep(PauseMilliseconds);
    WinShowPointer(TRUE);
}
