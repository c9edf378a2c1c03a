// From a message back to the Qt event that it stands for.

#include "platform/pm/control.h"
#include "platform/pm/input.h"
#include "platform/pm/queue.h"
#include "platform/pm/scoped_value.h"
#include "platform/pm/tree.h"

#include <QApplication>
#include <QKeyEvent>

namespace os2::pm {
namespace {

/// Qt thread only.
const Window* G_recipient = nullptr;

bool send(Window& window, QWidget& widget, QEvent&& event)
{
    // sendEvent clears the event's spontaneous flag, and blocksDelivery reads G_recipient while it
    // runs, so Qt cannot pass the event up to a parent in another window.
    const ScopedValue scope(G_recipient, &window);
    return QApplication::sendEvent(&widget, &event) && event.isAccepted();
}

/// Whether the key is one by which the user moves about a dialog, so that Qt must not act on it.
bool belongsToDialog(const Input& input, const QWidget& widget, ULONG dialogCode)
{
    // Qt numbers the keys without a character from Key_Escape up: Alt+F is withheld here, while
    // Alt+F4 gets past this test.
    if ((input.modifiers & Qt::AltModifier) && input.key < Qt::Key_Escape)
        return true;
    // Only a button gives up the arrows, which move within its group; a list or a field needs them
    // itself.
    if (input.key >= Qt::Key_Left && input.key <= Qt::Key_Down)
        return dialogCode & DLGC_BUTTON;
    // A widget without a tabChangesFocus property does not compare equal to false, so its Tab
    // stays with the dialog.
    const bool typesTabs = widget.property("tabChangesFocus") == false && !widget.property("readOnly").toBool() &&
                           input.modifiers == Qt::NoModifier;
    return input.key == Qt::Key_Backtab || (input.key == Qt::Key_Tab && !typesTabs);
}

bool deliverKey(Window& window, QWidget& widget, const Input& input)
{
    QWidget* target = widget.window()->focusWidget();
    // Qt's focus may lie in a part of this window, which then gets the key; a focus in another
    // window is passed over.
    if (windowOf(target).get() != &window)
        target = widget.focusProxy() ? widget.focusProxy() : &widget;
    return !belongsToDialog(input, *target, window.control()->dialogCode()) &&
           send(window, *target, QKeyEvent(input.type, input.key, input.modifiers, input.text, input.repeated));
}

bool takesFocusOnClick(const Window& window, const QWidget* widget)
{
    for (; widget && windowOf(widget).get() == &window; widget = widget->parentWidget())
        if (widget->focusPolicy() & Qt::ClickFocus)
            return true;
    return false;
}

bool deliverMouse(Window& window, const Input& input)
{
    if (!input.widget)
        return false;
    if (input.type == QEvent::ContextMenu)
        return send(window, *input.widget,
                    QContextMenuEvent(input.byKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                                      input.position.toPoint(), input.globalPosition.toPoint(), input.modifiers));
    QMouseEvent event(input.type, input.position, input.globalPosition, input.button, input.buttons, input.modifiers);
    // Qt notes the time of every press, this one too, to tell a double click by.
    event.setTimestamp(input.timestamp);
    return send(window, *input.widget, std::move(event));
}

} // namespace

bool deliverInput(Window& window, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const Queue::Entry& latest = window.queue()->latest();
    const QMSG& message = latest.message;
    // A copy: the focus messages below may run a message loop.
    const auto input = latest.input;
    // The Qt event stands only for the message as the queue gave it. With another handle, number
    // or parameter it is a different message, and false leaves it to the caller.
    if (!input || input->type == QEvent::None || message.hwnd != window.handle() ||
        std::tie(message.msg, message.mp1, message.mp2) != std::tie(msg, mp1, mp2))
        return false;
    // The position of mouse input is relative to the widget it came to, so no other window can use
    // it. A key may have been redirected, and deliverKey looks for its own target.
    if (msg != WM_CHAR && input->window != window.handle())
        return false;

    if (input->type == QEvent::MouseButtonPress && onQtThread([&] { return takesFocusOnClick(window, input->widget); }))
        WinSetFocus(window.handle());
    bool used = false;
    withWidget(window, [&](QWidget& widget) {
        used = msg == WM_CHAR ? deliverKey(window, widget, *input) : deliverMouse(window, *input);
    });
    return used;
}

// Gives nullopt when the event is no delivery of send's, true when it has strayed into another
// window, and false when its receiver may have it.
std::optional<bool> blocksDelivery(const QWidget& widget, const QEvent& event)
{
    if (!G_recipient || event.spontaneous())
        return std::nullopt;
    const auto window = windowOf(&widget);
    return window && window.get() != G_recipient;
}

} // namespace os2::pm
