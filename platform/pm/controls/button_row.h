#pragma once

#include <os2/types.h>

#include <QWidget>

#include <vector>

namespace os2::pm {

/// The row below a notebook's page. It borrows the widgets of the page's notebook buttons, whose windows stay children
/// of the page, and takes no room when there are none.
class ButtonRow : public QWidget {
public:
    ButtonRow();

    void showButtonsOf(HWND page);

private:
    void giveBack();

    std::vector<HWND> m_buttons;
};

} // namespace os2::pm
