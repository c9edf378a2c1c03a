// From Qt's events to messages.

#include "platform/pm/input.h"

#include "platform/pm/control.h"
#include "platform/pm/focus.h"
#include "platform/pm/key_states.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenuBar>
#include <QScrollBar>

namespace os2::pm {
namespace {

// A button with no row here, such as a side button, gives no message at all: messagesFor() returns
// an empty list for it.
constexpr struct ButtonMessages {
    Qt::MouseButton button;
    ULONG down, up, doubleClick, click;
} Buttons[] = {
    {Qt::LeftButton, WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK, WM_BUTTON1CLICK},
    {Qt::RightButton, WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2DBLCLK, WM_BUTTON2CLICK},
    {Qt::MiddleButton, WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3DBLCLK, WM_BUTTON3CLICK},
};

/// X numbers the keys 8 above their scan codes.
constexpr quint32 ScanCodeOffset = 8;

// Updated by every mouse event that reaches the widget overload of postMouse(), even one that
// yields no message. Key messages are stamped with it, having no position of their own.
std::atomic<POINTL> G_pointerPosition;
std::atomic<HWND> G_captureWindow = NULLHANDLE;

/// The press that may yet become a click. Qt thread only.
struct {
    Qt::MouseButton button = Qt::NoButton;
    QPoint position;
} G_pendingClick;

USHORT shiftFlags(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? KC_SHIFT : 0) | (modifiers & Qt::ControlModifier ? KC_CTRL : 0) |
           (modifiers & Qt::AltModifier ? KC_ALT : 0);
}

void postKey(Window& window, const QKeyEvent& event)
{
    USHORT flags = shiftFlags(event.modifiers()) | (event.type() == QEvent::KeyRelease ? KC_KEYUP : 0);
    QString text = event.text();
    // With Ctrl or Alt the character comes from the key and not from the text, which for Ctrl+C
    // would be the control code 3. Below Key_Escape Qt's key codes are Unicode values, so Ctrl+C
    // gives 'c', without KC_CHAR.
    if ((flags & (KC_CTRL | KC_ALT)) && event.key() > 0 && event.key() < Qt::Key_Escape)
        text = QChar(static_cast<char16_t>(event.key())).toLower();
    else if (!text.isEmpty())
        flags |= KC_CHAR;
    const UCHAR character = window.fromQt(text)[0];
    const USHORT virtualKey = virtualKeyOf(event);
    // Key code 38 becomes scan code 30. A code of 8 or less, such as the 0 of an event made by
    // postComposedText(), becomes 0 and does not wrap round.
    const UCHAR scanCode = event.nativeScanCode() > ScanCodeOffset ? event.nativeScanCode() - ScanCodeOffset : 0;
    flags |= virtualKey ? KC_VIRTUALKEY : 0;
    if (event.key() >= Qt::Key_Dead_Grave && event.key() <= Qt::Key_Dead_Longsolidusoverlay)
        flags |= KC_DEADKEY;

    // A key that is held down repeats its press only.
    if ((flags & KC_KEYUP) && event.isAutoRepeat())
        return;

    // Addressed to the top-level window for now; routeInput() puts in the key target when the
    // message's turn comes, so typing follows focus changes made by earlier messages.
    const auto top = window.topLevel();
    // The second SHORT holds a repeat count of 1 in its low byte and the scan code above it: scan
    // code 30 gives 0x1E01.
    top->queue()->post(
        {{top->handle(), WM_CHAR, MPFROM2SHORT(flags, 1 | scanCode << 8), MPFROM2SHORT(character, virtualKey)},
         G_pointerPosition,
         std::make_shared<Input>(Input{.type = event.type(),
                                       .modifiers = event.modifiers(),
                                       .key = event.key(),
                                       .text = event.text(),
                                       .repeated = event.isAutoRepeat()})});
}

/// A letter made with a dead key does not come as a key, and would overtake those that were typed before it.
void postComposedText(Window& window, QInputMethodEvent& event)
{
    if (event.commitString().isEmpty())
        return;
    postKey(window, {QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, event.commitString()});
    // interceptInput() still hands this event to Qt, so the text is taken out of it; otherwise the
    // widget would insert what has already been queued as a key.
    event.setCommitString({}, event.replacementStart(), event.replacementLength());
}

void postMouse(Window& window, ULONG msg, const Input& input)
{
    const POINTL point = window.fromQt(input.widget->mapTo(window.widget(), input.position.toPoint()));
    window.queue()->post(
        {{window.handle(), msg, MPFROM2SHORT(point.x, point.y), MPFROM2SHORT(0, shiftFlags(input.modifiers))},
         fromScreen(input.globalPosition.toPoint()),
         std::make_shared<Input>(input)});
}

/// The messages that a mouse event amounts to; only the first stands for the event itself.
std::vector<ULONG> messagesFor(const QMouseEvent& event)
{
    const QPoint position = event.globalPosition().toPoint();
    if (event.type() == QEvent::MouseMove) {
        // Each move beyond the drag distance ends the pending click, whichever button it was, so
        // WM_BEGINDRAG comes at most once per right press. At a distance of 10, a move by (6, 4)
        // counts and one by (5, 4) leaves the click pending.
        const bool farEnough =
            (position - G_pendingClick.position).manhattanLength() >= QApplication::startDragDistance();
        if (farEnough && std::exchange(G_pendingClick.button, Qt::NoButton) == Qt::RightButton &&
            (event.buttons() & Qt::RightButton))
            return {WM_MOUSEMOVE, WM_BEGINDRAG};
        return {WM_MOUSEMOVE};
    }
    const auto messages = std::ranges::find(Buttons, event.button(), &ButtonMessages::button);
    if (messages == std::end(Buttons))
        return {};
    // Sets no press pending, so the release that follows gives only the up message and no second
    // click.
    if (event.type() == QEvent::MouseButtonDblClick)
        return {messages->doubleClick};
    if (event.type() == QEvent::MouseButtonPress) {
        G_pendingClick = {event.button(), position};
        return {messages->down};
    }
    // The exchange clears the pending press even when the buttons differ: press left, press right,
    // release left, release right gives two up messages and no click.
    if (std::exchange(G_pendingClick.button, Qt::NoButton) != event.button())
        return {messages->up};
    if (event.button() == Qt::LeftButton)
        return {messages->up, messages->click, WM_SINGLESELECT};
    return {messages->up, messages->click};
}

void postMouse(Window& window, QWidget& widget, const QMouseEvent& event)
{
    G_pointerPosition = fromScreen(event.globalPosition().toPoint());
    Input input{event.type(),           window.handle(), &widget,         event.position(),
                event.globalPosition(), event.button(),  event.buttons(), event.modifiers()};
    input.timestamp = event.timestamp();
    for (const ULONG msg : messagesFor(event)) {
        postMouse(window, msg, input);
        input.type = QEvent::None;
    }
}

void postContextMenu(Window& window, QWidget& widget, const QContextMenuEvent& event)
{
    postMouse(window, WM_CONTEXTMENU,
              {.type = event.type(),
               .window = window.handle(),
               .widget = &widget,
               .position = event.pos(),
               .globalPosition = event.globalPos(),
               .modifiers = event.modifiers(),
               .byKeyboard = event.reason() != QContextMenuEvent::Mouse});
}

/// Qt knows only the menu key, which many keyboards lack.
bool postContextMenuForKey(Window& window, QWidget& widget, const QKeyEvent& event)
{
    if (event.keyCombination() != (Qt::SHIFT | Qt::Key_F10))
        return false;
    const QPoint middle = widget.rect().center();
    postContextMenu(window, widget, {QContextMenuEvent::Keyboard, middle, widget.mapToGlobal(middle)});
    return true;
}

/// To a program these are windows of their own: a list box that is kept from the mouse still scrolls.
bool isListScrollBar(const Window& window, const QWidget& widget)
{
    return qobject_cast<const QScrollBar*>(&widget) && qobject_cast<QListView*>(window.widget());
}

void postWheel(Window& window, const QWheelEvent& event)
{
    // A touch pad turns the wheel by a fraction of a line at a time.
    static QPoint turned;
    // Qt's 120 units per notch at 3 lines make 40 per line. The clamp avoids a division by zero
    // and keeps a line at 6 units or more.
    const int perLine = QWheelEvent::DefaultDeltasPerStep / std::clamp(QApplication::wheelScrollLines(), 1, 20);
    turned += event.angleDelta();
    // Whole lines are used up and the rest stays in `turned` for the next event: at 40 per line,
    // three turns of 15 make 45, which posts one line and keeps 5.
    for (const auto& [msg, amount] : {std::pair{WM_VSCROLL, &turned.ry()}, std::pair{WM_HSCROLL, &turned.rx()}})
        for (; std::abs(*amount) >= perLine; *amount += *amount > 0 ? -perLine : perLine)
            window.queue()->post({{window.handle(), msg, 0, MPFROM2SHORT(0, *amount > 0 ? SB_LINEUP : SB_LINEDOWN)}});
}

QMenuBar* menuBarOf(Window& window)
{
    const auto menu = findWindow(WinWindowFromID(window.topLevel()->handle(), FID_MENU));
    return menu ? qobject_cast<QMenuBar*>(menu->widget()) : nullptr;
}

/// Qt opens the menus at once, so that the keys that follow reach them. It gets no other shortcut.
bool opensMenu(Window& window, const QKeyEvent& event)
{
    const QMenuBar* bar = menuBarOf(window);
    return bar && std::ranges::any_of(bar->actions(), [&](const QAction* action) {
               return event.key() == Qt::Key_Alt || QKeySequence::mnemonic(action->text()) == event.keyCombination();
           });
}

} // namespace

