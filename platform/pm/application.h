#pragma once
/// Qt's application object and its events.

#include "platform/base/waiting.h"

#include <QRect>

namespace os2::pm {

/// Main thread only; does nothing the second time.
void startQt();
bool qtStarted();
/// Like unattended(), but false for as long as Qt has not started.
bool startedWithoutDisplay();

/// The primary screen in Qt's global coordinates. Starts Qt.
QRect screenGeometry();
qreal screenPixelRatio();

/// Does what other threads have handed over, for a main thread that is too busy to wait.
void serveQtOperations();
/// Lets Qt handle the events that it has now. Main thread only.
void processQtEvents();
/// The same from any thread, soon; nothing happens when Qt has had a turn within the last few milliseconds.
void giveQtATurn();
/// Sleeps in Qt's event loop. Main thread only.
host::Sleeper& qtSleeper();

/// Runs code in which Qt acts of its own accord, so that Window::later() has no hand-over to return with.
void asQtEvent(const std::function<void()>& code);
bool insideQtEvent();
/// Keeps the action for the end of the hand-over in progress, if that came from `thread`.
bool deferUntilHandedBack(TID thread, std::function<void()>& action);

} // namespace os2::pm
