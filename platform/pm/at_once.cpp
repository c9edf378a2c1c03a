#include "platform/pm/at_once.h"

#include "platform/pm/application.h"
#include "platform/pm/tree.h"

#include <QWindow>

namespace os2::pm {
namespace {

/// How long a window manager may take to put up a new window before the program goes on without it.
constexpr std::chrono::milliseconds ExposureLimit(300);

thread_local bool inMessageLoop = false;

} // namespace

InMessageLoop::InMessageLoop() : ScopedValue(inMessageLoop, true) {}

void showAtOnce(Window& window, bool isNew)
{
    if (inMessageLoop || startedWithoutDisplay() || !WinIsWindowShowing(window.handle()))
        return;
    withWidget(window, [&](QWidget& widget) { paintNow(widget, isNew); });
}

void paintNow(QWidget& widget, bool isNew)
{
    const QPointer<QWindow> surface = widget.window()->windowHandle();
    const auto limit = host::Clock::now() + ExposureLimit;
    while (isNew && surface && !surface->isExposed() && host::Clock::now() < limit && !insideQtEvent())
        qtSleeper().sleep(limit);
    processQtEvents();
}

} // namespace os2::pm
