/*
 * Plays the user of a program's windows: it sends Qt mouse and key events to the widget behind a
 * window handle and reads back text, state and pixels. Most of this goes through actOn(), which
 * reaches the widget, and settleWindow(), which waits until the thread of the window's queue has
 * handled what came of it. dispatchUntil() keeps the calling thread's own messages moving during
 * such waits. drive() runs a program on the calling thread and the script that operates it on a
 * second one.
 */
#include "tests/support/windows.h"

#include "platform/pm/application.h"
#include "platform/pm/control.h"
#include "platform/pm/modal.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/controls.h>
#include <os2/resources.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include <future>

namespace test {
namespace {

namespace pm = os2::pm;
using namespace std::chrono_literals;

constexpr auto Patience = 60s;

pm::WindowPtr require(HWND hwnd)
{
    auto window = pm::findWindow(hwnd);
    if (!window)
        throw std::runtime_error("there is no such window");
    return window;
}

/// Runs code with the window's widget, as an event of Qt's own.
void actOn(HWND hwnd, const std::function<void(QWidget&)>& code)
{
    // The first round of events brings the widget up to date before the code sees it, the second
    // delivers what the code has set off.
    pm::withWidget(*require(hwnd), [&](QWidget& widget) {
        pm::processQtEvents();
        pm::asQtEvent([&] { code(widget); });
        pm::processQtEvents();
    });
}

/// Waits until the queue's thread has taken what is in it now. False when there is no point in waiting for that.
bool reachEnd(pm::Queue& queue, HWND topLevel, bool& empty)
{
    // Shared with the posted action, which may run after this function has given up waiting.
    auto reached = std::make_shared<std::promise<bool>>();
    auto result = reached->get_future();
    if (!queue.post({.action = [reached, &queue] { reached->set_value(!queue.hasMessages()); }}))
        return false;
    const auto done = [&] { return result.wait_for(0s) == std::future_status::ready; };
    // Once its window has gone, the thread may never take a message again.
    if (!dispatchUntil([&] { return done() || !WinIsWindow(topLevel) || !pm::Queue::find(queue.handle()); }))
        throw std::runtime_error("the window's thread takes no messages");
    // get() would block on a result that has not come, so done() is asked first.
    empty = done() && result.get();
    return WinIsWindow(topLevel);
}

void settleWindow(HWND hwnd)
{
    // A worker may keep the queue filled for as long as it likes.
    constexpr int MostRounds = 20;
    const auto window = pm::findWindow(hwnd);
    if (!window)
        return;
    // The thread that owns the window cannot wait for itself; it handles its messages here.
    if (window->queue()->isCurrent())
        return dispatchMessages();
    bool empty = false;
    // Qt events can queue messages and messages can cause Qt events, so both are run in turn until
    // nothing is queued behind the posted action, for 20 rounds at most.
    for (int round = 0; round < MostRounds && !empty; ++round) {
        pm::onQtThread(pm::processQtEvents);
        if (!reachEnd(*window->queue(), window->topLevel()->handle(), empty))
            return;
    }
}

// The title may be any part of the window's text, so an empty one matches each visible window.
// Windows with a modal dialog counted against them are left out, and of several matches the
// greatest handle wins.
HWND showingWindow(std::string_view title)
{
    HWND newest = NULLHANDLE;
    for (const HWND hwnd : os2::childWindows(HWND_DESKTOP))
        if (const auto window = pm::findWindow(hwnd); window && window->text().find(title) != std::string::npos &&
                                                      WinIsWindowVisible(hwnd) &&
                                                      window->get(&pm::Window::State::modalDialogs) == 0)
            newest = std::max(newest, hwnd);
    return newest;
}

void collect(HWND parent, ULONG id, std::vector<HWND>& found)
{
    if (const HWND child = WinWindowFromID(parent, id))
        found.push_back(child);
    for (const HWND child : os2::childWindows(parent))
        collect(child, id, found);
}

// A button without the property reads as 0, so 0 cannot name an answer; Window uses it for no
// button.
QAbstractButton* answerButton(QWidget& widget, ULONG answer)
{
    for (auto* button : widget.findChildren<QAbstractButton*>())
        if (button->property(pm::AnswerProperty).toUInt() == answer)
            return button;
    return nullptr;
}

// The state of the mouse. Qt tells a double click by the times of the events, which are ours to choose.
Qt::MouseButtons heldButtons;
int eventTime = 0;

void sendMouse(QWidget& widget, QPoint point, QEvent::Type type, Qt::MouseButton button, bool soonAfter = false)
{
    if (!widget.isVisible())
        throw std::runtime_error("the window is hidden");
    // Qt expects the state after the event: a press counts its button as held, a release does not.
    if (type != QEvent::MouseMove)
        heldButtons.setFlag(button, type == QEvent::MouseButtonPress);
    // With an interval of 400 and the time at 0, the first click of a double click moves at 1,
    // presses at 4001 and releases at 4002. The second moves at 4003 and presses at 4004, 3 ms
    // after the first press. Presses of separate clicks lie more than 4000 ms apart.
    eventTime += type == QEvent::MouseButtonPress && !soonAfter ? 10 * QApplication::doubleClickInterval() : 1;
    qt_handleMouseEvent(widget.window()->windowHandle(), widget.mapTo(widget.window(), point),
                        widget.mapToGlobal(point), heldButtons, button, type, Qt::NoModifier, eventTime);
}

void sendClick(QWidget& widget, QPoint point, Qt::MouseButton button = Qt::LeftButton, bool soonAfter = false)
{
    sendMouse(widget, point, QEvent::MouseMove, Qt::NoButton);
    sendMouse(widget, point, QEvent::MouseButtonPress, button, soonAfter);
    sendMouse(widget, point, QEvent::MouseButtonRelease, button);
}

void sendKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
        qt_handleKeyEvent(widget.window()->windowHandle(), type, key, modifiers, text, false, 1);
}

/// What a keyboard would type for the key.
QString textOf(QKeyCombination keys)
{
    switch (keys.key()) {
    case Qt::Key_Tab: return "\t";
    case Qt::Key_Return: return "\r";
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Escape: return "\x1B";
    default: break;
    }
    // The codes of keys that stand for characters lie below Key_Escape, those of F1 or the arrows
    // above it.
    if (keys.key() > Qt::Key_Escape || (keys.keyboardModifiers() & Qt::ControlModifier))
        return {};
    const QChar character(static_cast<char16_t>(keys.key()));
    return keys.keyboardModifiers() & Qt::ShiftModifier ? character : character.toLower();
}

void activate(HWND hwnd)
{
    actOn(hwnd, [](QWidget& widget) {
        // An open popup is left alone, so that the next key or click still finds it.
        if (QApplication::activeWindow() != widget.window() && !QApplication::activePopupWidget())
            widget.activateWindow();
    });
}

QAction& menuItem(const QWidget& menu, std::string_view label)
{
    // Matches the beginning of the text without its mnemonic mark: Open finds "&Open...", and the
    // first such item wins.
    for (QAction* action : menu.actions())
        if (action->text().remove('&').startsWith(QString::fromLatin1(label.data(), std::ssize(label))))
            return *action;
    throw std::runtime_error("the menu has no item " + std::string(label));
}

Qt::MouseButton toQt(Button button)
{
    return button == Button::Left ? Qt::LeftButton : Qt::RightButton;
}

void quitAll(HMQ queue)
{
    WinPostQueueMsg(queue, WM_QUIT);
    // A program may have windows on the queues of other threads, which the message to its main
    // queue does not reach.
    for (const HWND hwnd : os2::childWindows(HWND_DESKTOP))
        WinPostMsg(hwnd, WM_QUIT);
}

HMQ createQueueOffscreen()
{
    // Qt chooses its platform from the environment as the application starts, so this must come
    // before the queue is made.
    useOffscreenWindows();
    return WinCreateMsgQueue(WinInitialize());
}

} // namespace

