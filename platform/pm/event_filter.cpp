#include "platform/pm/event_filter.h"

#include "platform/pm/control.h"
#include "platform/pm/focus.h"
#include "platform/pm/input.h"
#include "platform/pm/key_states.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

namespace os2::pm {
namespace {

/// Null for a widget that is only a part of a window.
WindowPtr windowAround(const QWidget& widget)
{
    auto window = windowOf(&widget);
    return window && window->widget() == &widget ? window : nullptr;
}

/// Always through the queue, even inside a hand-over: the window may be halfway through a change.
void inTurn(const WindowPtr& window, void (*follow)(Window&))
{
    window->queue()->postAction([hwnd = window->handle(), follow] {
        if (const auto stillThere = findWindow(hwnd))
            follow(*stillThere);
    });
}

bool tellsOfKeys(const QEvent& event)
{
    constexpr QEvent::Type Types[] = {QEvent::KeyPress, QEvent::KeyRelease, QEvent::MouseMove, QEvent::MouseButtonPress,
                                      QEvent::MouseButtonRelease};
    return std::ranges::count(Types, event.type()) > 0;
}

bool filterInput(QWidget& widget, QEvent& event)
{
    const auto blocked = blocksDelivery(widget, event);
    if (!blocked)
        return interceptInput(widget, event);
    // The event would go on to another window's widget, which only a message may reach.
    if (*blocked)
        event.ignore();
    return *blocked;
}

bool paintImage(QWidget& widget, QEvent& event)
{
    const auto window = windowAround(widget);
    const QImage image = window ? window->image() : QImage();
    if (image.isNull())
        return false;
    static_cast<QObject&>(widget).event(&event);
    QPainter(&widget).drawImage(0, 0, image);
    return true;
}

/// An earlier click on the close button may have hidden the frame meanwhile, or have opened a question about it.
void closeIfUsable(Window& frame)
{
    if (takesInput(frame.handle()) && WinIsWindowVisible(frame.handle()))
        frame.queue()->putBack({frame.handle(), WM_SYSCOMMAND, SC_CLOSE, CMDSRC_MENU});
}

bool requestClose(QWidget& widget, QEvent& event)
{
    const auto window = windowAround(widget);
    if (!window || !window->isTopLevel() || !isFrame(*window))
        return false;
    if (takesInput(window->handle()))
        inTurn(window, closeIfUsable);
    event.ignore();
    return true;
}

void noteGeometry(const QWidget& widget)
{
    const auto window = windowAround(widget);
    if (window && ((window->isTopLevel() && window->control()) || window->get(&Window::State::placedByQt)))
        inTurn(window, followWidget);
}

void noteActivation(const QWidget& widget)
{
    if (const auto window = widget.isWindow() ? windowAround(widget) : nullptr)
        inTurn(window, followActivation);
}

/// Qt would tell only the top-level widgets, and leave the images of the windows as they are.
void announceColors(HWND parent)
{
    for (const HWND hwnd : childWindows(parent)) {
        if (const auto window = findWindow(hwnd))
            window->queue()->post({{hwnd, WM_SYSCOLORCHANGE}});
        WinInvalidateRect(hwnd, nullptr, FALSE);
        announceColors(hwnd);
    }
}

/// Qt moves on, as for a Tab, from a widget that is hidden or disabled.
void noteFocus(const QWidget& widget, const QFocusEvent& event)
{
    const auto window = event.reason() == Qt::TabFocusReason ? windowOf(&widget) : nullptr;
    if (window && !(window->control() && window->control()->takesInputDirectly()))
        inTurn(window, followFocus);
}

class EventFilter : public QObject {
public:
    using QObject::QObject;

private:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Quit) {
            Queue::endSession();
            return true;
        }
        if (receiver == qApp && event->type() == QEvent::ApplicationPaletteChange)
            announceColors(HWND_DESKTOP);
        // Input comes to one of Qt's windows first, and only once.
        if (receiver->isWindowType() && tellsOfKeys(*event))
            noteKeys(*static_cast<QInputEvent*>(event));
        if (!receiver->isWidgetType())
            return false;

        auto& widget = *static_cast<QWidget*>(receiver);
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return filterInput(widget, *event);
        case QEvent::Paint: return paintImage(widget, *event);
        case QEvent::Close: return requestClose(widget, *event);
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::WindowStateChange: noteGeometry(widget); break;
        case QEvent::WindowActivate: noteActivation(widget); break;
        case QEvent::FocusIn: noteFocus(widget, static_cast<QFocusEvent&>(*event)); break;
        default: break;
        }
        return false;
    }
};

} // namespace

void installEventFilter()
{
    qApp->installEventFilter(new EventFilter(qApp));
}

} // namespace os2::pm
