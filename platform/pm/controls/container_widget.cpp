/*
 * Presents one model in two side-by-side panes that share a selection model and their vertical
 * position, so that a details view can be split between two columns. Emphasis travels both ways:
 * showState() makes Qt show the attributes of newly announced rows, and Qt's selection, cursor and
 * expansion signals write them back. Changes are gathered by settleSoon(), whose timer runs
 * settle() to announce rows and fit the columns. The public geometry queries settle first, so that
 * they answer for the current records.
 */
#include "platform/pm/controls/container_widget.h"

#include "platform/pm/window.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace os2::pm {
namespace {

// Catching up takes time in proportion to the records, so the pause before it grows with them. That keeps filling a
// container linear however often Qt gets to run in between.
constexpr int SettleMilliseconds = 10;
constexpr int RecordsPerSettleMillisecond = 50;

constexpr int TitleMargin = 3;
constexpr int SourceFrameWidth = 2;

QAbstractItemView::SelectionMode selectionModeOf(ULONG style)
{
    return style & CCS_MULTIPLESEL ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection;
}

} // namespace

// The initializers run in the order of the class's members. So m_events is already filled when the
// panes take drawingWanted from it, and the model exists before the panes that show it.
ContainerWidget::ContainerWidget(const Window& window, ULONG style, Events events)
    : m_window(window), m_events(std::move(events)), m_model(new ContainerModel(window, nullptr)), m_title(new QLabel),
      m_titleLine(new QFrame), m_splitter(new QSplitter), m_left(new ContainerPane(*m_model, m_events.drawingWanted)),
      m_right(new ContainerPane(*m_model, m_events.drawingWanted)), m_settleTimer(new QTimer(this))
{
    // The title comes from the program and is shown literally, even if it looks like rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMargin(TitleMargin);
    m_titleLine->setFrameStyle(HLine | Sunken);
    m_splitter->setChildrenCollapsible(false);
    for (ContainerPane* pane : {m_left, m_right}) {
        pane->setSelectionMode(selectionModeOf(style));
        m_splitter->addWidget(pane);
    }
    m_splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_titleLine);
    layout->addWidget(m_splitter, 1);
    m_model->setParent(this); // as the last child, it outlives the panes

    setSourceEmphasis(false);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_left);
    m_settleTimer->setSingleShot(true);
    connect(m_settleTimer, &QTimer::timeout, this, &ContainerWidget::settle);
    connectPanes();
    configure();
}

void ContainerWidget::connectPanes()
{
    QItemSelectionModel* selection = m_left->selectionModel();
    // With one selection model for both, a row selected in either pane is selected in the other,
    // and listening to that one model is enough.
    m_right->setSelectionModel(selection);
    m_right->setFocusProxy(m_left);
    // The bars can drive each other without an endless loop, since setting a bar to the value it
    // already has emits nothing.
    connect(m_left->verticalScrollBar(), &QScrollBar::valueChanged, m_right->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_right->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Without a split the right pane is hidden and its range may differ. A value cut down to
        // that range must not scroll the left pane back.
        if (m_split)
            m_left->verticalScrollBar()->setValue(value);
    });

    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Deselection is noted first, so when the selection moves, the event for the old
                // record precedes the one for the new.
                noteSelection(deselected, false);
                noteSelection(selected, true);
            });
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [](const QModelIndex& now, const QModelIndex& before) {
                if (Row* row = ContainerModel::rowAt(before))
                    ContainerModel::setAttribute(*row, CRA_CURSORED, false);
                if (Row* row = ContainerModel::rowAt(now))
                    ContainerModel::setAttribute(*row, CRA_CURSORED, true);
            });

    // One handler serves both signals by asking the pane for its state. That keeps the two
    // attributes opposites of each other.
    const auto noteExpansion = [this](const QModelIndex& index) {
        const bool expanded = m_left->isExpanded(index);
        ContainerModel::setAttribute(*ContainerModel::rowAt(index), CRA_EXPANDED, expanded);
        ContainerModel::setAttribute(*ContainerModel::rowAt(index), CRA_COLLAPSED, !expanded);
        settleSoon();
    };
    connect(m_left, &QTreeView::expanded, this, noteExpansion);
    connect(m_left, &QTreeView::collapsed, this, noteExpansion);
    for (ContainerPane* pane : {m_left, m_right})
        connect(pane, &QTreeView::doubleClicked, this,
                [this](const QModelIndex& index) { m_events.doubleClicked(*ContainerModel::rowAt(index)); });

    // A record's emphasis may be set before Qt knows its row, so it is shown on insertion. An
    // invalid parent stands for the root.
    connect(m_model, &ContainerModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        showState(parent.isValid() ? *ContainerModel::rowAt(parent) : m_model->root(), first, last);
    });
    connect(m_model, &ContainerModel::modelReset, this, [this] {
        configure();
        // A reset makes Qt forget selection, cursor and expansion, so the announced rows are gone
        // through again. With none announced the range is 0 to -1, and nothing happens.
        showState(m_model->root(), 0, m_model->root().announced - 1);
    });
}

