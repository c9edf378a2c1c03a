/*
 * Checks static controls that have been turned into an animation or a bitmap display by reading
 * single pixels. The host's background is green, so green means that nothing was drawn there. The
 * animation is stepped by hand in one test and runs on its own timer in another.
 */
#include "rtl/helpers/controls/cctl_animation.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/support/canvas.h"

using namespace test;

namespace {

class AnimatedStatic : public WindowTest {
protected:
    AnimatedStatic() { WinSetPresParam(m_host, PP_BACKGROUNDCOLOR, sizeof Green, &Green); }

    const HWND m_host = createHostWindow(200, 100);
    const Window m_static = createStatic(m_host, {0, 0, 60, 40});
    const HPOINTER m_red = WinLoadPointer(NULLHANDLE, 1);
    const HPOINTER m_blue = WinLoadPointer(NULLHANDLE, 2);
};

TEST_F(AnimatedStatic, CyclesThroughItsIconsFromTheSecond)
{
    // Long enough for the real timer to stay silent, so just the posted WM_TIMER messages advance
    // the icons.
    constexpr ULONG AnHour = 3'600'000;
    const HPOINTER icons[] = {NULLHANDLE, m_red, m_blue};
    ASSERT_TRUE(ctlAnimationFromStatic(m_static, std::size(icons), icons, AnHour, TRUE));
    // Starts at index 1 and wraps around: red, blue, then the null handle, which shows the bare
    // background, then red again.
    for (const LONG color : {Red, Blue, Green, Red}) {
        EXPECT_EQ(m_static.pixel({2, 29}), color);
        EXPECT_EQ(m_static.pixel({50, 35}), Green);
        WinPostMsg(m_static, WM_TIMER, 1);
    }
}

TEST_F(AnimatedStatic, RunsOnItsTimerUntilItIsStopped)
{
    const HPOINTER icons[] = {m_red, m_blue};
    ASSERT_TRUE(ctlAnimationFromStatic(m_static, std::size(icons), icons, 1, FALSE));
    // The last argument above was FALSE, so nothing is running yet and there is nothing to stop.
    EXPECT_FALSE(ctlStopAnimation(m_static));
    ASSERT_TRUE(ctlStartAnimation(m_static));
    // Looks at the control's own record between messages, so the stop comes while red is current
    // and the pixel below must still be red.
    for (QMSG message; os2::windowData<ANIMATIONRECORD>(m_static)->currentIcon != m_red && WinGetMsg(&message);)
        WinDispatchMsg(&message);
    EXPECT_TRUE(ctlStopAnimation(m_static));
    EXPECT_EQ(m_static.pixel({2, 29}), Red);
}

TEST_F(AnimatedStatic, ShowsABitmapPlainStretchedOrHalftoned)
{
    const Window stretched = createStatic(m_host, {100, 0, 160, 40});
    ASSERT_TRUE(ctlBitmapFromStatic(m_static, FALSE) && ctlBitmapFromStatic(stretched, TRUE));
    for (const HWND hwnd : {m_static, stretched})
        WinSendMsg(hwnd, SM_SETHANDLE, gpih::Bitmap(GpiCreateBitmap(10, 10)));
    // The bitmap covers 0 to 9 in both directions, so x = 10 is already background. Stretched, it
    // reaches the last pixel of the 60 by 40 control.
    EXPECT_EQ(m_static.pixel({9, 9}), 0);
    EXPECT_EQ(m_static.pixel({10, 9}), Green);
    EXPECT_EQ(stretched.pixel({59, 39}), 0);

    WinEnableWindow(stretched, FALSE);
    // Halftoning leaves every other pixel black, which is 0, so the sum of two neighbours is Green
    // whichever of them is covered.
    EXPECT_EQ(stretched.pixel({4, 4}) + stretched.pixel({5, 4}), Green) << "one of the two is the background";
    WinEnableWindow(stretched, TRUE);
    EXPECT_EQ(stretched.pixel({4, 4}) + stretched.pixel({5, 4}), 0);
}

} // namespace
