#pragma once
/// Reads and works a container as a user would: test::Container(dialog[id::Packages]).doubleClickRow("Editor").

#include "tests/support/windows.h"

#include <os2/container.h>

namespace test {

/// A row reads as its columns joined by '|', behind two blanks for each level of the tree. Actions name a row by a
/// part of that text and take the first that has it, after expanding its ancestors and scrolling to it.
class Container : public Window {
public:
    using Rows = std::vector<std::string>;

    Container(HWND hwnd) : Window(hwnd) {}

    /// Also those under a collapsed row.
    Rows rows() const;
    Rows selectedRows() const;
    /// The columns' titles, joined like a row.
    std::string titles() const;

    /// Waits for the row, which another thread may be about to insert, and throws when it does not come.
    PRECORDCORE record(std::string_view row) const;
    /// A point in the row's icon (CMA_ICON) or text.
    POINTL pointOf(std::string_view row, ULONG part = CMA_TEXT) const;

    /// Selects the row, or toggles it in a container with CCS_MULTIPLESEL.
    void clickRow(std::string_view row) const { click(pointOf(row)); }
    void doubleClickRow(std::string_view row) const { doubleClick(pointOf(row)); }
    /// Go on with chooseMenu().
    void openMenu(std::string_view row) const { click(pointOf(row), Button::Right); }
    /// Clicks below the last row, where there must be room.
    void openBackgroundMenu() const;
};

} // namespace test
