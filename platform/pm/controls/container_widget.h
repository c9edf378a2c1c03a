#pragma once
/// A container's title and panes. It keeps the records' emphasis in step with what Qt shows. Qt thread only.

#include "platform/pm/controls/container_pane.h"

#include <QFrame>

class QLabel;
class QSplitter;
class QTimer;

namespace os2::pm {

class ContainerWidget : public QFrame {
public:
    using Row = ContainerModel::Row;

    /// These are called from within Qt.
    struct Events {
        std::function<void(Row&)> selectionChanged;
        std::function<void(Row&)> doubleClicked;
        std::function<void(Row&)> drawingWanted;
    };

    ContainerWidget(const Window& window, ULONG style, Events events);

    ContainerModel& model() const { return *m_model; }

    CNRINFO info() const;
    void setInfo(const CNRINFO& info, ULONG fields);

    /// To be called after a change of the model: the panes catch up in a moment.
    void settleSoon();
    /// Has the panes catch up now.
    void settle();

    void setEmphasis(Row& row, ULONG emphasis, bool on);
    void setSourceEmphasis(bool on);
    Row* cursoredRow() const;
    /// Keeps Qt from selecting a neighbour in place of a record that goes.
    void leave(const Row& row);

    // Geometry, in this widget's coordinates. A rectangle is empty when there is no such thing to see.
    QRect viewportRect(bool rightOfSplit);
    QRect rectOf(const Row& row, ULONG extent, bool rightOfSplit = false);
    /// The first row behind `after` (null: of all) that touches the area.
    Row* rowIn(const QRect& area, const Row* after);
    Row* rowAt(QPoint point);
    void scrollBy(Qt::Orientation orientation, int pixels);
    void repaintRows();

private:
    void connectPanes();
    void configure();
    void showState(const Row& parent, int first, int last);
    void select(const Row& row, bool on);
    void noteSelection(const QItemSelection& selection, bool on);
    void changeEvent(QEvent* event) override;
    QPoint originOf(const ContainerPane& pane) const;

    const Window& m_window;
    const Events m_events;
    ContainerModel* const m_model;
    QLabel* const m_title;
    QFrame* const m_titleLine;
    QSplitter* const m_splitter;
    ContainerPane* const m_left;
    ContainerPane* const m_right;
    QTimer* const m_settleTimer;
    CNRINFO m_info{.flWindowAttr = CV_TREE | CV_ICON};
    bool m_split = false;
    bool m_settled = true;
};

} // namespace os2::pm
