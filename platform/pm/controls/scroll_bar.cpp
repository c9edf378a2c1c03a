/*
 * Puts a Qt scroll bar behind the WC_SCROLLBAR window class. SBM_ messages set or read the bar's
 * range, position and thumb, and answer at once. What the user does arrives through Qt's signals,
 * is turned into an SB_ command and goes to the owner as WM_VSCROLL or WM_HSCROLL. Positions set
 * by message are not echoed to the owner, because Qt emits actionTriggered for user actions and
 * not for setValue.
 */
#include "platform/pm/control.h"

#include <os2/controls.h>

#include <QScrollBar>
#include <QWheelEvent>

namespace os2::pm {
namespace {

class Bar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

private:
    // Only the owner knows how far a line is, so the wheel is left to the window below.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

class ScrollBar : public WidgetControl<QScrollBar> {
public:
    using WidgetControl::WidgetControl;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        auto* bar = new Bar(creation.flStyle & SBS_VERT ? Qt::Vertical : Qt::Horizontal);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        const SBCDATA data = creation.pCtlData ? *static_cast<const SBCDATA*>(creation.pCtlData) : SBCDATA{};
        m_visible = data.cVisible;
        m_total = data.cTotal;
        setUp(*bar, data.posFirst, data.posLast, data.posThumb);
        QObject::connect(bar, &QScrollBar::actionTriggered, [this](int action) { moved(action); });
        QObject::connect(bar, &QScrollBar::sliderReleased, [this] { report(SB_SLIDERPOSITION); });
        return bar;
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        QScrollBar& bar = widget();
        switch (msg) {
        case SBM_SETSCROLLBAR: setUp(bar, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), SHORT1FROMMP(mp1)); return TRUE;
        case SBM_SETPOS: bar.setValue(SHORT1FROMMP(mp1)); return TRUE;
        case SBM_QUERYPOS: return bar.value();
        case SBM_QUERYRANGE: return MPFROM2SHORT(bar.minimum(), bar.maximum());
        case SBM_SETTHUMBSIZE: return setThumbSize(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        default: return std::nullopt;
        }
    }

private:
    // The range has to be set before the position, since Qt clamps a value to the range in force
    // at that moment.
    void setUp(QScrollBar& bar, int first, int last, int position) const
    {
        bar.setRange(first, last);
        bar.setValue(position);
        // Qt's slider takes pageStep / (range + pageStep) of the bar.
        const qint64 range = bar.maximum() - bar.minimum();
        // Solving Qt's formula for a thumb of visible / total gives this step. With range 90, 10
        // visible and 100 in total it is 90 * 10 / 90 = 10, and 10 / (90 + 10) is the wanted
        // tenth. The divisor stays at 1 or more when everything is visible.
        const qint64 step = range * m_visible / std::max(m_total - m_visible, 1);
        bar.setPageStep(static_cast<int>(std::clamp<qint64>(step, 1, std::numeric_limits<int>::max() / 2)));
    }

    // Range and position stay as they are; running them through setUp again recalculates the page
    // step.
    bool setThumbSize(int visible, int total)
    {
        m_visible = visible;
        m_total = total;
        setUp(widget(), widget().minimum(), widget().maximum(), widget().value());
        return true;
    }

    USHORT commandFor(int action) const
    {
        switch (action) {
        case QScrollBar::SliderSingleStepSub: return SB_LINEUP;
        case QScrollBar::SliderSingleStepAdd: return SB_LINEDOWN;
        case QScrollBar::SliderPageStepSub: return SB_PAGEUP;
        case QScrollBar::SliderPageStepAdd: return SB_PAGEDOWN;
        default: return widget().isSliderDown() ? SB_SLIDERTRACK : SB_SLIDERPOSITION;
        }
    }

    void moved(int action)
    {
        report(commandFor(action));
        // Qt emits actionTriggered after moving the slider position but before changing the value.
        // Putting the position back here cancels the move, so without SBS_AUTOTRACK the bar waits
        // for the owner's SBM_SETPOS. The report has to come first, because it reads the new
        // position.
        if (!(window().style() & SBS_AUTOTRACK) && !widget().isSliderDown())
            widget().setSliderPosition(widget().value());
    }

    void report(USHORT command)
    {
        const ULONG msg = widget().orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
        // Position and command are captured by value, so the owner gets the position as it was at
        // the report, even if moved() has since put the slider back.
        window().later([owner = window().owner(), msg, id = window().id(),
                        mp2 = MPFROM2SHORT(widget().sliderPosition(), command)] { WinSendMsg(owner, msg, id, mp2); });
    }

    int m_visible = 0;
    int m_total = 0;
};

const ControlClass<ScrollBar> scrollBarClass(WC_SCROLLBAR);

} // namespace
} // namespace os2::pm