void useOffscreenWindows()
{
    const char* display = std::getenv("DORVAK_TEST_DISPLAY");
    if (display)
        setenv("DISPLAY", display, 1);
    setenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen", 1);
    // Qt remembers the state of the file dialog there.
    setenv("XDG_CONFIG_HOME", systemDirectory().c_str(), 1);
}

WindowTest::WindowTest() : m_queue(createQueueOffscreen()) {}

WindowTest::~WindowTest()
{
    WinDestroyMsgQueue(m_queue);
}

void drive(const std::function<void()>& program, const std::function<void()>& script)
{
    useOffscreenWindows();
    std::atomic<bool> programDone = false;
    std::atomic<bool> scriptDone = false;
    const auto mainQueue = pm::Queue::current();
    TID thread;
    DosCreateThread(&thread, [&] {
        // An exception that left the thread would end the whole test process; here it becomes a
        // failure.
        EXPECT_NO_THROW(script());
        // After a failure the minute of waiting is skipped and the program is told to quit at
        // once.
        if (!testing::Test::HasFailure()) {
            EXPECT_TRUE(eventually([&] { return programDone.load(); })) << "the program still waits";
        }
        // Sent again every 10 ms, since one WM_QUIT may end an inner message loop and leave the
        // outer one running.
        for (; !programDone; DosSleep(10))
            quitAll(mainQueue ? mainQueue->handle() : NULLHANDLE);
        scriptDone = true;
    });

    // Kept until the script's thread has ended, because that thread uses this function's
    // variables.
    std::exception_ptr failure;
    try {
        program();
    } catch (...) {
        failure = std::current_exception();
    }
    programDone = true;
    // The script may still be reading the windows that the program has left.
    while (!dispatchUntil([&] { return scriptDone.load(); })) {
    }
    DosWaitThread(thread);
    if (failure)
        std::rethrow_exception(failure);
}

