/*
 * Supplies the list box as a QListWidget, filling in the hooks that ItemList calls while it
 * answers messages. A change of selection, by the user or through those hooks, reaches the owner
 * as LN_SELECT by way of one Qt signal. Removing items is kept silent.
 */
#include "platform/pm/controls/editing.h"
#include "platform/pm/controls/item_list.h"

#include <os2/controls.h>

#include <QListWidget>

namespace os2::pm {
namespace {

class ListBox : public ReportsFocus<ItemList, LN_SETFOCUS, NotReported> {
public:
    using ReportsFocus::ReportsFocus;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        auto* list = new QListWidget;
        if (creation.flStyle & LS_MULTIPLESEL)
            list->setSelectionMode(QListWidget::MultiSelection);
        // Without a horizontal scroll bar a long text is shortened in its middle, so that its
        // start and end stay readable.
        if (!(creation.flStyle & LS_HORZSCROLL)) {
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setTextElideMode(Qt::ElideMiddle);
        }
        QObject::connect(list, &QListWidget::itemSelectionChanged,
                         [this] { window().notifyOwner(LN_SELECT, window().handle()); });
        return list;
    }

private:
    QListWidget& list() const { return *static_cast<QListWidget*>(window().widget()); }

    QAbstractItemModel& model() const override { return *list().model(); }
    void insertItem(int index, const QString& text) override { list().insertItem(index, text); }

    void removeItems(int index, int count) override
    {
        // This silences only the list widget's own signals, and with them LN_SELECT. The model and
        // the selection model still tell the view what has gone.
        const QSignalBlocker quiet(list());
        // Qt would hand the selection on to a neighbour of the current item.
        if (list().currentRow() >= index && list().currentRow() < index + count)
            list().selectionModel()->clearCurrentIndex();
        model().removeRows(index, count);
    }

    bool isSelected(int index) const override { return list().item(index)->isSelected(); }

    void select(int index, bool selected) override
    {
        // Moves the current row along with the selection, which setSelected() alone would not do,
        // and drops the item selected before.
        if (selected && list().selectionMode() == QListWidget::SingleSelection)
            list().setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        else
            list().item(index)->setSelected(selected);
    }

    void deselectAll() override { list().clearSelection(); }
};

const ControlClass<ListBox> listBoxClass(WC_LISTBOX);

} // namespace
} // namespace os2::pm
