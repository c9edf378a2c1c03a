#pragma once
/// A container's records and columns, with copies of all that is shown of them. Qt thread only.

#include "platform/pm/controls/container_cells.h"

#include <QAbstractItemModel>
#include <QImage>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace os2::pm {

class Window;

/// What the owner drew for a part of a record.
struct OwnerPicture {
    QImage image;
    bool replacesPart = false;
};

struct OwnerDrawing {
    OwnerPicture icon;
    OwnerPicture text;
    /// Cleared by every change of the record. The pictures are shown until the next ones have been drawn.
    bool requested = false;
};

class ContainerModel : public QAbstractItemModel {
public:
    struct Cell {
        QString text;
        HPOINTER icon;
    };

    struct Row {
        PRECORDCORE record() const { return reinterpret_cast<PRECORDCORE>(memory.get()); }
        /// The sibling so many places on, or null.
        Row* sibling(int distance) const;

        std::unique_ptr<std::byte[]> memory;
        std::size_t size = 0;
        /// Null while the record is not inserted.
        Row* parent = nullptr;
        int position = 0;
        std::vector<Row*> children;
        /// How many of the children the views know of.
        int announced = 0;
        ULONG attributes = 0;
        /// One for each column; the tree view has a single one.
        std::vector<Cell> cells;
        OwnerDrawing drawing;
        /// Its text in the tree has more than one line.
        bool tall = false;
    };

    struct Column {
        PFIELDINFO field;
        FIELDINFO copy;
        QString title;
    };

    ContainerModel(const Window& window, QObject* parent);

    PRECORDCORE allocateRecords(std::size_t extraBytes, ULONG count);
    bool freeRecords(std::span<const PRECORDCORE> records);
    /// The views learn of appended records only through announce(), so that filling does not lay them out each time.
    bool insertRecords(PRECORDCORE first, const RECORDINSERT& insertion);
    void announce();
    /// No records stands for all of them, here and in refreshRecords().
    bool removeRecords(std::span<const PRECORDCORE> records, bool free);
    bool refreshRecords(std::span<const PRECORDCORE> records);
    bool moveRecord(const TREEMOVE& move);

    using Level = std::vector<PRECORDCORE>;
    /// Every list of siblings.
    std::vector<Level> levels() const;
    /// Puts siblings in this order. A list that no longer matches its level is ignored.
    void reorder(const std::vector<Level>& levels);

    PFIELDINFO allocateColumns(ULONG count);
    bool insertFields(PFIELDINFO first, ULONG count);
    bool removeFields(std::span<const PFIELDINFO> fields, bool free);
    const std::vector<Column>& columns() const { return m_columns; }

    bool showsDetails() const { return m_details; }
    void showDetails(bool details);
    /// Whether some row of the tree is taller than the others.
    bool hasTallRows() const { return m_tallRows > 0; }

    ULONG recordCount() const { return m_recordCount; }
    const Row& root() const { return m_root; }
    /// Null unless the record is inserted.
    Row* rowOf(PRECORDCORE record) const;
    /// Null for an invalid index.
    static Row* rowAt(const QModelIndex& index) { return static_cast<Row*>(index.internalPointer()); }
    QModelIndex indexOf(const Row& row, int column = 0) const;
    /// In the order of a fully expanded tree; null at the end.
    static Row* following(const Row& row);
    /// Returns whether that was a change.
    static bool setAttribute(Row& row, ULONG attribute, bool on);

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Place {
        Row* parent;
        int position;
    };

    std::optional<Place> placeFor(PRECORDCORE parent, const RECORDORDER& order);
    std::vector<Row*> uninsertedChain(PRECORDCORE first, ULONG count) const;
    bool areInserted(std::span<const PRECORDCORE> records) const;
    bool isAnnounced(const Row& row) const;
    const Row& rowOrRoot(const QModelIndex& index) const;
    void removeRow(Row& row, bool free);
    void release(Row& row, bool free);
    void copyRecord(Row& row);
    void setTall(Row& row, bool tall);
    void copyAllRecords();
    void changeColumns(const std::function<void()>& change);

    const Window& m_window;
    const NationalFormat m_format;
    std::unordered_map<PRECORDCORE, std::unique_ptr<Row>> m_rows;
    Row m_root;
    ULONG m_recordCount = 0;
    std::size_t m_tallRows = 0;
    /// The rows that have children to announce.
    std::vector<Row*> m_grown;
    std::unordered_map<PFIELDINFO, std::unique_ptr<FIELDINFO>> m_fields;
    std::vector<Column> m_columns;
    bool m_details = false;
};

} // namespace os2::pm
