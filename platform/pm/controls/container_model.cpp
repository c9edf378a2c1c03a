/*
 * Keeps a container's records as a tree of rows under a hidden root and answers the views from
 * copies of their texts, icons and attributes. Records are allocated first and inserted later;
 * copyRecord() fills a row's cells before the views can ask, and data() reads nothing else. Rows
 * appended under a parent the views know are held back until announce(), so `announced` may lag
 * behind the list of children. Model indexes carry the address of their row and rows carry their
 * position, so a change to the tree has to keep both right.
 */
#include "platform/pm/controls/container_model.h"

#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/window.h"

#include <algorithm>
#include <unordered_set>

namespace os2::pm {
namespace {

using Row = ContainerModel::Row;

constexpr ULONG Emphasis = CRA_SELECTED | CRA_CURSORED | CRA_SOURCE | CRA_PICKED;
/// Once a record is inserted, these are the container's to change.
constexpr ULONG ViewState = Emphasis | CRA_EXPANDED | CRA_COLLAPSED;

int childCount(const Row& row)
{
    return static_cast<int>(row.children.size());
}

// indexOf() and sibling() rely on the parent and position stored in a row, so a changed list of
// children must pass through here. After an insertion at 3, rows 0 to 2 keep their numbers and are
// skipped.
void renumber(Row& parent, int from)
{
    for (int position = from; position < childCount(parent); ++position) {
        parent.children[position]->parent = &parent;
        parent.children[position]->position = position;
    }
}

// Leaves `announced` alone, unlike detach(): the caller decides whether the views know of the new
// rows yet.
void attach(Row& parent, int position, std::span<Row* const> rows)
{
    parent.children.insert(parent.children.begin() + position, rows.begin(), rows.end());
    renumber(parent, position);
}

// Expects a row that the views know, since it lowers the parent's announced number. The row itself
// keeps its old parent and position until it is attached again or released.
void detach(Row& row)
{
    Row& parent = *row.parent;
    parent.children.erase(parent.children.begin() + row.position);
    --parent.announced;
    renumber(parent, row.position);
}

// A row counts as within itself, so moveRecord() refuses a record as its own parent too.
bool isWithin(const Row* row, const Row& ancestor)
{
    while (row && row != &ancestor)
        row = row->parent;
    return row;
}

// Right wins over centre if both bits are set; neither gives left.
QVariant alignment(ULONG flags)
{
    const auto horizontal = flags & CFA_RIGHT ? Qt::AlignRight : flags & CFA_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    return (horizontal | Qt::AlignVCenter).toInt();
}

} // namespace

Row* Row::sibling(int distance) const
{
    const int wanted = position + distance;
    return parent && wanted >= 0 && wanted < childCount(*parent) ? parent->children[wanted] : nullptr;
}

ContainerModel::ContainerModel(const Window& window, QObject* parent) : QAbstractItemModel(parent), m_window(window) {}

// Records

PRECORDCORE ContainerModel::allocateRecords(std::size_t extraBytes, ULONG count)
{
    PRECORDCORE first = nullptr;
    // `link` is where the next address belongs: `first` to begin with, then the preccNextRecord of
    // the record just made. The last link stays null because make_unique zeroes the bytes. A count
    // of 0 returns null.
    for (PRECORDCORE* link = &first; count > 0; --count) {
        auto row = std::make_unique<Row>();
        row->size = sizeof(RECORDCORE) + extraBytes;
        row->memory = std::make_unique<std::byte[]>(row->size);
        *link = row->record();
        m_rows.emplace(*link, std::move(row));
        link = &(*link)->preccNextRecord;
    }
    return first;
}

bool ContainerModel::freeRecords(std::span<const PRECORDCORE> records)
{
    // One unknown or still inserted record leaves all of them allocated. No records means nothing
    // to free here, not all of them as in removeRecords().
    if (!std::ranges::all_of(records, [&](PRECORDCORE record) { return m_rows.contains(record) && !rowOf(record); }))
        return false;
    for (const PRECORDCORE record : records)
        m_rows.erase(record);
    return true;
}

bool ContainerModel::insertRecords(PRECORDCORE first, const RECORDINSERT& insertion)
{
    const auto place = placeFor(insertion.pRecordParent, insertion.pRecordOrder);
    const std::vector<Row*> rows = uninsertedChain(first, insertion.cRecordsInsert);
    if (!place || rows.empty())
        return false;
    for (Row* row : rows) {
        // The record's view state is taken over this once. Without this line copyRecord() would
        // replace it with the row's own bits, which are 0 before insertion.
        row->attributes = row->record()->flRecordAttr;
        copyRecord(*row);
    }
    m_recordCount += insertion.cRecordsInsert;

    Row& parent = *place->parent;
    const int count = static_cast<int>(rows.size());
    // Children of a parent the views do not know yet count as announced without a signal, as the
    // views will read them along with the parent. Otherwise the position decides: with 6 of 10
    // children announced, position 6 or later joins the waiting tail, while position 2 needs
    // signals now because known rows shift.
    if (!isAnnounced(parent)) {
        attach(parent, place->position, rows);
        parent.announced += count;
    } else if (place->position >= parent.announced) {
        // Noted only when the waiting tail begins. A parent listed twice would make announce()
        // signal an empty range the second time.
        if (parent.announced == childCount(parent))
            m_grown.push_back(&parent);
        attach(parent, place->position, rows);
    } else {
        beginInsertRows(indexOf(parent), place->position, place->position + count - 1);
        attach(parent, place->position, rows);
        parent.announced += count;
        endInsertRows();
    }
    return true;
}

void ContainerModel::announce()
{
    for (Row* parent : std::exchange(m_grown, {})) {
        // With 6 of 10 children announced, this signals rows 6 to 9. rowCount() still says 6 at
        // this point and 10 before endInsertRows(), as Qt requires.
        beginInsertRows(indexOf(*parent), parent->announced, childCount(*parent) - 1);
        parent->announced = childCount(*parent);
        endInsertRows();
    }
}

bool ContainerModel::removeRecords(std::span<const PRECORDCORE> records, bool free)
{
    if (!areInserted(records))
        return false;
    if (records.empty()) {
        beginResetModel();
        for (Row* row : m_root.children)
            release(*row, free);
        // release() may have destroyed the rows, so the pointers to them in m_root and m_grown
        // must go as well.
        m_root = {};
        m_grown.clear();
        endResetModel();
        return true;
    }
    // beginRemoveRows() may only name rows the views know, so waiting ones are announced before
    // any is removed.
    announce();
    for (const PRECORDCORE record : records)
        if (Row* row = rowOf(record)) // unless it went with its parent
            removeRow(*row, free);
    return true;
}

bool ContainerModel::refreshRecords(std::span<const PRECORDCORE> records)
{
    if (!areInserted(records))
        return false;
    if (records.empty()) {
        // Unlike a reset, a layout change lets the views keep their selection and expanded rows.
        Q_EMIT layoutAboutToBeChanged();
        copyAllRecords();
        Q_EMIT layoutChanged();
    }
    for (const PRECORDCORE record : records) {
        Row& row = *rowOf(record);
        copyRecord(row);
        if (isAnnounced(row))
            Q_EMIT dataChanged(indexOf(row), indexOf(row, columnCount() - 1));
    }
    return true;
}

bool ContainerModel::moveRecord(const TREEMOVE& move)
{
    Row* row = rowOf(move.preccMove);
    auto place = placeFor(move.preccNewParent, move.pRecordOrder);
    if (!row || !place || isWithin(place->parent, *row))
        return false;
    announce();
    // Qt counts the target before the row is taken out: for the row at 2, both 2 and 3 mean no
    // move. Targets below the row itself were refused above, so false can only mean this.
    if (!beginMoveRows(indexOf(*row->parent), row->position, row->position, indexOf(*place->parent), place->position))
        return true; // it is there already
    // Moving row 1 behind row 3 gives place 4, which becomes 3 once row 1 has been taken out.
    if (place->parent == row->parent && place->position > row->position)
        --place->position;
    detach(*row);
    attach(*place->parent, place->position, {&row, 1});
    ++place->parent->announced;
    endMoveRows();
    return true;
}

std::vector<ContainerModel::Level> ContainerModel::levels() const
{
    std::vector<Level> levels;
    for (const Row* row = &m_root; row; row = following(*row))
        if (!row->children.empty())
            std::ranges::transform(row->children, std::back_inserter(levels.emplace_back()), &Row::record);
    return levels;
}

void ContainerModel::reorder(const std::vector<Level>& levels)
{
    announce();
    // The views save what they hold as persistent indexes on this signal, so it must precede both
    // the new order and the reading of persistentIndexList().
    Q_EMIT layoutAboutToBeChanged();
    for (const Level& level : levels) {
        if (level.empty() || !areInserted(level))
            continue;
        std::vector<Row*> rows;
        std::ranges::transform(level, std::back_inserter(rows), [this](PRECORDCORE record) { return rowOf(record); });
        Row& parent = *rows.front()->parent;
        // If a fourth record has joined three sorted ones, 3 against 4 leaves this level as it is,
        // while the other levels are still sorted.
        if (rows.size() == parent.children.size() &&
            std::ranges::all_of(rows, [&](const Row* row) { return row->parent == &parent; })) {
            parent.children = std::move(rows);
            renumber(parent, 0);
        }
    }
    // The old indexes have outdated positions but still the right row address, so rowAt() finds
    // the row and indexOf() reads its new position.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after.append(indexOf(*rowAt(index), index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

// Without a parent record, the record in `behind` alone decides, at whatever depth it is; with
// one, the two must agree. Positions include waiting children, so the end lies behind those too.
std::optional<ContainerModel::Place> ContainerModel::placeFor(PRECORDCORE parentRecord, const RECORDORDER& order)
{
    Row* parent = parentRecord ? rowOf(parentRecord) : &m_root;
    if (!parent)
        return std::nullopt;
    if (!order.behind)
        return Place{parent, order.first ? 0 : childCount(*parent)};
    const Row* sibling = rowOf(order.behind);
    if (!sibling || (parentRecord && sibling->parent != parent))
        return std::nullopt;
    return Place{sibling->parent, sibling->position + 1};
}

/// Empty unless the links lead to so many different records, none of them inserted.
std::vector<Row*> ContainerModel::uninsertedChain(PRECORDCORE record, ULONG count) const
{
    std::vector<Row*> rows;
    // A link is read only after its record was found in m_rows, so a null or foreign address ends
    // the walk unread. `seen` catches a chain that loops.
    for (std::unordered_set<PRECORDCORE> seen; count > 0; --count, record = record->preccNextRecord) {
        const auto found = m_rows.find(record);
        if (found == m_rows.end() || found->second->parent || !seen.insert(record).second)
            return {};
        rows.push_back(found->second.get());
    }
    return rows;
}

bool ContainerModel::areInserted(std::span<const PRECORDCORE> records) const
{
    return std::ranges::all_of(records, [this](PRECORDCORE record) { return rowOf(record) != nullptr; });
}

bool ContainerModel::isAnnounced(const Row& row) const
{
    return !row.parent || (row.position < row.parent->announced && isAnnounced(*row.parent));
}

void ContainerModel::removeRow(Row& row, bool free)
{
    // Indexes hold row addresses, so the row and those below it must exist until endRemoveRows()
    // has withdrawn them.
    beginRemoveRows(indexOf(*row.parent), row.position, row.position);
    detach(row);
    endRemoveRows();
    release(row, free);
}

// Clearing the emphasis reaches the application's record too. A row that is not freed is reset
// around the same memory, so the record's address stays valid and it can be inserted again.
void ContainerModel::release(Row& row, bool free)
{
    for (Row* child : row.children)
        release(*child, free);
    --m_recordCount;
    setAttribute(row, Emphasis, false);
    setTall(row, false);
    if (free)
        m_rows.erase(row.record());
    else
        row = {std::move(row.memory), row.size};
}

void ContainerModel::copyRecord(Row& row)
{
    RECORDCORE& record = *row.record();
    // View state comes from the row, the rest from the record. If the application sets
    // CRA_DISABLED and clears CRA_SELECTED in the record of a selected row, the first takes effect
    // and the second is undone.
    row.attributes = record.flRecordAttr = (record.flRecordAttr & ~ViewState) | (row.attributes & ViewState);
    row.drawing.requested = false;
    row.cells.clear();
    if (!m_details) {
        QString text = m_window.toQt(record.pszTree ? record.pszTree : "");
        setTall(row, text.contains('\n'));
        row.cells.push_back({std::move(text), record.hptrIcon});
        return;
    }
    setTall(row, false);
    for (const Column& column : m_columns) {
        // An offset beyond the record is cut back to its size: in 100 bytes, offset 120 becomes
        // 100 and leaves an empty span.
        const auto field =
            std::span(row.memory.get(), row.size).subspan(std::min<std::size_t>(column.copy.offStruct, row.size));
        const ULONG type = column.copy.flData;
        row.cells.push_back({m_window.toQt(m_format.fieldText(type, field)), fieldIcon(type, field)});
    }
    // Without columns columnCount() is still 1, so data() needs one empty cell to read.
    row.cells.resize(columnCount());
}

void ContainerModel::setTall(Row& row, bool tall)
{
    if (tall != std::exchange(row.tall, tall))
        tall ? ++m_tallRows : --m_tallRows;
}

void ContainerModel::copyAllRecords()
{
    for (Row* row = following(m_root); row; row = following(*row))
        copyRecord(*row);
}

Row* ContainerModel::rowOf(PRECORDCORE record) const
{
    const auto found = m_rows.find(record);
    return found != m_rows.end() && found->second->parent ? found->second.get() : nullptr;
}

Row* ContainerModel::following(const Row& row)
{
    if (!row.children.empty())
        return row.children.front();
    for (const Row* level = &row; level; level = level->parent)
        if (Row* next = level->sibling(1))
            return next;
    return nullptr;
}

bool ContainerModel::setAttribute(Row& row, ULONG attribute, bool on)
{
    const auto changed = [&](ULONG attributes) { return on ? attributes | attribute : attributes & ~attribute; };
    // Only the row's copy is compared. No signal is sent, so repainting is left to the caller.
    if (changed(row.attributes) == row.attributes)
        return false;
    row.attributes = changed(row.attributes);
    row.record()->flRecordAttr = changed(row.record()->flRecordAttr);
    row.drawing.requested = false;
    return true;
}

// Columns

PFIELDINFO ContainerModel::allocateColumns(ULONG count)
{
    PFIELDINFO next = nullptr;
    for (; count > 0; --count) {
        auto field = std::make_unique<FIELDINFO>(FIELDINFO{.pNextFieldInfo = next});
        next = field.get();
        m_fields.emplace(next, std::move(field));
    }
    return next;
}

bool ContainerModel::insertFields(PFIELDINFO field, ULONG count)
{
    // Works on a copy, so a bad or repeated field halfway along the chain leaves the present
    // columns alone. The FIELDINFO is copied as well: later edits to it show only after the column
    // was removed and inserted again.
    std::vector<Column> columns = m_columns;
    for (; count > 0; --count, field = field->pNextFieldInfo) {
        if (!m_fields.contains(field) || std::ranges::count(columns, field, &Column::field))
            return false;
        columns.push_back({field, *field, m_window.toQt(field->pTitleData ? field->pTitleData : "")});
    }
    changeColumns([&] { m_columns = std::move(columns); });
    return true;
}

bool ContainerModel::removeFields(std::span<const PFIELDINFO> fields, bool free)
{
    for (const PFIELDINFO field : fields)
        if (!std::ranges::count(m_columns, field, &Column::field))
            return false;
    // With no fields given, the check above passes and all columns go. A field that is not freed
    // stays allocated and can be inserted again.
    changeColumns([&] {
        std::erase_if(m_columns, [&](const Column& column) {
            const bool goes = fields.empty() || std::ranges::count(fields, column.field);
            if (goes && free)
                m_fields.erase(column.field);
            return goes;
        });
    });
    return true;
}

void ContainerModel::showDetails(bool details)
{
    if (details != m_details)
        changeColumns([&] { m_details = details; });
}

// data() picks cells by column without a range check, so cells and columnCount() must change
// together, inside one reset.
void ContainerModel::changeColumns(const std::function<void()>& change)
{
    announce();
    beginResetModel();
    change();
    copyAllRecords();
    endResetModel();
}

// What the views ask

QModelIndex ContainerModel::indexOf(const Row& row, int column) const
{
    return row.parent ? createIndex(row.position, column, &row) : QModelIndex();
}

const Row& ContainerModel::rowOrRoot(const QModelIndex& index) const
{
    return index.isValid() ? *rowAt(index) : m_root;
}

QModelIndex ContainerModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column, rowOrRoot(parent).children[row]) : QModelIndex();
}

