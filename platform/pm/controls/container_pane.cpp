/*
 * Shows a ContainerModel as a tree or as a range of its columns. configure() applies the settings
 * and decides which columns are hidden; fitColumns() skips those, so it belongs after it. The
 * nested delegate measures and paints the cells, and its parts() also serves rectOf(), so that
 * reported places match the painted ones. The handlers for layout, insertion and change go through
 * matchRowHeights() before Qt's own code runs, because that code relies on whether rows share one
 * height.
 */
#include "platform/pm/controls/container_pane.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace os2::pm {
namespace {

/// Around what a cell holds.
constexpr QSize CellPadding(8, 4);
/// Fitting a column measures so many rows, and the one with the longest text.
constexpr int MeasuredRows = 100;

QSize iconSizeOf(const CNRINFO& info)
{
    // Both sides must be positive: 24 by 0 falls back to the standard square.
    if (info.slBitmapOrIcon.cx > 0 && info.slBitmapOrIcon.cy > 0)
        return {info.slBitmapOrIcon.cx, info.slBitmapOrIcon.cy};
    const int side = info.flWindowAttr & (CV_MINI | CV_DETAIL) ? MiniIconSize : IconSize;
    return {side, side};
}

} // namespace

class ContainerPane::Delegate : public QStyledItemDelegate {
public:
    // The pane is also the QObject parent, so it deletes the delegate.
    explicit Delegate(ContainerPane& pane) : QStyledItemDelegate(&pane), m_pane(pane) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize content = QStyledItemDelegate::sizeHint(option, index);
        // The two sides of a split bar must agree on the height, whichever has the icons.
        const int height =
            details() ? std::max(option.fontMetrics.height(), option.decorationSize.height()) : content.height();
        // In a details view a font 16 high and icons 20 high give 20 + 4 = 24, even for a cell
        // without an icon.
        return QSize(content.width(), height) + CellPadding;
    }

    /// The icon's and the text's places in a row of the tree.
    std::pair<QRect, QRect> parts(QStyleOptionViewItem option, const QModelIndex& index) const
    {
        // The style lays the parts out within the rectangle it is given. Narrowed to the content,
        // the text part does not stretch over the rest of the column.
        option.rect.setWidth(sizeHint(option, index).width());
        initStyleOption(&option, index);
        return {m_pane.style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, &m_pane),
                m_pane.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &m_pane)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (ownerDraws()) {
            paintWithOwner(*painter, option, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        const auto& columns = m_pane.m_model.columns();
        // The model reports one column even when it has no fields, hence the check for empty. The
        // line is one pixel wide and painted last, so the cell's background does not cover it.
        if (details() && !columns.empty() && columns[index.column()].copy.flData & CFA_SEPARATOR) {
            const QRect line(option.rect.topRight(), option.rect.bottomRight());
            painter->fillRect(line, option.palette.color(QPalette::Window).darker(110));
        }
    }

private:
    bool details() const { return m_pane.m_model.showsDetails(); }
    bool ownerDraws() const { return !details() && m_pane.m_attributes & CA_OWNERDRAW; }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!details()) {
            // An owner-drawn row keeps room for an icon even if it has none, because the owner's
            // picture goes there. In a tree of text only, the icon that data() supplies has to be
            // dropped.
            option->features.setFlag(QStyleOptionViewItem::HasDecoration,
                                     m_pane.m_attributes & (CV_ICON | CA_OWNERDRAW));
            option->decorationSize = m_pane.iconSize();
            if (!option->features.testFlag(QStyleOptionViewItem::HasDecoration))
                option->icon = {};
        }
        if (ContainerModel::rowAt(index)->attributes & CRA_DISABLED)
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
    }

    void paintWithOwner(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        Row& row = *ContainerModel::rowAt(index);
        // The flag is set before the call, so repaints do not ask again until copyRecord() or
        // setAttribute() clears it. While there are no pictures, replacesPart is false and the
        // standard icon and text are drawn.
        if (!std::exchange(row.drawing.requested, true))
            m_pane.m_drawingWanted(row);

        QStyleOptionViewItem own = option;
        initStyleOption(&own, index);
        if (row.drawing.icon.replacesPart)
            own.icon = {};
        if (row.drawing.text.replacesPart)
            own.text.clear();
        m_pane.style()->drawControl(QStyle::CE_ItemViewItem, &own, &painter, &m_pane);

        const auto [icon, text] = parts(option, index);
        painter.drawImage(icon.topLeft(), row.drawing.icon.image);
        painter.drawImage(text.topLeft(), row.drawing.text.image);
    }

    ContainerPane& m_pane;
};

