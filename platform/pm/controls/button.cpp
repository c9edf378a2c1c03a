/*
 * Serves WC_BUTTON with a Qt push button, check box or radio button, picked from the style when
 * the widget is made. A click ends in clicked(), which posts a command for a push button and
 * notifies the owner for the other kinds; press() takes the same path through click(). State set
 * by message goes through exchange() instead and tells the owner nothing.
 */
#include "platform/pm/control.h"
#include "platform/pm/dialog_items.h"
#include "platform/pm/tree.h"

#include <os2/controls.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace os2::pm {
namespace {

/// The bits of a button's style that choose its kind.
constexpr ULONG BS_KIND = 0x0007;
/// mp1 = the new state; answers the old one. It neither notifies nor touches other buttons. What WinCheckButton sends.
constexpr ULONG BM_SETCHECK = 0x0125;

/// Notes double clicks.
template <class Base>
class ButtonWidget : public Base {
public:
    // The flag belongs to the Button and is held by reference, so the control must outlive its
    // widget. Exclusion is off because Button::checkOnlyThis() does it by group.
    explicit ButtonWidget(bool& doubleClicked) : m_doubleClicked(doubleClicked) { this->setAutoExclusive(false); }

private:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        m_doubleClicked = true;
        Base::mouseDoubleClickEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class emits clicked() during the release, and Button::clicked() reads the flag
        // then, so it may be cleared only afterwards. Two quick clicks thus give BN_CLICKED, then
        // BN_DBLCLICKED.
        Base::mouseReleaseEvent(event);
        m_doubleClicked = false;
    }

    bool& m_doubleClicked;
};

class Button : public WidgetControl<QAbstractButton> {
public:
    using WidgetControl::WidgetControl;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        QAbstractButton* button = createKind(creation.flStyle);
        QObject::connect(button, &QAbstractButton::clicked, [this] { clicked(); });
        return button;
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM) override
    {
        switch (msg) {
        case BM_QUERYHILITE: return widget().isDown();
        case BM_SETHILITE: return exchange(&QAbstractButton::isDown, &QAbstractButton::setDown, mp1);
        case BM_QUERYCHECK: return widget().isChecked();
        case BM_SETCHECK: return exchange(&QAbstractButton::isChecked, &QAbstractButton::setChecked, mp1);
        default: return std::nullopt;
        }
    }

    void showText(const std::string& text) override { widget().setText(window().toQtLabel(text)); }

    ULONG dialogCode() const override
    {
        switch (kind()) {
        case BS_AUTOCHECKBOX: return DLGC_BUTTON | DLGC_CHECKBOX;
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON | DLGC_PUSHBUTTON | (window().style() & BS_DEFAULT ? DLGC_DEFAULT : 0);
        }
    }

    void press() override { widget().click(); }

private:
    ULONG kind() const { return window().style() & BS_KIND; }

    QAbstractButton* createKind(ULONG style)
    {
        switch (style & BS_KIND) {
        case BS_AUTOCHECKBOX: return new ButtonWidget<QCheckBox>(m_doubleClicked);
        case BS_AUTORADIOBUTTON: return new ButtonWidget<QRadioButton>(m_doubleClicked);
        }
        // Every other kind becomes a push button, which matches the default case of dialogCode().
        auto* button = new ButtonWidget<QPushButton>(m_doubleClicked);
        button->setDefault(style & BS_DEFAULT);
        return button;
    }

    bool exchange(bool (QAbstractButton::*get)() const, void (QAbstractButton::*set)(bool), MPARAM value)
    {
        // The old state is read before the change because it is the answer. A push button is not
        // checkable, so for it BM_SETCHECK changes nothing and answers false.
        const bool old = (widget().*get)();
        (widget().*set)(SHORT1FROMMP(value) != 0);
        return old;
    }

    void clicked()
    {
        if (!widget().isCheckable()) {
            postCommand(window().owner(), window().style() & BS_HELP ? WM_HELP : WM_COMMAND, window().id(),
                        CMDSRC_PUSHBUTTON);
            return;
        }
        // Without Qt's exclusion a click on a radio button that is already checked unchecks it.
        // This checks it again, and clears the others, before the owner is told.
        if (kind() == BS_AUTORADIOBUTTON)
            checkOnlyThis();
        window().notifyOwner(m_doubleClicked ? BN_DBLCLICKED : BN_CLICKED, window().handle());
    }

    // Qt's own exclusion would span all siblings, and never let a program uncheck a whole group.
    void checkOnlyThis()
    {
        for (const HWND hwnd : groupAround(window().handle()))
            if (const WindowPtr member = findWindow(hwnd);
                auto* radio = qobject_cast<QRadioButton*>(member ? member->widget() : nullptr))
                radio->setChecked(radio == &widget());
    }

    bool m_doubleClicked = false;
};

const ControlClass<Button> buttonClass(WC_BUTTON);

} // namespace
} // namespace os2::pm

BOOL WinCheckButton(HWND dialog, ULONG id, BOOL check)
{
    // Comparing with FALSE matters because exchange() looks only at the low 16 bits: a check of
    // 0x10000 would otherwise count as unchecked.
    return WinSendDlgItemMsg(dialog, id, os2::pm::BM_SETCHECK, check != FALSE);
}

BOOL WinQueryButtonCheckstate(HWND dialog, ULONG id)
{
    return WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK);
}