// The counts are taken from the model at each call; setInfo() does not store the ones a caller
// passes.
CNRINFO ContainerWidget::info() const
{
    CNRINFO info = m_info;
    info.cRecords = m_model->recordCount();
    info.cFields = static_cast<ULONG>(m_model->columns().size());
    return info;
}

void ContainerWidget::setInfo(const CNRINFO& info, ULONG fields)
{
    // Copies a field only when its flag is set, so that the others keep their earlier values.
    const auto take = [&](ULONG flag, auto field) {
        if (fields & flag)
            m_info.*field = info.*field;
    };
    take(CMA_FLWINDOWATTR, &CNRINFO::flWindowAttr);
    take(CMA_CNRTITLE, &CNRINFO::pszCnrTitle);
    take(CMA_SLBITMAPORICON, &CNRINFO::slBitmapOrIcon);
    take(CMA_CXTREEINDENT, &CNRINFO::cxTreeIndent);
    take(CMA_PFIELDINFOLAST, &CNRINFO::pFieldInfoLast);
    take(CMA_XVERTSPLITBAR, &CNRINFO::xVertSplitbar);
    if (fields & CMA_CNRTITLE)
        m_title->setText(m_window.toQt(info.pszCnrTitle ? info.pszCnrTitle : ""));

    // configure() reads the model's mode and column count, so the mode has to be switched first.
    m_model->showDetails(m_info.flWindowAttr & CV_DETAIL);
    configure();
    // configure() places the split bar only when a split begins, so a new position for an existing
    // split is applied here.
    if (fields & CMA_XVERTSPLITBAR)
        m_splitter->setSizes({m_info.xVertSplitbar, 1});
}