QModelIndex ContainerModel::parent(const QModelIndex& index) const
{
    return index.isValid() ? indexOf(*rowAt(index)->parent) : QModelIndex();
}

int ContainerModel::rowCount(const QModelIndex& parent) const
{
    // Children hang under column 0 only. Counting `announced` keeps waiting rows out of sight,
    // also in index(), which asks here through hasIndex().
    return parent.column() > 0 ? 0 : rowOrRoot(parent).announced;
}

int ContainerModel::columnCount(const QModelIndex&) const
{
    return m_details ? std::max(1, static_cast<int>(m_columns.size())) : 1;
}

QVariant ContainerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell& cell = rowAt(index)->cells[index.column()];
    if (role == Qt::DisplayRole)
        return cell.text;
    if (role == Qt::DecorationRole && cell.icon)
        return iconOf(cell.icon);
    if (role == Qt::TextAlignmentRole && m_details && !m_columns.empty())
        return alignment(m_columns[index.column()].copy.flData);
    return {};
}

QVariant ContainerModel::headerData(int section, Qt::Orientation, int role) const
{
    if (section < 0 || section >= static_cast<int>(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    return role == Qt::TextAlignmentRole ? alignment(m_columns[section].copy.flTitle) : QVariant();
}

} // namespace os2::pm