// True keeps the event from the widget; false passes it on. The default case casts to QMouseEvent,
// so the caller may pass mouse events and the types listed in the switch, nothing else.
bool interceptInput(QWidget& widget, QEvent& event)
{
    const auto window = windowOf(&widget);
    if (!window || widget.window()->windowType() == Qt::Popup)
        return false;
    const bool enabled = takesInput(window->handle());
    // Such widgets handle the event themselves while enabled; when disabled, the event is
    // swallowed here and no message is queued.
    if ((window->control() && window->control()->takesInputDirectly()) || isListScrollBar(*window, widget))
        return !enabled;

    switch (event.type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override, as happens for every other key, tells Qt that the key is no
        // shortcut, and it then comes as a KeyPress.
        if (enabled && opensMenu(*window, static_cast<QKeyEvent&>(event)))
            return false;
        break;
    case QEvent::KeyPress:
        if (postContextMenuForKey(*window, widget, static_cast<QKeyEvent&>(event)))
            break;
        [[fallthrough]];
    case QEvent::KeyRelease: postKey(*window, static_cast<QKeyEvent&>(event)); break;
    case QEvent::InputMethod: postComposedText(*window, static_cast<QInputMethodEvent&>(event)); return false;
    case QEvent::ContextMenu: postContextMenu(*window, widget, static_cast<QContextMenuEvent&>(event)); break;
    case QEvent::Wheel:
        if (enabled && window->control())
            return false;
        if (enabled)
            postWheel(*window, static_cast<QWheelEvent&>(event));
        break;
    default: postMouse(*window, widget, static_cast<QMouseEvent&>(event));
    }
    event.accept();
    return true;
}

