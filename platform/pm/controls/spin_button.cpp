/*
 * Wraps a Qt spin box as the WC_SPINBUTTON control. SPBM_ messages set and read the limits and the
 * value, and results are written through pointers in the message parameters. Changes and steps
 * travel the other way, as notifications to the owner that carry the control's window handle.
 */
#include "platform/pm/control.h"

#include <os2/sliders.h>

#include <QSpinBox>

namespace os2::pm {
namespace {

class SpinBox : public QSpinBox {
public:
    explicit SpinBox(Window& window) : m_window(window)
    {
        // A step past one limit continues at the other.
        setWrapping(true);
        setLocale(QLocale::c());
        // Qt would run that menu in an event loop of its own.
        setContextMenuPolicy(Qt::PreventContextMenu);
        connect(this, &QSpinBox::valueChanged, [this] { notify(SPBN_CHANGE); });
    }

private:
    void stepBy(int steps) override
    {
        // The base class changes the value here, so the owner gets SPBN_CHANGE before the arrow's
        // notification. The arrow is reported even if the value could not change, as when both
        // limits are equal.
        QSpinBox::stepBy(steps);
        if (steps != 0)
            notify(steps > 0 ? SPBN_UPARROW : SPBN_DOWNARROW);
    }

    void notify(USHORT code) { m_window.notifyOwner(code, m_window.handle()); }

    Window& m_window;
};

class SpinButton : public WidgetControl<QSpinBox> {
public:
    using WidgetControl::WidgetControl;

    QWidget* createWidget(const CREATESTRUCT&) override { return new SpinBox(window()); }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        switch (msg) {
        // The upper limit comes in the first parameter and the lower in the second, the reverse of
        // what setLimits takes.
        case SPBM_SETLIMITS: return setLimits(LONGFROMMP(mp2), LONGFROMMP(mp1));
        // If the first pointer is null, the second is not written either.
        case SPBM_QUERYLIMITS: return answer(widget().maximum(), mp1) && answer(widget().minimum(), mp2);
        case SPBM_SETCURRENTVALUE: return setValue(LONGFROMMP(mp1));
        case SPBM_QUERYVALUE: return answer(widget().value(), mp1);
        default: return std::nullopt;
        }
    }

    std::optional<std::string> editedText() const override { return window().fromQt(widget().text()); }
    ULONG dialogCode() const override { return DLGC_ENTRYFIELD; }

private:
    static bool answer(LONG value, MPARAM target)
    {
        if (target)
            *pointerFrom<LONG>(target) = value;
        return target != 0;
    }

    bool setLimits(LONG lower, LONG upper)
    {
        if (lower <= upper)
            widget().setRange(lower, upper);
        return lower <= upper;
    }

    bool setValue(LONG value)
    {
        // Qt would clamp such a value; here it is refused and the old one stays.
        if (value < widget().minimum() || value > widget().maximum())
            return false;
        widget().setValue(value);
        return true;
    }
};

const ControlClass<SpinButton> spinButtonClass(WC_SPINBUTTON);

} // namespace
} // namespace os2::pm