// Derives title, split, scroll bars and pane columns anew from m_info and the model. It also runs
// after a model reset and after a change of font or palette.
void ContainerWidget::configure()
{
    const bool hasTitle = m_info.flWindowAttr & CA_CONTAINERTITLE;
    m_title->setVisible(hasTitle);
    m_titleLine->setVisible(hasTitle && m_info.flWindowAttr & CA_TITLESEPARATOR);

    const auto& columns = m_model->columns();
    // A last left column that is not among the model's columns is dropped from m_info itself, so
    // info() then reports null for it.
    const auto last = std::ranges::find(columns, m_info.pFieldInfoLast, &ContainerModel::Column::field);
    if (last == columns.end())
        m_info.pFieldInfoLast = nullptr;
    const int count = m_model->columnCount();
    // If the third of five columns is the last left one, leftCount is 3: the left pane is
    // configured with 0 and 3, the right one with 3 and 5. If it is the fifth, 5 < 5 fails and
    // there is no split.
    const int leftCount = static_cast<int>(last - columns.begin()) + 1;
    // The earlier state tells a new split from a continuing one, whose bar the user may have
    // dragged and which should stay put.
    const bool wasSplit = std::exchange(m_split, m_model->showsDetails() && m_info.pFieldInfoLast && leftCount < count);

    m_left->configure(m_info, 0, m_split ? leftCount : count);
    m_right->configure(m_info, m_split ? leftCount : 0, count);
    m_right->setVisible(m_split);
    // Both sides keep their horizontal bars, or their rows would not stay level.
    m_left->setVerticalScrollBarPolicy(m_split ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    for (ContainerPane* pane : {m_left, m_right})
        pane->setHorizontalScrollBarPolicy(m_split ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    if (m_split && !wasSplit)
        m_splitter->setSizes({m_info.xVertSplitbar, 1});

    // This walk makes each configure() cost time in proportion to the records.
    for (Row* row = ContainerModel::following(m_model->root()); row; row = ContainerModel::following(*row))
        row->drawing.requested = false;
    settleSoon();
}

void ContainerWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        configure();
}

// Only the first change after a settle() starts the timer. Later ones leave it running, so a
// steady stream of changes cannot put off the catching up. With 5000 records at that first change
// the pause is 10 + 5000 / 50 = 110 ms.
void ContainerWidget::settleSoon()
{
    if (std::exchange(m_settled, false))
        m_settleTimer->start(SettleMilliseconds +
                             static_cast<int>(m_model->recordCount() / RecordsPerSettleMillisecond));
}

void ContainerWidget::settle()
{
    if (m_settled)
        return;
    // Announcing comes first, as it brings in the rows that the columns are fitted to. It can also
    // expand rows, which calls settleSoon(); m_settled is still false then, so no further round is
    // started.
    m_model->announce();
    m_left->fitColumns();
    if (m_split)
        m_right->fitColumns();
    // After a direct call the timer may still be pending, with nothing left for it to do.
    m_settleTimer->stop();
    m_settled = true;
}

// Emphasis

/// Has Qt show what the attributes of these children, and of their descendants, say.
void ContainerWidget::showState(const Row& parent, int first, int last)
{
    for (int position = first; position <= last; ++position) {
        Row& row = *parent.children[position];
        // The calls below make Qt emit signals whose handlers write to row.attributes. The copy
        // keeps the decisions on what the record said at first.
        const ULONG attributes = row.attributes;
        if (attributes & CRA_EXPANDED && !m_model->showsDetails())
            m_left->expand(m_model->indexOf(row));
        // NoUpdate moves the cursor without touching the selection.
        if (attributes & CRA_CURSORED)
            m_left->selectionModel()->setCurrentIndex(m_model->indexOf(row), QItemSelectionModel::NoUpdate);
        if (attributes & CRA_SELECTED)
            select(row, true);
        // Descendants that are not announced yet are left out; they get their turn when their own
        // rows are inserted.
        showState(row, 0, row.announced - 1);
    }
}

// With single selection, selecting a record also moves the cursor to it and clears the previous
// selection. Deselecting leaves the cursor where it is. Attributes and events are not handled here
// but follow from the selection model's signal, in noteSelection().
void ContainerWidget::select(const Row& row, bool on)
{
    using Selection = QItemSelectionModel;
    const QModelIndex index = m_model->indexOf(row);
    if (on && m_left->selectionMode() == QAbstractItemView::SingleSelection)
        m_left->selectionModel()->setCurrentIndex(index, Selection::ClearAndSelect | Selection::Rows);
    else
        m_left->selectionModel()->select(index, (on ? Selection::Select : Selection::Deselect) | Selection::Rows);
}

void ContainerWidget::noteSelection(const QItemSelection& selection, bool on)
{
    // A range lies under one parent and selections cover whole rows, so looking at column 0 meets
    // each record once per range.
    for (const QItemSelectionRange& range : selection) {
        for (int position = range.top(); position <= range.bottom(); ++position) {
            Row* row = ContainerModel::rowAt(m_model->index(position, 0, range.parent()));
            if (row && ContainerModel::setAttribute(*row, CRA_SELECTED, on))
                m_events.selectionChanged(*row);
        }
    }
}

void ContainerWidget::setEmphasis(Row& row, ULONG emphasis, bool on)
{
    // A record that is not announced has no index that Qt could select or make current.
    m_model->announce();
    // Taking the cursor away counts only for the record that has it; otherwise another record
    // would lose its cursor.
    if (emphasis & CRA_CURSORED && (on || &row == cursoredRow()))
        m_left->selectionModel()->setCurrentIndex(on ? m_model->indexOf(row) : QModelIndex(),
                                                  QItemSelectionModel::NoUpdate);
    if (emphasis & CRA_SELECTED)
        select(row, on);
    // Qt has no notion of these two attributes, so they are written directly and need a repaint.
    // Cursor and selection reach the attributes through Qt's signals instead.
    if (ContainerModel::setAttribute(row, emphasis & (CRA_SOURCE | CRA_PICKED), on))
        repaintRows();
}

void ContainerWidget::setSourceEmphasis(bool on)
{
    setFrameStyle(on ? Box | Plain : StyledPanel | Sunken);
    setLineWidth(on ? SourceFrameWidth : 1);
}

ContainerWidget::Row* ContainerWidget::cursoredRow() const
{
    return ContainerModel::rowAt(m_left->currentIndex());
}

// The record takes its descendants along, so the search climbs from the cursored record through
// its parents. If it meets the leaving record, the cursor is cleared, which also resets
// CRA_CURSORED through currentChanged. This has to happen while the record is still in the model.
void ContainerWidget::leave(const Row& row)
{
    m_model->announce();
    for (const Row* cursored = cursoredRow(); cursored; cursored = cursored->parent)
        if (cursored == &row)
            m_left->selectionModel()->clearCurrentIndex();
}

// Geometry

QPoint ContainerWidget::originOf(const ContainerPane& pane) const
{
    return pane.viewport()->mapTo(this, QPoint());
}

QRect ContainerWidget::viewportRect(bool rightOfSplit)
{
    settle();
    const ContainerPane& pane = rightOfSplit ? *m_right : *m_left;
    return rightOfSplit && !m_split ? QRect() : QRect(originOf(pane), pane.viewport()->size());
}

QRect ContainerWidget::rectOf(const Row& row, ULONG extent, bool rightOfSplit)
{
    settle();
    const ContainerPane& pane = rightOfSplit ? *m_right : *m_left;
    return rightOfSplit && !m_split ? QRect() : pane.rectOf(row, extent).translated(originOf(pane));
}

ContainerWidget::Row* ContainerWidget::rowIn(const QRect& area, const Row* after)
{
    const QRect left = viewportRect(false);
    // Without a split the right rectangle is empty and adds nothing to the union.
    const QRect seen = area & (left | viewportRect(true));
    if (seen.isEmpty())
        return nullptr;
    // Starting from the top edge skips the rows scrolled out above the area. Take an area from y
    // 40 to 79 and rows 20 high: the first call finds the row at 40, the next the one at 60, and
    // the third meets a top of 80, beyond 79, and returns null.
    const bool fromTop = !after || rectOf(*after, 0).bottom() < seen.top();
    Row* row = ContainerModel::rowAt(fromTop ? m_left->indexAt({0, seen.top() - left.top()})
                                             : m_left->indexBelow(m_model->indexOf(*after)));
    return row && rectOf(*row, 0).top() <= seen.bottom() ? row : nullptr;
}

ContainerWidget::Row* ContainerWidget::rowAt(QPoint point)
{
    // Equal corners make a rectangle of one pixel. Its x only has to lie within the panes, since
    // rowIn() finds the row by height alone.
    return rowIn({point, point}, nullptr);
}

void ContainerWidget::scrollBy(Qt::Orientation orientation, int pixels)
{
    // The bars' ranges have to cover the current records before the value is clamped to them.
    settle();
    QScrollBar* bar = orientation == Qt::Vertical ? m_left->verticalScrollBar() : m_left->horizontalScrollBar();
    // The sum is formed in 64 bits because a large `pixels` could overflow an int. Vertically the
    // right pane follows through the connected bars; horizontally just the left one moves.
    bar->setValue(static_cast<int>(std::clamp<qint64>(qint64{bar->value()} + pixels, bar->minimum(), bar->maximum())));
}

void ContainerWidget::repaintRows()
{
    // A scroll area paints its contents on the viewport, so updating the pane itself would not
    // redraw the rows.
    m_left->viewport()->update();
    m_right->viewport()->update();
}

} // namespace os2::pm
