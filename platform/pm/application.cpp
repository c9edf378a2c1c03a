#include "platform/pm/application.h"

#include "platform/base/handle_table.h"
#include "platform/pm/event_filter.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/key_states.h"
#include "platform/pm/qt_thread.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <dlfcn.h>

namespace os2::pm {
namespace {

constexpr std::chrono::milliseconds TurnInterval(8);

std::atomic<bool> G_started = false;
std::atomic<bool> G_withoutDisplay = false;
std::atomic<host::Clock::time_point> G_lastTurn;

struct Screen {
    QRect geometry;
    qreal pixelRatio = 1;
};

std::mutex G_screenMutex;
Screen G_knownScreen;

/// Qt aborts the program when it cannot connect, so we try first, with the library that it would use.
bool displayAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    void* const xcb = dlopen("libxcb.so.1", RTLD_NOW);
    if (!xcb)
        return false;
    const auto connect = reinterpret_cast<void* (*)(const char*, int*)>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<int (*)(void*)>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<void (*)(void*)>(dlsym(xcb, "xcb_disconnect"));

    void* const connection = connect(nullptr, nullptr);
    if (hasError(connection)) {
        disconnect(connection);
        return false;
    }
    // A server resets when its last client leaves, so this one stays until Qt has come.
    postToQtThread([=] { disconnect(connection); });
    return true;
}

/// Standard error is the program's; Qt's remarks on what the host lacks do not belong there.
void reportQtMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (!text.startsWith("This plugin does not support") && !text.startsWith("QStandardPaths:"))
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void createApplication()
{
    // Qt keeps referring to its arguments. They choose the platform, since the environment would reach our children.
    static char option[] = "-platform", xcb[] = "xcb", offscreen[] = "offscreen";
    static char* arguments[] = {program_invocation_short_name, nullptr, nullptr, nullptr};
    static int count = 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        G_withoutDisplay = !displayAnswers();
        arguments[count++] = option;
        arguments[count++] = G_withoutDisplay ? offscreen : xcb;
    }
    qInstallMessageHandler(reportQtMessage);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    new QApplication(count, arguments);
    std::setlocale(LC_ALL, "C");
}

void noteScreen()
{
    const std::lock_guard lock(G_screenMutex);
    if (const QScreen* primary = QApplication::primaryScreen())
        G_knownScreen = {primary->geometry(), primary->devicePixelRatio()};
}

/// Painting asks for this all the time, so it does not take a hand-over.
Screen screen()
{
    std::unique_lock lock(G_screenMutex);
    if (G_knownScreen.geometry.isNull()) {
        lock.unlock();
        onQtThread(noteScreen);
        lock.lock();
    }
    return G_knownScreen;
}

void process(QEventLoop::ProcessEventsFlags flags)
{
    asQtEvent([&] {
        QApplication::processEvents(flags);
        // Without exec(), Qt would never get round to these.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    G_lastTurn = host::Clock::now();
}

class QtSleeper final : public host::Sleeper {
public:
    QtSleeper()
    {
        m_alarm.setSingleShot(true);
        m_alarm.setTimerType(Qt::PreciseTimer);
    }

    void sleep(host::Deadline deadline) override
    {
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - host::Clock::now());
            m_alarm.start(std::clamp<std::chrono::milliseconds>(left, {}, std::chrono::hours(1)));
        }
        process(QEventLoop::WaitForMoreEvents);
        m_alarm.stop();
    }

    void interrupt() override { m_dispatcher->wakeUp(); }

private:
    QTimer m_alarm;
    QAbstractEventDispatcher* const m_dispatcher = QAbstractEventDispatcher::instance();
};

/// The style's own grey is too faint to read, and a disabled field may still have something to tell.
void darkenDisabledTexts()
{
    QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Qt::darkGray);
    QApplication::setPalette(palette);
}

} // namespace

void startQt()
{
    if (G_started)
        return;
    createApplication();
    G_started = true;

    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle("Fusion");
    darkenDisabledTexts();
    QApplication::setFont(dialogFont());
    noteScreen();
    QObject::connect(QApplication::primaryScreen(), &QScreen::geometryChanged, noteScreen);
    QObject::connect(qApp, &QApplication::primaryScreenChanged, noteScreen);
    installEventFilter();
    catchUpWithKeys();
    QObject::connect(qApp, &QApplication::applicationStateChanged, catchUpWithKeys);
}

bool qtStarted()
{
    return G_started;
}

bool startedWithoutDisplay()
{
    return G_withoutDisplay;
}

bool unattended()
{
    return onQtThread(startedWithoutDisplay);
}

QRect screenGeometry()
{
    return screen().geometry;
}

qreal screenPixelRatio()
{
    return screen().pixelRatio;
}

void processQtEvents()
{
    if (G_started && !insideQtEvent())
        process(QEventLoop::AllEvents);
}

void giveQtATurn()
{
    const auto now = host::Clock::now();
    if (!G_started || now - G_lastTurn.load() < TurnInterval)
        return;
    if (currentThreadId() == MainThread)
        return processQtEvents();

    static std::atomic<bool> requested = false;
    if (!requested.exchange(true))
        postToQtThread([] {
            requested = false;
            processQtEvents();
        });
}

host::Sleeper& qtSleeper()
{
    return host::processWide<QtSleeper>();
}

} // namespace os2::pm