ContainerPane::ContainerPane(ContainerModel& model, DrawingWanted drawingWanted)
    : m_model(model), m_drawingWanted(std::move(drawingWanted)), m_delegate(new Delegate(*this))
{
    setModel(&model);
    setItemDelegate(m_delegate);
    setFrameShape(NoFrame);
    setEditTriggers(NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setVerticalScrollMode(ScrollPerPixel);
    header()->setSectionsMovable(false);
    header()->setResizeContentsPrecision(MeasuredRows);
}

void ContainerPane::configure(const CNRINFO& info, int first, int end)
{
    const bool details = m_model.showsDetails();
    m_attributes = info.flWindowAttr;
    m_firstColumn = first;
    setHeaderHidden(!details || !(m_attributes & CA_DETAILSVIEWTITLES) || m_model.columns().empty());
    setRootIsDecorated(!details);
    setItemsExpandable(!details);
    matchRowHeights();
    setIconSize(iconSizeOf(info));
    if (info.cxTreeIndent > 0)
        setIndentation(info.cxTreeIndent);
    else
        resetIndentation();
    // With 5 columns split after the second, one pane gets 0 to 2 and the other 2 to 5. All
    // columns are visited, as those shown earlier may have to be hidden now.
    for (int column = 0; column < m_model.columnCount(); ++column)
        setColumnHidden(column, column < first || column >= end);
    scheduleDelayedItemsLayout();
}

void ContainerPane::fitColumns()
{
    for (int column = 0; column < m_model.columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int title = isHeaderHidden() ? 0 : header()->sectionSizeHint(column);
        // sizeHintForColumn() measures a limited number of rows, so a long text far down the list
        // would be missed without widthOfLongest().
        setColumnWidth(column, std::max({title, sizeHintForColumn(column), widthOfLongest(column)}));
    }
}

// Compares numbers of characters, not pixels, and so measures a single cell. Only rows directly
// under the root are looked at, which is why one step of indentation is enough.
int ContainerPane::widthOfLongest(int column) const
{
    const auto& rows = m_model.root().children;
    const auto longest =
        std::ranges::max_element(rows, {}, [&](const Row* row) { return row->cells[column].text.size(); });
    if (longest == rows.end())
        return 0;
    return sizeHintForIndex(m_model.indexOf(**longest, column)).width() + (rootIsDecorated() ? indentation() : 0);
}

QRect ContainerPane::rectOf(const Row& row, ULONG extent) const
{
    // A hidden column has no visible rectangle, so the first column this pane shows must stand for
    // the row.
    const QModelIndex index = m_model.indexOf(row, m_firstColumn);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    if (option.rect.height() <= 0)
        return {};
    // Scrolled 40 pixels sideways with columns 300 wide in total, the row starts at -40 and is 300
    // wide. A details view ignores the extent.
    if (m_model.showsDetails() || !extent)
        return {-header()->offset(), option.rect.top(), header()->length(), option.rect.height()};
    const auto [icon, text] = m_delegate->parts(option, index);
    // An empty QRect adds nothing to a union, so asking for one part gives just that part; both
    // give the rectangle around the two.
    return (extent & CMA_ICON ? icon : QRect()) | (extent & CMA_TEXT ? text : QRect());
}

// This also catches removals: the model lowers its number of tall rows only after endRemoveRows().
void ContainerPane::doItemsLayout()
{
    matchRowHeights();
    QTreeView::doItemsLayout();
}

// The model copies the new texts before it signals, so hasTallRows() already includes these rows.
void ContainerPane::rowsInserted(const QModelIndex& parent, int first, int last)
{
    matchRowHeights();
    QTreeView::rowsInserted(parent, first, last);
}

void ContainerPane::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    matchRowHeights();
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

/// Rows of one height let the view lay out a long tree without measuring each row every time.
void ContainerPane::matchRowHeights()
{
    const bool uniform = m_model.showsDetails() || !m_model.hasTallRows();
    // Only a real switch schedules a layout. doItemsLayout() comes through here itself, so
    // scheduling each time would never come to rest.
    if (uniform != uniformRowHeights()) {
        setUniformRowHeights(uniform);
        scheduleDelayedItemsLayout();
    }
}

/// The cursor is on a row, not in a column, so it never moves the view sideways.
void ContainerPane::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int sideways = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

void ContainerPane::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    const ULONG attributes = ContainerModel::rowAt(index)->attributes;
    if (attributes & (CRA_SOURCE | CRA_PICKED)) {
        // A record that is both source and picked gets the dashes.
        painter->setPen(QPen(palette().color(QPalette::Text), 1, attributes & CRA_SOURCE ? Qt::DashLine : Qt::DotLine));
        // Half a pixel inwards puts the thin pen on pixel centres: a row from 40 with height 20 is
        // framed from 40.5 to 59.5, inside its own area.
        painter->drawRect(
            QRectF(0, option.rect.top(), viewport()->width(), option.rect.height()).adjusted(.5, .5, -.5, -.5));
    }
}

