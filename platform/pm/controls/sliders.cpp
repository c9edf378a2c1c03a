/*
 * Provides two value controls, a straight slider with ticks of chosen length and a dial that shows
 * its number. Each control class answers its own set of messages and leaves the widget to hold the
 * current value. A shared template connects the widget's signals to owner notifications, so
 * createWidget passes the new widget through reporting(). The widget classes override Qt's
 * painting where Qt's ticks or notches do not fit.
 */
#include "platform/pm/control.h"

#include <os2/sliders.h>

#include <QDial>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace os2::pm {
namespace {

/// What the two kinds share: the value, and telling the owner of it.
template <class Widget, USHORT Changed, USHORT Tracking>
class SliderControl : public WidgetControl<Widget> {
public:
    using WidgetControl<Widget>::WidgetControl;

protected:
    // Qt emits valueChanged for setValue too, so a value set by message is also reported, unless
    // it equals the current one. While the slider is held down the Tracking code is used, and its
    // release then reports the final value with Changed.
    Widget* reporting(Widget* slider)
    {
        QObject::connect(slider, &Widget::valueChanged, [=, this] {
            if (const USHORT code = slider->isSliderDown() ? Tracking : Changed; code != NotReported)
                report(code);
        });
        QObject::connect(slider, &Widget::sliderReleased, [this] { report(Changed); });
        return slider;
    }

    MRESULT value() const { return MPFROMLONG(this->widget().value()); }

    // A value outside the range is refused, where Qt would silently clamp it. With a range of 0 to
    // 10, setting 11 returns false and leaves the slider alone.
    bool setValue(LONG wanted)
    {
        Widget& slider = this->widget();
        if (wanted < slider.minimum() || wanted > slider.maximum())
            return false;
        slider.setValue(wanted);
        return true;
    }

private:
    void report(USHORT code) { this->window().notifyOwner(code, value()); }
};

/// Qt's own ticks are all of one size. These stand above the shaft, or right of it.
class Scale : public QSlider {
public:
    // The ticks start with length 0 and stay invisible until setTickSize gives them one.
    Scale(Qt::Orientation orientation, int increments) : QSlider(orientation), m_ticks(increments)
    {
        constexpr int PagesInRange = 10;
        // Values count increments from 0, so 50 increments give the range 0 to 49 and a page of 5.
        // Below 10 increments the division gives 0, and the page is raised to 1; no increments at
        // all leave the range 0 to 0.
        setRange(0, std::max(increments - 1, 0));
        setPageStep(std::max(increments / PagesInRange, 1));
    }

    bool setTickSize(USHORT tick, USHORT pixels)
    {
        if (tick == SMA_SETALLTICKS)
            std::ranges::fill(m_ticks, pixels);
        else if (tick < m_ticks.size())
            m_ticks[tick] = pixels;
        else
            return false;
        // Qt knows nothing of these lengths, so the repaint has to be asked for. The longest tick
        // also decides where the shaft lies.
        update();
        return true;
    }

private:
    bool isVertical() const { return orientation() == Qt::Vertical; }

    /// Leaves the ticks whatever room the shaft does not need, up to their length.
    void initStyleOption(QStyleOptionSlider* option) const override
    {
        QSlider::initStyleOption(option);
        // Take a horizontal slider 40 high with a thickness of 20 and a longest tick of 8: 20
        // pixels are spare, 8 are used, and the shaft's area starts 8 lower. At a height of 24 the
        // ticks get just 4. The test for an empty list is needed because the maximum of an empty
        // range is undefined.
        const int spare = (isVertical() ? width() : height()) - style()->pixelMetric(QStyle::PM_SliderThickness);
        const int room = m_ticks.empty() ? 0 : std::clamp<int>(spare, 0, std::ranges::max(m_ticks));
        option->rect.adjust(0, isVertical() ? 0 : room, isVertical() ? -room : 0, 0);
    }

    void paintEvent(QPaintEvent* event) override
    {
        // The slider is painted first and the ticks go over it.
        QSlider::paintEvent(event);
        QStyleOptionSlider option;
        initStyleOption(&option);
        QPainter painter(this);
        const QColor color = palette().color(QPalette::WindowText);
        for (int tick = 0; tick < std::ssize(m_ticks); ++tick) {
            // The style is asked where the handle would be at this value, so each tick lines up
            // with the middle of the handle whatever margins the style uses.
            option.sliderPosition = tick;
            const QRect arm = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            const int size = m_ticks[tick];
            painter.fillRect(isVertical() ? QRect(arm.right() + 1, arm.center().y(), size, 1)
                                          : QRect(arm.center().x(), arm.top() - size, 1, size),
                             color);
        }
    }

