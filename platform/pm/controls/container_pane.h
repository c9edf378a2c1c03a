#pragma once
/// The view of a container's rows; a details view with a split bar has two. Qt thread only.

#include "platform/pm/controls/container_model.h"

#include <QTreeView>

namespace os2::pm {

class ContainerPane : public QTreeView {
public:
    using Row = ContainerModel::Row;
    /// Is called while painting, for a row whose owner has yet to draw it.
    using DrawingWanted = std::function<void(Row&)>;

    ContainerPane(ContainerModel& model, DrawingWanted drawingWanted);

    /// Shows the columns from `first` up to, not including, `end`.
    void configure(const CNRINFO& info, int first, int end);
    void fitColumns();

    /// In the viewport's coordinates; empty for a row under a collapsed one. Without an extent, the whole row.
    QRect rectOf(const Row& row, ULONG extent = 0) const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

private:
    class Delegate;

    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void matchRowHeights();
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void drawTreeLines(QPainter& painter, const QRect& rect, const Row& row) const;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    int widthOfLongest(int column) const;

    ContainerModel& m_model;
    const DrawingWanted m_drawingWanted;
    Delegate* const m_delegate;
    ULONG m_attributes = 0;
    int m_firstColumn = 0;
};

} // namespace os2::pm
