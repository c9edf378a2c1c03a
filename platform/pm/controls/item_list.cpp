/*
 * Turns the LM_ messages into calls on a Qt item model and on the hooks that a derived list
 * supplies. handle() takes the index from mp1 before it knows the message, and each helper checks
 * that index itself. Reading goes through model(), while changes to items and selection go through
 * the virtual methods.
 */
#include "platform/pm/controls/item_list.h"

#include "platform/pm/controls/editing.h"

#include <os2/controls.h>

#include <QAbstractItemModel>

namespace os2::pm {
namespace {

constexpr int HandleRole = Qt::UserRole;

} // namespace

std::optional<MRESULT> ItemList::handle(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const LONG index = LONGFROMMP(mp1);
    switch (msg) {
    case LM_QUERYITEMCOUNT: return count();
    case LM_INSERTITEM: return MPFROMLONG(insert(index, textFrom(mp2)));
    case LM_DELETEITEM: return remove(index, 1);
    case LM_SELECTITEM: return changeSelection(index, mp2 != 0);
    case LM_QUERYSELECTION: return MPFROMLONG(nextSelected(index));
    case LM_QUERYITEMTEXT: return queryText(index, mp2);
    case LM_SETITEMHANDLE:
        return exists(index) && model().setData(model().index(index, 0), qulonglong{mp2}, HandleRole);
    case LM_QUERYITEMHANDLE: return model().index(index, 0).data(HandleRole).toULongLong();
    default: return std::nullopt;
    }
}

int ItemList::count() const
{
    return model().rowCount();
}

LONG ItemList::insert(LONG index, std::string_view text)
{
    // Anything below LIT_END is refused. LIT_END itself and every index past the last item append:
    // with 3 items, 7 becomes 3.
    if (index < LIT_END)
        return LIT_ERROR;
    if (!exists(index))
        index = count();
    insertItem(index, window().toQt(text));
    return index;
}

LONG ItemList::remove(LONG index, int items)
{
    if (exists(index))
        removeItems(index, items);
    return count();
}

// LIT_NONE clears the whole selection, whatever the flag says. An item already in the wanted state
// is left alone, so select() is not run for nothing.
bool ItemList::changeSelection(LONG index, bool selected)
{
    if (index == LIT_NONE)
        deselectAll();
    else if (!exists(index))
        return false;
    else if (isSelected(index) != selected)
        select(index, selected);
    return true;
}

LONG ItemList::nextSelected(LONG after) const
{
    if (after != LIT_FIRST && !exists(after))
        return LIT_NONE;
    // The item given is itself passed over: after item 2 the search begins at 3.
    for (LONG index = after + 1; index < count(); ++index)
        if (isSelected(index))
            return index;
    return LIT_NONE;
}

MRESULT ItemList::queryText(LONG index, MPARAM target) const
{
    if (!exists(index))
        return MPFROMLONG(LIT_ERROR);
    return answerText(window().fromQt(model().index(index, 0).data().toString()), target);
}

} // namespace os2::pm
