/*
 * Plays the host's part by changing Qt's palette, sending the application a quit event and reading
 * a frame's window icon, with the first two run on the Qt thread.
 */
#include "tests/support/desktop.h"

#include "platform/pm/application.h"
#include "platform/pm/qt_thread.h"
#include "platform/pm/tree.h"

#include <QApplication>

namespace test {

namespace pm = os2::pm;

void changeWindowColor(LONG color)
{
    pm::onQtThread([&] {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Base, QRgb(color));
        pm::asQtEvent([&] { QApplication::setPalette(palette); });
        // Lets the palette's change reach the widgets before the caller goes on.
        pm::processQtEvents();
    });
}

void endSession()
{
    pm::onQtThread([] {
        QEvent quit(QEvent::Quit);
        pm::asQtEvent([&] { QApplication::sendEvent(qApp, &quit); });
    });
}

LONG frameIconColor(Window frame, int size)
{
    LONG color = -1;
    pm::withWidget(*pm::findWindow(frame), [&](QWidget& widget) {
        // The mask drops the alpha, so opaque red, 0xFFFF0000, gives 0xFF0000 and no colour can
        // equal -1.
        if (const QImage icon = widget.windowIcon().pixmap(size).toImage(); !icon.isNull())
            color = static_cast<LONG>(icon.pixel(icon.rect().center()) & RGB_MASK);
    });
    return color;
}

} // namespace test