void dispatchMessages()
{
    for (QMSG message; WinPeekMsg(&message, PM_REMOVE);)
        WinDispatchMsg(&message);
}

bool dispatchUntil(const std::function<bool()>& condition)
{
    for (const auto limit = std::chrono::steady_clock::now() + Patience; !condition(); DosSleep(1)) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        dispatchMessages();
    }
    return true;
}

Window Window::find(std::string_view title)
{
    HWND found = NULLHANDLE;
    const auto isReady = [&] {
        found = showingWindow(title);
        settleWindow(found);
        // Settling may have closed the window or put a dialog before it, so the search must give
        // the same one again.
        return found && found == showingWindow(title);
    };
    if (!dispatchUntil(isReady))
        throw std::runtime_error("no window appears with the title " + std::string(title));
    return found;
}

bool Window::exists(std::string_view title)
{
    return showingWindow(title);
}

Window Window::operator[](ULONG id) const
{
    std::vector<HWND> found;
    collect(m_hwnd, id, found);
    if (!found.empty()) {
        const auto visible = std::ranges::find_if(found, WinIsWindowVisible);
        return visible == found.end() ? found.front() : *visible;
    }
    // No child has the id, so it may be the answer of a button inside the widget. The result keeps
    // this window's handle and the id, by which middle() finds the button.
    Window button(m_hwnd);
    actOn(m_hwnd, [&](QWidget& widget) { button.m_answer = answerButton(widget, id) ? id : 0; });
    if (!button.m_answer)
        throw std::runtime_error("there is no item " + std::to_string(id));
    return button;
}

std::string Window::text() const
{
    std::optional<std::string> message;
    actOn(m_hwnd, [&](QWidget& widget) {
        if (const auto* box = qobject_cast<QMessageBox*>(&widget))
            message = require(m_hwnd)->fromQt(box->text());
    });
    if (message)
        return *message;
    // A program's own class may not answer the question.
    return require(m_hwnd)->control() ? WinQueryWindowText(m_hwnd) : require(m_hwnd)->text();
}

bool Window::isChecked() const
{
    return WinSendMsg(m_hwnd, BM_QUERYCHECK);
}

void Window::waitUntilGone() const
{
    if (!dispatchUntil([&] { return !isVisible(); }))
        throw std::runtime_error("the window stays");
}

POINTL Window::middle() const
{
    constexpr int InsideTheBox = 7;
    QPoint point;
    actOn(m_hwnd, [&](QWidget& widget) {
        const QWidget* target = m_answer ? answerButton(widget, m_answer) : &widget;
        point = target->mapTo(&widget, target->rect().center());
        // The middle of these may lie behind the label.
        if (qobject_cast<const QCheckBox*>(target) || qobject_cast<const QRadioButton*>(target))
            point.setX(InsideTheBox);
    });
    return require(m_hwnd)->fromQt(point);
}

void Window::click(POINTL point, Button button) const
{
    // Taken first, since the click may destroy the window itself, as a button of a dialog can.
    const HWND top = require(m_hwnd)->topLevel()->handle();
    actOn(m_hwnd, [&](QWidget& widget) { sendClick(widget, require(m_hwnd)->toQt(point), toQt(button)); });
    settleWindow(top);
}

void Window::doubleClick(POINTL point) const
{
    click(point);
    actOn(m_hwnd, [&](QWidget& widget) { sendClick(widget, require(m_hwnd)->toQt(point), Qt::LeftButton, true); });
    settle();
}

void Window::moveMouse(POINTL point) const
{
    actOn(m_hwnd,
          [&](QWidget& widget) { sendMouse(widget, require(m_hwnd)->toQt(point), QEvent::MouseMove, Qt::NoButton); });
    settle();
}

void Window::pressMouse(POINTL point, Button button) const
{
    moveMouse(point);
    actOn(m_hwnd, [&](QWidget& widget) {
        sendMouse(widget, require(m_hwnd)->toQt(point), QEvent::MouseButtonPress, toQt(button));
    });
    settle();
}

void Window::releaseMouse(POINTL point, Button button) const
{
    moveMouse(point);
    actOn(m_hwnd, [&](QWidget& widget) {
        sendMouse(widget, require(m_hwnd)->toQt(point), QEvent::MouseButtonRelease, toQt(button));
    });
    settle();
}