void ContainerPane::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // The lines go first, so that Qt's arrows are painted over them.
    if (m_attributes & CA_TREELINE)
        drawTreeLines(*painter, rect, *ContainerModel::rowAt(index));
    QTreeView::drawBranches(painter, rect, index);
}

void ContainerPane::drawTreeLines(QPainter& painter, const QRect& rect, const Row& row) const
{
    const QColor color = palette().color(QPalette::Mid);
    const int middle = rect.center().y();
    // A row with children has its arrow where the lines meet.
    const int gap = row.children.empty() ? 0 : indentation() / 3;
    const auto line = [&](QPoint from, QPoint to) { painter.fillRect(QRect(from, to), color); };

    // Walks from the row up to, not including, its top-level ancestor, one indentation further
    // left each time. With an indentation of 20 and a right edge of 59, a row on the third level
    // has its line at 49 and its parent's at 29. An ancestor's line crosses the full height, and
    // only if a sibling follows it; top-level rows get no lines.
    int x = rect.right() - indentation() / 2;
    for (const Row* level = &row; level->parent != &m_model.root(); level = level->parent, x -= indentation()) {
        if (level == &row) {
            line({x, rect.top()}, {x, middle - gap});
            line({x + gap, middle}, {rect.right(), middle});
        }
        if (level->sibling(1))
            line({x, level == &row ? middle + gap : rect.top()}, {x, rect.bottom()});
    }
}

/// After a click beyond the split bar the cursor is in a column that this pane hides, and Qt would miss its row.
QModelIndex ContainerPane::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // An invalid index stays invalid here, so a move that leads nowhere is passed on as such.
    return QTreeView::moveCursor(action, modifiers).siblingAtColumn(m_firstColumn);
}

void ContainerPane::mousePressEvent(QMouseEvent* event)
{
    // Presses of other buttons do not reach QTreeView, so they leave selection and cursor as they
    // are.
    if (event->button() == Qt::LeftButton)
        QTreeView::mousePressEvent(event);
}

void ContainerPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeView::mouseDoubleClickEvent(event);
}

} // namespace os2::pm
