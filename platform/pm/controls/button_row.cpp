/*
 * Gathers the widgets of a page's notebook buttons into one row and gives them back when the set
 * changes. showButtonsOf() compares the page's button handles with those it holds, returns the old
 * widgets, then takes the new ones.
 */
#include "platform/pm/controls/button_row.h"

#include "platform/pm/tree.h"

#include <os2/controls.h>

#include <QBoxLayout>

namespace os2::pm {
namespace {

std::vector<HWND> notebookButtonsOf(HWND page)
{
    std::vector<HWND> buttons = childWindows(page);
    std::erase_if(buttons, [](HWND child) {
        return WinQueryClassName(child) != WC_BUTTON || !(WinQueryWindowULong(child, QWL_STYLE) & BS_NOTEBOOKBUTTON);
    });
    return buttons;
}

} // namespace

ButtonRow::ButtonRow()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setAlignment(Qt::AlignLeft);
    hide();
}

void ButtonRow::showButtonsOf(HWND page)
{
    auto buttons = notebookButtonsOf(page);
    if (buttons == m_buttons)
        return;
    // Must come before m_buttons is replaced, since giveBack() walks the old list.
    giveBack();
    m_buttons = std::move(buttons);
    for (const HWND hwnd : m_buttons) {
        const WindowPtr button = findWindow(hwnd);
        if (QWidget* widget = button ? button->widget() : nullptr) {
            layout()->addWidget(widget);
            widget->setVisible(button->style() & WS_VISIBLE);
        }
    }
    setVisible(!m_buttons.empty());
}

void ButtonRow::giveBack()
{
    // A button may have been destroyed since it was borrowed, so each handle is looked up again.
    for (const HWND hwnd : m_buttons)
        if (const WindowPtr button = findWindow(hwnd); button && button->widget())
            attachWidget(*button);
}

} // namespace os2::pm
