/*
 * Draws a sheet of check boxes and radio buttons with the application's Qt style and returns it as
 * a bitmap. The drawing runs on the Qt thread, as it uses the style, and each call makes a new
 * bitmap.
 */
#include "platform/pm/graphics/surface.h"
#include "platform/pm/qt_thread.h"

#include <QApplication>
#include <QStyleOptionButton>

using namespace os2::pm;

namespace {

constexpr int Columns = 4;

constexpr struct {
    QStyle::PrimitiveElement element;
    QStyle::StateFlag on;
} Rows[] = {
    {QStyle::PE_IndicatorCheckBox, QStyle::State_On},
    {QStyle::PE_IndicatorRadioButton, QStyle::State_On},
    {QStyle::PE_IndicatorCheckBox, QStyle::State_NoChange},
};

/// As the buttons draw them.
QImage drawCheckBoxes()
{
    const QStyle& style = *QApplication::style();
    const int side = style.pixelMetric(QStyle::PM_IndicatorWidth);
    QStyleOptionButton option;
    QImage image =
        newImage(QSize(Columns, std::size(Rows)) * side, QImage::Format_RGB32, option.palette.base().color());
    paintImage(image, [&](QPainter& painter, LONG) {
        for (int row = 0; row < std::ssize(Rows); ++row)
            for (int column = 0; column < Columns; ++column) {
                option.rect = {column * side, row * side, side, side};
                // Odd columns are checked and the last two are pressed, so a row reads: off, on,
                // off pressed, on pressed. For the third row, "on" is the undecided state.
                option.state = QStyle::State_Enabled | (column % 2 ? Rows[row].on : QStyle::State_Off);
                option.state.setFlag(QStyle::State_Sunken, column >= Columns / 2);
                style.drawPrimitive(Rows[row].element, &option, &painter);
            }
    });
    return image;
}

} // namespace

HBITMAP WinGetSysBitmap(ULONG index)
{
    return index == SBMP_CHECKBOXES ? addBitmap(onQtThread(drawCheckBoxes)) : NULLHANDLE;
}
