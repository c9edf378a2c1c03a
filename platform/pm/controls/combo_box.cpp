/*
 * Serves WC_COMBOBOX with an editable QComboBox. ItemList answers the list messages and reaches
 * the box through the private overrides here, while the entry line is served by the shared editing
 * functions. Insertions and removals run through keepingChoice(), so that they leave the choice
 * and the typed text alone.
 */
#include "platform/pm/controls/editing.h"
#include "platform/pm/controls/item_list.h"

#include <os2/controls.h>

#include <QComboBox>
#include <QLineEdit>

namespace os2::pm {
namespace {

constexpr int NoItem = -1;

class ComboBox : public ItemList {
public:
    using ItemList::ItemList;

    QWidget* createWidget(const CREATESTRUCT&) override
    {
        auto* box = new QComboBox;
        box->setEditable(true);
        // Otherwise Enter would add the typed text to the list as a new item.
        box->setInsertPolicy(QComboBox::NoInsert);
        // Completing would change the case of what the user has typed.
        box->setCompleter(nullptr);
        prepareLine(*box->lineEdit(), window());
        return box;
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        // isEditable() is tested first because a box that is not editable has no line edit.
        if (msg == EM_SETTEXTLIMIT)
            return box().isEditable() && setLineLimit(*box().lineEdit(), mp1);
        return ItemList::handle(msg, mp1, mp2);
    }

    void showText(const std::string& text) override
    {
        const QString shown = window().toQt(text);
        if (box().isEditable())
            setLineText(*box().lineEdit(), shown);
        else
            box().setCurrentIndex(box().findText(shown));
    }

    std::optional<std::string> editedText() const override { return window().fromQt(box().currentText()); }
    ULONG dialogCode() const override { return DLGC_ENTRYFIELD; }

private:
    QComboBox& box() const { return *static_cast<QComboBox*>(window().widget()); }

    /// Qt selects an item whenever there is none, and shows its text.
    template <class Change>
    void keepingChoice(Change change)
    {
        const QSignalBlocker quiet(box());
        // A persistent index moves with its item: if item 2 is chosen and one is inserted at 0,
        // its row becomes 3. If the chosen item is removed, or none was chosen, row() is -1, which
        // is NoItem.
        const QPersistentModelIndex chosen = model().index(box().currentIndex(), 0);
        const QString text = box().currentText();
        QLineEdit* const line = box().lineEdit();
        const int cursor = line ? line->cursorPosition() : 0;
        change();
        box().setCurrentIndex(chosen.row());
        if (line) {
            // Comes after setCurrentIndex(), which overwrites the line with the item's text. The
            // cursor goes last, since setting the text moves it.
            setLineText(*line, text);
            line->setCursorPosition(cursor);
        }
    }

    QAbstractItemModel& model() const override { return *box().model(); }

    void insertItem(int index, const QString& text) override
    {
        keepingChoice([&] { box().insertItem(index, text); });
    }

    void removeItems(int index, int count) override
    {
        keepingChoice([&] { model().removeRows(index, count); });
    }

    bool isSelected(int index) const override { return box().currentIndex() == index; }
    void select(int index, bool selected) override { box().setCurrentIndex(selected ? index : NoItem); }
    void deselectAll() override { box().setCurrentIndex(NoItem); }
};

const ControlClass<ComboBox> comboBoxClass(WC_COMBOBOX);

} // namespace
} // namespace os2::pm
