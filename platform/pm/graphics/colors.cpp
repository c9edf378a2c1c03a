/*
 * Turns a program's colour number into a Qt colour. Numbers from zero up are RGB values, and
 * negative ones are indexes, searched for among the system colours first. The palette is asked at
 * each call, so a change of it shows in the next drawing. Qt must have been started before.
 */
#include "platform/pm/graphics/qt_forms.h"

#include <os2/colors.h>

#include <QGuiApplication>
#include <QPalette>

namespace os2::pm {
namespace {

/// The system colours are those of the widgets, so that what a program draws fits in among them.
constexpr std::pair<LONG, QPalette::ColorRole> SystemColors[] = {
    {SYSCLR_INACTIVEBORDER, QPalette::Window},
    {SYSCLR_WINDOWTEXT, QPalette::Text},
    {SYSCLR_WINDOW, QPalette::Base},
    {SYSCLR_BACKGROUND, QPalette::Dark},
    {SYSCLR_SCROLLBAR, QPalette::Base},
    {SYSCLR_WINDOWSTATICTEXT, QPalette::WindowText},
    {SYSCLR_HILITEBACKGROUND, QPalette::Highlight},
    {SYSCLR_HILITEFOREGROUND, QPalette::HighlightedText},
    {SYSCLR_DIALOGBACKGROUND, QPalette::Window},
    {SYSCLR_BUTTONDEFAULT, QPalette::ButtonText},
    {SYSCLR_BUTTONDARK, QPalette::Dark},
    {SYSCLR_BUTTONMIDDLE, QPalette::Midlight},
    {SYSCLR_BUTTONLIGHT, QPalette::Light},
    {SYSCLR_ENTRYFIELD, QPalette::Base},
    {SYSCLR_SHADOWHILITEBGND, QPalette::Text},
};

} // namespace

QColor colorOf(LONG color)
{
    // 0xFF0000, for example, is red; the result is opaque.
    if (color >= 0)
        return QColor::fromRgb(QRgb(color));
    for (const auto& [index, role] : SystemColors)
        if (index == color)
            return QGuiApplication::palette().color(QPalette::Active, role);
    // An index that is not in the table ends up black, except for white itself.
    return color == CLR_WHITE ? Qt::white : Qt::black;
}

} // namespace os2::pm