void Window::drag(POINTL from, POINTL to, Button button) const
{
    // The button is still held during the move that releaseMouse() begins with, so the program
    // sees a drag.
    pressMouse(from, button);
    releaseMouse(to, button);
}

void Window::turnWheel(int steps) const
{
    actOn(m_hwnd, [&](QWidget& widget) {
        const QPoint point = widget.rect().center();
        // A step is 120 in Qt's units, so 2 steps send 240; negative steps turn the other way.
        QWheelEvent event(widget.mapTo(widget.window(), point), widget.mapToGlobal(point), {},
                          {0, steps * QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget.window()->windowHandle(), &event);
    });
    settle();
}

void Window::press(std::string_view keys) const
{
    const HWND top = require(m_hwnd)->topLevel()->handle();
    activate(top);
    for (const QString& name : QString::fromLatin1(keys.data(), std::ssize(keys)).split(", ")) {
        QKeyCombination key = QKeySequence(name)[0];
        if (key.key() == Qt::Key_unknown)
            throw std::runtime_error("there is no key " + name.toStdString());
        if (key == (Qt::SHIFT | Qt::Key_Tab))
            key = Qt::SHIFT | Qt::Key_Backtab;
        actOn(top, [&](QWidget& widget) { sendKey(widget, key.key(), key.keyboardModifiers(), textOf(key)); });
        // Each key is dealt with before the next is sent, since it may move the focus or open a
        // window.
        settleWindow(top);
    }
}

void Window::type(std::string_view text) const
{
    const auto window = require(m_hwnd);
    activate(m_hwnd);
    settle();
    // A child window gets the focus as a user would give it, with a click.
    if (!window->isTopLevel() && !hasFocus())
        click();
    actOn(m_hwnd, [&](QWidget& widget) {
        // The key code comes from the capital and the text keeps the case: "a" goes out as Key_A
        // with the text "a".
        for (const QChar character : window->toQt(text))
            sendKey(widget, character == '\n' ? int{Qt::Key_Return} : character.toUpper().unicode(), {}, character);
    });
    settle();
}

void Window::replaceText(std::string_view text) const
{
    // Typing nothing still activates the window and gives it the focus, which Ctrl+A needs.
    type("");
    press("Ctrl+A, Del");
    type(text);
}

void Window::chooseMenu(std::initializer_list<std::string_view> path) const
{
    const HWND top = require(m_hwnd)->topLevel()->handle();
    // For "File", "Open" with no popup up, File is clicked on the menu bar, and Open is then
    // clicked in the popup that this opened. An item with a submenu is made active instead, which
    // opens the submenu for the next label. Each label is an event of its own, so that the popup
    // is there by then.
    for (const std::string_view label : path)
        actOn(top, [&](QWidget& widget) {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QAction& item = menuItem(*menu, label);
                if (item.menu())
                    menu->setActiveAction(&item);
                else
                    sendClick(*menu, menu->actionGeometry(&item).center());
            } else if (auto* bar = widget.findChild<QMenuBar*>()) {
                sendClick(*bar, bar->actionGeometry(&menuItem(*bar, label)).center());
            } else {
                throw std::runtime_error("there is no menu");
            }
        });
    settleWindow(top);
}

void Window::close() const
{
    actOn(m_hwnd, [](QWidget& widget) {
        QCloseEvent event;
        QApplication::sendEvent(widget.window()->windowHandle(), &event);
    });
    settle();
}

void Window::resize(LONG cx, LONG cy) const
{
    actOn(m_hwnd, [&](QWidget& widget) { widget.resize(cx, cy); });
    settle();
}

LONG Window::pixel(POINTL point) const
{
    settle();
    QRgb color = 0;
    actOn(m_hwnd, [&](QWidget& widget) {
        const QPoint place = widget.mapTo(widget.window(), require(m_hwnd)->toQt(point));
        // The top-level window is drawn rather than the widget alone, so that what lies behind or
        // over the widget counts too.
        color = widget.window()->grab(QRect(place, QSize(1, 1))).toImage().pixel(0, 0);
    });
    // Drops the alpha byte: opaque red, 0xFFFF0000, becomes 0xFF0000.
    return static_cast<LONG>(color & RGB_MASK);
}

void Window::savePicture(const std::filesystem::path& file) const
{
    settle();
    actOn(m_hwnd, [&](QWidget& widget) {
        const QRect area(widget.mapTo(widget.window(), QPoint()), widget.size());
        if (!widget.window()->grab(area).save(QString::fromStdString(file), "PNG"))
            throw std::runtime_error("cannot write " + file.string());
    });
}

void Window::settle() const
{
    settleWindow(m_hwnd);
}

} // namespace test