bool routeInput(QMSG& message)
{
    const auto window = findWindow(message.hwnd);
    if (!window)
        return false;
    if (message.msg == WM_CHAR) {
        message.hwnd = keyTarget(*window->topLevel());
    } else if (const HWND capture = WinQueryCapture()) {
        // The coordinates in mp1 are relative to the window they were queued for and must be
        // mapped to the capturing one. That window gets the message without the takesInput() test
        // below; WinQueryCapture() has checked that it is visible.
        POINTL point = POINTFROMMP(message.mp1);
        WinMapWindowPoints(message.hwnd, capture, &point);
        message.hwnd = capture;
        message.mp1 = MPFROM2SHORT(point.x, point.y);
        return true;
    }
    return takesInput(message.hwnd) && WinIsWindowVisible(message.hwnd);
}

POINTL lastPointerPosition()
{
    return G_pointerPosition;
}

} // namespace os2::pm

using namespace os2::pm;

BOOL WinSetCapture(HWND hwnd)
{
    if (hwnd && !WinIsWindow(hwnd))
        return FALSE;
    G_captureWindow = hwnd;
    return TRUE;
}

HWND WinQueryCapture()
{
    // Read once, so that the window checked is the window returned even if another thread sets the
    // capture in between.
    const HWND hwnd = G_captureWindow;
    return WinIsWindowVisible(hwnd) ? hwnd : NULLHANDLE;
}

BOOL WinQueryPointerPos(POINTL* position)
{
    // Offscreen, the pointer is where the last event says.
    *position = onQtThread([] {
        return QApplication::platformName() == "offscreen" ? lastPointerPosition() : fromScreen(QCursor::pos());
    });
    return TRUE;
}
