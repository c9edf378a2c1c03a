/*
 * Shows the fixed parts of a dialog: text, icons, group boxes, filled rectangles and frames. The
 * style bits at creation choose the kind, and with it the Qt widget, for the control's whole life.
 * Window text then means different things by kind: a title, a label or the number of an icon
 * resource. Text labels paint themselves, so that long paths either wrap at a backslash or lose
 * their middle.
 */
#include "platform/pm/control.h"
#include "platform/pm/graphics/qt_forms.h"

#include <os2/controls.h>
#include <os2/fonts.h>

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <cstdlib>

namespace os2::pm {
namespace {

Qt::Alignment alignmentOf(ULONG style)
{
    // Centre wins if both centre and right are set; with neither, the text goes left.
    const auto horizontal = style & DT_CENTER ? Qt::AlignHCenter : style & DT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    const auto vertical = style & DT_VCENTER ? Qt::AlignVCenter : Qt::AlignTop;
    return horizontal | vertical;
}

/// A QLabel by itself would cut a long path off, and show a mnemonic only with a buddy.
class Label : public QLabel {
public:
    explicit Label(ULONG style) : m_hasMnemonic(style & DT_MNEMONIC)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(alignmentOf(style));
        setWordWrap(style & DT_WORDBREAK);
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // QTextOption cannot express mnemonics, so such text is drawn with the flag form of
        // drawText. It is neither shortened nor given extra places to break.
        if (m_hasMnemonic && text().contains('&')) {
            painter.drawText(rect(), alignment() | Qt::TextShowMnemonic | (wordWrap() ? Qt::TextWordWrap : 0), text());
            return;
        }
        QTextOption option(alignment());
        option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        painter.drawText(rect(), wordWrap() ? breakablePaths() : elidedLines(), option);
    }

    /// Lets a line end behind a backslash, and not between it and the drive.
    QString breakablePaths() const { return text().replace('\\', QStringLiteral("\u2060\\\u200B")); }

    // Each line is shortened by itself, which keeps the start and end of every path readable. The
    // full text stays in the label, so a wider window shows more at the next paint.
    QString elidedLines() const
    {
        QStringList lines = text().split('\n');
        for (QString& line : lines)
            line = fontMetrics().elidedText(line, Qt::ElideMiddle, width());
        return lines.join('\n');
    }

    bool m_hasMnemonic;
};

QLabel* createPicture()
{
    auto* picture = new QLabel;
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// A plain child widget does not fill its background by itself; autoFillBackground makes it paint
// the role's colour.
QWidget* createRectangle()
{
    auto* rectangle = new QWidget;
    rectangle->setBackgroundRole(QPalette::WindowText);
    rectangle->setAutoFillBackground(true);
    return rectangle;
}

QFrame* createFrame(LONG width, LONG height)
{
    constexpr LONG ThickestLine = 6;
    // The height is tested first. A size of 200 by 2 becomes a horizontal line, 2 by 100 a
    // vertical one and 200 by 100 a panel. The size at creation decides, and a later resize does
    // not change the shape.
    const auto shape = height <= ThickestLine ? QFrame::HLine : width <= ThickestLine ? QFrame::VLine : QFrame::Panel;
    auto* frame = new QFrame;
    frame->setFrameStyle(int{shape} | QFrame::Sunken);
    return frame;
}

// Group boxes and frames may surround other controls, so mouse events have to pass through to what
// lies beneath.
QWidget* transparent(QWidget* widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

class Static : public Control {
public:
    using Control::Control;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        m_kind = creation.flStyle & SS_KIND;
        switch (m_kind) {
        case SS_GROUPBOX: return transparent(new QGroupBox);
        case SS_ICON: return createPicture();
        case SS_FGNDRECT: return createRectangle();
        case SS_FGNDFRAME: return transparent(createFrame(creation.cx, creation.cy));
        default: return new Label(creation.flStyle);
        }
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM) override
    {
        switch (msg) {
        case SM_SETHANDLE: return showIcon(static_cast<HPOINTER>(mp1));
        // Destroys the pointer that loadIcon obtained. One passed in with SM_SETHANDLE is not
        // stored and remains the sender's.
        case WM_DESTROY: WinDestroyPointer(m_loadedIcon); return 0;
        default: return std::nullopt;
        }
    }

    void showText(const std::string& text) override
    {
        // The kind has to be tested before the casts, because an icon's widget is a QLabel too and
        // would show the resource number as text. Rectangles and plain frames match none of the
        // branches and ignore text.
        if (m_kind == SS_ICON)
            loadIcon(text);
        else if (auto* box = qobject_cast<QGroupBox*>(window().widget()))
            box->setTitle(window().toQtLabel(text));
        else if (auto* label = qobject_cast<QLabel*>(window().widget()))
            label->setText(
                (window().style() & DT_MNEMONIC ? window().toQtLabel(text) : window().toQt(text)).remove('\r'));
    }

    ULONG dialogCode() const override { return DLGC_STATIC; }

private:
    // The text "#12" loads resource 12. Text without the leading '#' leaves the current picture in
    // place.
    void loadIcon(const std::string& text)
    {
        if (!text.starts_with('#'))
            return;
        WinDestroyPointer(m_loadedIcon);
        m_loadedIcon = WinLoadPointer(NULLHANDLE, std::atoi(text.c_str() + 1));
        showIcon(m_loadedIcon);
    }

    HPOINTER showIcon(HPOINTER icon)
    {
        if (m_kind != SS_ICON)
            return NULLHANDLE;
        const SIZEL size = window().size();
        // The picture is square and fits the shorter side, but is never larger than IconSize. A
        // window 20 wide and 40 high gives it 20 at most.
        const int side = std::min({size.cx, size.cy, IconSize});
        auto* picture = static_cast<QLabel*>(window().widget());
        picture->setPixmap(iconOf(icon).pixmap(QSize(side, side), picture->devicePixelRatio()));
        return icon;
    }

    ULONG m_kind = SS_TEXT;
    // Owned by this control: replaced in loadIcon and destroyed with the window.
    HPOINTER m_loadedIcon = NULLHANDLE;
};

const ControlClass<Static> staticClass(WC_STATIC);

} // namespace
} // namespace os2::pm
