#pragma once

#include "platform/pm/control.h"

class QAbstractItemModel;

namespace os2::pm {

/// Answers the LM_ messages for the list box and the combination box.
class ItemList : public Control {
public:
    using Control::Control;

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;

protected:
    virtual QAbstractItemModel& model() const = 0;
    // These two change neither the selection of other items nor the window text.
    virtual void insertItem(int index, const QString& text) = 0;
    virtual void removeItems(int index, int count) = 0;

    virtual bool isSelected(int index) const = 0;
    virtual void select(int index, bool selected) = 0;
    virtual void deselectAll() = 0;

private:
    int count() const;
    bool exists(LONG index) const { return index >= 0 && index < count(); }
    LONG insert(LONG index, std::string_view text);
    LONG remove(LONG index, int items);
    bool changeSelection(LONG index, bool selected);
    LONG nextSelected(LONG after) const;
    MRESULT queryText(LONG index, MPARAM target) const;
};

} // namespace os2::pm
