#pragma once
/// Works lists, notebooks, the file dialog and help as a user would. Part of test_windows.

#include "tests/support/windows.h"

#include <string>
#include <vector>

namespace test {

/// The texts in a list box or combination box.
std::vector<std::string> listItems(Window list);
/// Clicks the item with this index, in a combination box after dropping its list down.
void chooseItem(Window list, int index);
/// Clicks the tab of the page with this index, counting from 0.
void choosePage(Window notebook, int index);

/// Waits for the file dialog with this title, types the name and presses Enter. That may be a drive path, or
/// several names in double quotes. An empty name cancels.
void answerFileDialog(std::string_view title, std::string_view name);
/// Closes the box in which the file dialog refuses a name, and returns its text; empty when there is none.
std::string dismissFileComplaint();

/// Waits for the help window with this title and returns what it shows, in UTF-8, beginning with the panel's title.
std::string helpText(std::string_view title);

} // namespace test