    std::vector<USHORT> m_ticks;
};

class Slider : public SliderControl<Scale, SLN_CHANGE, SLN_SLIDERTRACK> {
public:
    using SliderControl::SliderControl;

    // The control data has to be copied before the Scale is made, since its number of increments
    // comes from there. Without control data there are none.
    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        if (creation.pCtlData)
            m_data = *static_cast<const SLDCDATA*>(creation.pCtlData);
        const auto orientation = creation.flStyle & SLS_VERTICAL ? Qt::Vertical : Qt::Horizontal;
        return reporting(new Scale(orientation, m_data.usScale1Increments));
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM) override
    {
        switch (msg) {
        case WM_QUERYWINDOWPARAMS: return giveControlData(*pointerFrom<WNDPARAMS>(mp1));
        case SLM_QUERYVALUE: return value();
        case SLM_SETVALUE: return setValue(LONGFROMMP(mp1));
        case SLM_SETTICKSIZE: return widget().setTickSize(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        default: return std::nullopt;
        }
    }

private:
    // An empty result leaves the message unhandled when control data is not asked for, while FALSE
    // means that the buffer is absent or too small. The block handed out is the one from creation;
    // later values and tick sizes do not enter it.
    std::optional<MRESULT> giveControlData(WNDPARAMS& parameters) const
    {
        if (!(parameters.fsStatus & WPM_CTLDATA))
            return std::nullopt;
        if (!parameters.pCtlData || parameters.cbCtlData < sizeof m_data)
            return FALSE;
        *static_cast<SLDCDATA*>(parameters.pCtlData) = m_data;
        return TRUE;
    }

    SLDCDATA m_data{.cbSize = sizeof(SLDCDATA)};
};

/// Qt would choose the distance between the ticks itself, and show no value.
class Dial : public QDial {
public:
    // Negative increments are refused before anything changes. A scroll of 5 with a tick of 20
    // gives steps of 5, pages of 20 and a notch every 20. A tick of 0 hides the notches, and the
    // page falls back to the single step, which therefore has to be set first.
    bool setIncrements(LONG scroll, LONG tick)
    {
        if (scroll < 0 || tick < 0)
            return false;
        setSingleStep(std::max(scroll, 1));
        setPageStep(std::max(tick, singleStep()));
        m_tickIncrement = tick;
        setNotchesVisible(tick > 0);
        return true;
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        // This must follow initStyleOption, which fills in Qt's own distance between the notches.
        option.tickInterval = m_tickIncrement;
        QStylePainter painter(this);
        painter.drawComplexControl(QStyle::CC_Dial, option);
        painter.drawItemText(rect(), Qt::AlignCenter, palette(), isEnabled(), QString::number(value()),
                             QPalette::ButtonText);
    }

    int m_tickIncrement = 0;
};

// With NotReported as the tracking code, changes while the dial is held down stay silent and the
// release reports the result.
class CircularSlider : public SliderControl<Dial, CSN_CHANGED, NotReported> {
public:
    using SliderControl::SliderControl;

    QWidget* createWidget(const CREATESTRUCT&) override { return reporting(new Dial); }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        switch (msg) {
        case CSM_QUERYVALUE: return value();
        case CSM_SETVALUE: return setValue(LONGFROMMP(mp1));
        case CSM_SETRANGE: return setRange(LONGFROMMP(mp1), LONGFROMMP(mp2));
        case CSM_SETINCREMENT: return widget().setIncrements(LONGFROMMP(mp1), LONGFROMMP(mp2));
        default: return std::nullopt;
        }
    }

private:
    // Equal limits are accepted and leave a single value. Reversed ones are refused, as Qt would
    // otherwise turn them into a range of one value.
    bool setRange(LONG lowest, LONG highest)
    {
        if (lowest <= highest)
            widget().setRange(lowest, highest);
        return lowest <= highest;
    }
};

const ControlClass<Slider> sliderClass(WC_SLIDER);
const ControlClass<CircularSlider> circularSliderClass(WC_CIRCULARSLIDER);

} // namespace
} // namespace os2::pm
