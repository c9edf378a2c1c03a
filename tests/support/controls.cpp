/*
 * Works controls by finding a place or a text in the Qt widgets and then sending clicks and keys
 * through test::Window. List boxes and notebook tabs share clickRow(), while combination boxes are
 * worked by keyboard once dropped down. File dialog and help windows are found by their titles.
 */
#include "tests/support/controls.h"

#include "platform/pm/control.h"
#include "platform/pm/tree.h"

#include <os2/controls.h>

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTextBrowser>

namespace test {
namespace {

namespace pm = os2::pm;

// Only finds the point inside the callback and clicks after it has returned. The list may be the
// widget itself or a child of it, as with a notebook's tabs. A missing list or item leaves the
// point empty, which becomes the exception.
void clickRow(Window window, int row)
{
    const pm::WindowPtr control = pm::findWindow(window);
    std::optional<POINTL> point;
    pm::withWidget(*control, [&](QWidget& widget) {
        auto* list =
            widget.inherits("QListWidget") ? static_cast<QListWidget*>(&widget) : widget.findChild<QListWidget*>();
        if (!list || !list->item(row))
            return;
        // The item is scrolled into view before its rectangle is read, and the part outside the
        // viewport is cut off, so that the click lands on something visible.
        list->scrollToItem(list->item(row));
        const QRect item = list->visualItemRect(list->item(row)) & list->viewport()->rect();
        point = control->fromQt(list->viewport()->mapTo(&widget, item.center()));
    });
    if (!point)
        throw std::runtime_error("there is no item " + std::to_string(row));
    window.click(*point);
}

} // namespace

std::vector<std::string> listItems(Window list)
{
    std::vector<std::string> items(WinSendMsg(list, LM_QUERYITEMCOUNT));
    for (std::size_t i = 0; i < items.size(); ++i)
        WinSendMsg(list, LM_QUERYITEMTEXT, i, MPFROMP(&items[i]));
    return items;
}

void chooseItem(Window list, int index)
{
    if (WinQueryClassName(list) != WC_COMBOBOX)
        return clickRow(list, index);

    constexpr LONG InsideTheArrow = 6;
    const SIZEL size = pm::findWindow(list)->size();
    // Drops the list down: in a box 200 wide and 20 high the click goes to (194, 10).
    list.click({size.cx - InsideTheArrow, size.cy / 2});
    // Goes to the first item whatever was selected before, so that index 2 is always two presses
    // of Down.
    list.press("PgUp, Home");
    for (int i = 0; i < index; ++i)
        list.press("Down");
    list.press("Return");
}

void choosePage(Window notebook, int index)
{
    clickRow(notebook, index);
}

void answerFileDialog(std::string_view title, std::string_view name)
{
    const Window dialog = Window::find(title);
    if (name.empty())
        return dialog.press("Esc");
    dialog.replaceText(name);
    dialog.press("Return");
}

std::string dismissFileComplaint()
{
    // Looks once and doesn't wait, so a caller that expects the box has to let it appear first.
    // Accepting closes the box without deleting it at once, and its text can still be read.
    return pm::onQtThread([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return std::string();
        box->accept();
        return box->text().toStdString();
    });
}

std::string helpText(std::string_view title)
{
    // Optional, so that a help window with an empty text still counts as found.
    std::optional<std::string> text;
    const auto read = [&] {
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (const auto* browser = window->findChild<QTextBrowser*>();
                browser && window->isVisible() && window->windowTitle().toStdString() == title)
                text = browser->toPlainText().toStdString();
        return text.has_value();
    };
    if (!dispatchUntil([&] { return pm::onQtThread(read); }))
        throw std::runtime_error("no help appears");
    return *text;
}

} // namespace test
