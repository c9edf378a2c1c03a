/*
 * Reads a container's rows, titles and places from the Qt widgets behind its window handle, and
 * clicks through the window functions. Access to the widgets goes through withView(), which hands
 * the tree view and the model to a callback; results leave it as copies. Rows are searched by text
 * but handed on as record pointers, from which pointOf() finds the place to click.
 */
#include "tests/support/container.h"

#include "platform/pm/controls/container_widget.h"
#include "platform/pm/tree.h"

namespace test {
namespace {

namespace pm = os2::pm;
using Model = pm::ContainerModel;

/// Gives the code the view that has the first column.
void withView(HWND hwnd, const std::function<void(pm::Window&, QTreeView&, const Model&)>& code)
{
    const auto window = pm::findWindow(hwnd);
    // The casts below are unchecked, so the window's class has to be tested before them.
    if (!window || WinQueryClassName(hwnd) != WC_CONTAINER)
        throw std::runtime_error("the window is not a container");
    pm::withWidget(*window, [&](QWidget& widget) {
        auto& container = static_cast<pm::ContainerWidget&>(widget);
        container.settle();
        code(*window, static_cast<QTreeView&>(*container.focusProxy()), container.model());
    });
}

struct ShownRow {
    PRECORDCORE record;
    std::string text;
    bool selected;
};

// Walks the model depth first, a parent before its children, and not the rows on the screen; that
// is how rows under a collapsed one get in. A child with the cells A and B reads "  A|B". When the
// view's items can't be expanded, only the top level is taken.
void collect(const pm::Window& window, const QTreeView& view, const QModelIndex& parent, const std::string& indent,
             std::vector<ShownRow>& rows)
{
    const QAbstractItemModel& model = *view.model();
    for (int row = 0; row < model.rowCount(parent); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column, parent).data().toString());
        const QModelIndex index = model.index(row, 0, parent);
        rows.push_back({Model::rowAt(index)->record(), indent + window.fromQt(cells.join('|')),
                        view.selectionModel()->isSelected(index)});
        if (view.itemsExpandable())
            collect(window, view, index, indent + "  ", rows);
    }
}

std::vector<ShownRow> shownRows(HWND hwnd)
{
    std::vector<ShownRow> rows;
    withView(hwnd, [&](pm::Window& window, QTreeView& view, const Model&) { collect(window, view, {}, "", rows); });
    return rows;
}

Container::Rows textsOf(HWND hwnd, bool onlySelected)
{
    Container::Rows texts;
    for (const ShownRow& row : shownRows(hwnd))
        if (row.selected || !onlySelected)
            texts.push_back(row.text);
    return texts;
}

RECTL viewportOf(HWND hwnd)
{
    RECTL viewport{};
    WinSendMsg(hwnd, CM_QUERYVIEWPORTRECT, MPFROMP(&viewport));
    return viewport;
}

} // namespace

Container::Rows Container::rows() const
{
    return textsOf(*this, false);
}

Container::Rows Container::selectedRows() const
{
    return textsOf(*this, true);
}

std::string Container::titles() const
{
    std::string text;
    withView(*this, [&](pm::Window& window, QTreeView& view, const Model& model) {
        QStringList titles;
        // A hidden header ends the loop before its first column, so the titles come out empty even
        // if the model has some.
        for (int column = 0; column < model.columnCount() && !view.isHeaderHidden(); ++column)
            titles.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        text = window.fromQt(titles.join('|'));
    });
    return text;
}

PRECORDCORE Container::record(std::string_view row) const
{
    PRECORDCORE found = nullptr;
    // Reads the rows again at each attempt, because they may still be arriving. The test of found
    // keeps the first match when several rows contain the text.
    const auto isThere = [&] {
        for (const ShownRow& shown : shownRows(*this))
            if (!found && shown.text.find(row) != std::string::npos)
                found = shown.record;
        return found != nullptr;
    };
    if (!dispatchUntil(isThere))
        throw std::runtime_error("the container has no row " + std::string(row));
    return found;
}

POINTL Container::pointOf(std::string_view row, ULONG part) const
{
    const PRECORDCORE wanted = record(row);
    POINTL point{};
    withView(*this, [&](pm::Window& window, QTreeView& view, const Model& model) {
        // The row is looked up again from its record, since it may have been removed after
        // record() returned.
        const Model::Row* found = model.rowOf(wanted);
        if (!found)
            throw std::runtime_error("the row has gone");
        // Scrolling comes first because rectOf() gives the row's present place.
        view.scrollTo(model.indexOf(*found));
        auto& container = static_cast<pm::ContainerWidget&>(*window.widget());
        // Cutting the rectangle to the viewport keeps the point visible. A text 500 wide in a
        // viewport of 200 gives about 100, where the uncut middle, 250, would be outside.
        point = window.fromQt((container.rectOf(*found, part) & container.viewportRect(false)).center());
    });
    return point;
}

void Container::openBackgroundMenu() const
{
    const RECTL viewport = viewportOf(*this);
    // The window's y counts upwards, so yBottom + 1 is just above the lower edge, as far from the
    // rows as possible. A viewport from 0 to 200 is clicked at x = 100.
    click({viewport.xLeft + viewport.width() / 2, viewport.yBottom + 1}, Button::Right);
}

} // namespace test
