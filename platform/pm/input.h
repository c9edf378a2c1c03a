#pragma once
/// The way of a mouse or key event: from Qt into the queue as a message, and from a class's procedure back to Qt.

#include "platform/pm/window.h"

#include <QEvent>

namespace os2::pm {

/// What is needed to make the Qt event again.
struct Input {
    QEvent::Type type = QEvent::None;
    /// The window and the very widget under the mouse.
    HWND window = NULLHANDLE;
    QPointer<QWidget> widget;
    QPointF position;
    QPointF globalPosition;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int key = 0;
    QString text;
    bool repeated = false;
    bool byKeyboard = false;
    quint64 timestamp = 0;
};

/// Queues the messages for a mouse, key, wheel or context menu event. False when the event is left to Qt.
/// Qt thread only.
bool interceptInput(QWidget& widget, QEvent& event);

/// Decides, when its turn has come, which window gets an input message: focus and capture may have changed since it was
/// queued. False when none does.
bool routeInput(QMSG& message);

/// If the calling thread is dispatching this message for a real event, gives that event to the window's widget.
/// Returns whether the widget used it.
bool deliverInput(Window& window, ULONG msg, MPARAM mp1, MPARAM mp2);
/// While deliverInput() runs: whether the event must be kept from this widget, to which Qt would pass it on.
/// Gives nothing for any other event. Qt thread only.
std::optional<bool> blocksDelivery(const QWidget& widget, const QEvent& event);

/// Where the pointer was last seen on the desktop.
POINTL lastPointerPosition();

} // namespace os2::pm
