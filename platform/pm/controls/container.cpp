/// The container's window class: its messages, and all that it asks of the program.

#include "platform/pm/control.h"
#include "platform/pm/controls/container_widget.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/input.h"
#include "platform/pm/queue.h"

#include <os2/drag.h>

#include <algorithm>

namespace os2::pm {
namespace {

using Row = ContainerModel::Row;

// Tells failure from 0, which is a proper count when the last record or column has been removed.
constexpr MRESULT Failed = MPFROMLONG(-1);
/// Between the edge of a record's text part and the text.
constexpr SIZEL TextMargin{3, 2};

// Passes null on, so a search that finds no row answers the program with a null record.
PRECORDCORE recordOf(const Row* row)
{
    return row ? row->record() : nullptr;
}

/// The array in mp1, whose length is the low half of mp2.
template <class T>
std::span<T* const> arrayFrom(MPARAM mp1, MPARAM mp2)
{
    // Without an array the length is 0, whatever mp2 says, so a null pointer is never read.
    return {pointerFrom<T* const>(mp1), mp1 ? SHORT1FROMMP(mp2) : std::size_t{0}};
}

/// A count without an array must not be taken for "all".
bool lacksArray(MPARAM mp1, MPARAM mp2)
{
    // With no array, a count of 0 passes and the empty span stands for all, while a count of 3 is
    // refused.
    return !mp1 && SHORT1FROMMP(mp2) != 0;
}

// message() runs on the window's thread and takes the messages that must call the program;
// handle() runs on the Qt thread and takes those that only need the widget and its model. Events
// of the widget reach the program through later(), and code on the window's thread reaches the
// widget through ask(). Record pointers cross between the threads rather than rows, because a row
// can go away while the program runs.
class Container : public WidgetControl<ContainerWidget> {
public:
    using WidgetControl::WidgetControl;

    MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        switch (msg) {
        // Sorted here and not in handle(), because the comparison is a function of the program.
        case CM_SORTRECORD: return sort(reinterpret_cast<PFNRECORDCOMPARE>(mp1), pointerFrom<void>(mp2));
        case WM_CONTEXTMENU: return notify(CN_CONTEXTMENU, recordForMenu(POINTFROMMP(mp1)));
        case WM_BUTTON2DOWN: m_dragStart = POINTFROMMP(mp1); break;
        // Asks for the record where the button went down; by now the pointer may be over another
        // one.
        case WM_BEGINDRAG: return notify(CN_INITDRAG, recordAt(m_dragStart));
        case WM_HELP: notify(CN_HELP, cursoredRecord()); break;
        case WM_CHAR:
            // Enter is used up only when a record has the cursor. Otherwise the key goes on to the
            // widget like any other.
            if (enterByKey({mp1, mp2}))
                return TRUE;
            break;
        }
        return Control::message(msg, mp1, mp2);
    }

private:
    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        // The widget calls these on the Qt thread; later() moves the work to the window's thread,
        // where the program may be called.
        return new ContainerWidget(window(), creation.flStyle,
                                   {.selectionChanged = later(&Container::notifySelection),
                                    .doubleClicked = later(&Container::enterByMouse),
                                    .drawingWanted = later(&Container::haveOwnerDraw)});
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        const auto record = pointerFrom<RECORDCORE>(mp1);
        switch (msg) {
        case CM_ALLOCRECORD: return MPFROMP(model().allocateRecords(static_cast<ULONG>(mp1), static_cast<ULONG>(mp2)));
        // A null array is refused here even with a count of 0, so this message has no form that
        // means all records.
        case CM_FREERECORD: return mp1 && model().freeRecords(arrayFrom<RECORDCORE>(mp1, mp2));
        case CM_INSERTRECORD: return mp2 ? insertRecords(record, *pointerFrom<RECORDINSERT>(mp2)) : 0;
        case CM_REMOVERECORD: return removeRecords(mp1, mp2);
        case CM_INVALIDATERECORD:
            return !lacksArray(mp1, mp2) && changed(model().refreshRecords(arrayFrom<RECORDCORE>(mp1, mp2)));
        case CM_MOVETREE: return mp1 && changed(model().moveRecord(*pointerFrom<TREEMOVE>(mp1)));
        case CM_QUERYRECORD: return MPFROMP(recordOf(related(record, SHORT1FROMMP(mp2))));
        case CM_ALLOCDETAILFIELDINFO: return MPFROMP(model().allocateColumns(static_cast<ULONG>(mp1)));
        case CM_INSERTDETAILFIELDINFO:
            return mp2 ? insertFields(pointerFrom<FIELDINFO>(mp1), *pointerFrom<FIELDINFOINSERT>(mp2)) : 0;
        case CM_REMOVEDETAILFIELDINFO: return removeFields(mp1, mp2);
        case CM_QUERYCNRINFO: return queryInfo(pointerFrom<CNRINFO>(mp1));
        case CM_SETCNRINFO: return setInfo(pointerFrom<CNRINFO>(mp1), static_cast<ULONG>(mp2));
        case CM_SETRECORDEMPHASIS: return setEmphasis(record, SHORT2FROMMP(mp2), SHORT1FROMMP(mp2));
        case CM_QUERYRECORDEMPHASIS: return MPFROMP(nextWithEmphasis(record, static_cast<ULONG>(mp2)));
        case CM_QUERYRECORDFROMRECT: return MPFROMP(nextInRect(record, pointerFrom<RECTL>(mp2)));
        case CM_QUERYRECORDRECT: return mp2 && queryRecordRect(mp1, *pointerFrom<QUERYRECORDRECT>(mp2));
        case CM_QUERYVIEWPORTRECT: return giveRect(mp1, widget().viewportRect(mp2));
        case CM_SCROLLWINDOW: return scroll(SHORT1FROMMP(mp1), LONGFROMMP(mp2));
        case DM_DROPNOTIFY: return dropPicked();
        }
        return std::nullopt;
    }

    // On the Qt thread

    ContainerModel& model() const { return widget().model(); }

    // Hands the result through, so that it can wrap any change to the model; a change that failed
    // leaves the layout as it is.
    bool changed(bool success)
    {
        if (success)
            widget().settleSoon();
        return success;
    }

    MRESULT insertRecords(PRECORDCORE first, const RECORDINSERT& insertion)
    {
        // The count is read after the insertion, so it includes the new records. Failure answers
        // 0.
        return changed(model().insertRecords(first, insertion)) ? model().recordCount() : 0;
    }

    MRESULT removeRecords(MPARAM mp1, MPARAM mp2)
    {
        if (lacksArray(mp1, mp2))
            return Failed;
        const auto records = arrayFrom<RECORDCORE>(mp1, mp2);
        // The widget must leave the rows while they still exist. Records that have no row are
        // passed over.
        for (const PRECORDCORE record : records)
            if (const Row* row = model().rowOf(record))
                widget().leave(*row);
        return changed(model().removeRecords(records, SHORT2FROMMP(mp2) & CMA_FREE)) ? model().recordCount() : Failed;
    }

    const Row* related(PRECORDCORE record, USHORT relation) const
    {
        // CMA_FIRST and CMA_LAST ignore the given record and look among the root's children.
        // CMA_FIRSTCHILD shares the case of CMA_FIRST below but starts from the record's own row.
        const bool ofTopLevel = relation == CMA_FIRST || relation == CMA_LAST;
        const Row* row = ofTopLevel ? &model().root() : model().rowOf(record);
        if (!row)
            return nullptr;
        switch (relation) {
        case CMA_FIRST:
        case CMA_FIRSTCHILD: return row->children.empty() ? nullptr : row->children.front();
        case CMA_LAST: return row->children.empty() ? nullptr : row->children.back();
        case CMA_NEXT: return row->sibling(1);
        case CMA_PARENT: return row->parent; // the root has no record
        default: return nullptr;
        }
    }

    MRESULT insertFields(PFIELDINFO first, const FIELDINFOINSERT& insertion)
    {
        return model().insertFields(first, insertion.cFieldInfoInsert) ? model().columns().size() : 0;
    }

    MRESULT removeFields(MPARAM mp1, MPARAM mp2)
    {
        // Answers -1 on failure, unlike insertFields(), since 0 here means that no columns are
        // left.
        if (lacksArray(mp1, mp2) || !model().removeFields(arrayFrom<FIELDINFO>(mp1, mp2), SHORT2FROMMP(mp2) & CMA_FREE))
            return Failed;
        return model().columns().size();
    }

    bool queryInfo(CNRINFO* info) const
    {
        if (info)
            *info = widget().info();
        return info;
    }

    bool setInfo(const CNRINFO* info, ULONG fields)
    {
        if (info)
            widget().setInfo(*info, fields);
        return info;
    }

    bool setEmphasis(PRECORDCORE record, ULONG emphasis, bool on)
    {
        // Without a record, source emphasis applies to the container as a whole. This holds only
        // when CRA_SOURCE is the sole bit; anything else needs a record that has a row.
        if (!record && emphasis == CRA_SOURCE)
            widget().setSourceEmphasis(on);
        else if (Row* row = model().rowOf(record))
            widget().setEmphasis(*row, emphasis, on);
        else
            return false;
        return true;
    }

    PRECORDCORE nextWithEmphasis(PRECORDCORE after, ULONG emphasis) const
    {
        // The search starts behind the given record, or behind the root when there is none, so
        // passing each answer back in visits every match once. A record without a row ends it with
        // null.
        const Row* row = after ? model().rowOf(after) : &model().root();
        while (row && (row = ContainerModel::following(*row)))
            if (row->attributes & emphasis)
                return row->record();
        return nullptr;
    }

    PRECORDCORE nextInRect(PRECORDCORE after, const RECTL* area) const
    {
        const Row* row = model().rowOf(after);
        // A null record starts the search from the beginning; one that is given but has no row
        // finds nothing.
        return area && (row || !after) ? recordOf(widget().rowIn(window().toQt(*area), row)) : nullptr;
    }

    bool queryRecordRect(MPARAM result, const QUERYRECORDRECT& query) const
    {
        const Row* row = model().rowOf(query.pRecord);
        return row && giveRect(result, widget().rectOf(*row, query.fsExtent, query.fRightSplitWindow));
    }

    bool giveRect(MPARAM result, const QRect& rect) const
    {
        // The program's rectangle is written only on success, so after false it still holds what
        // it held before.
        if (!result || rect.isEmpty())
            return false;
        *pointerFrom<RECTL>(result) = window().fromQt(rect);
        return true;
    }

    bool scroll(USHORT direction, LONG pixels)
    {
        if (direction != CMA_VERTICAL && direction != CMA_HORIZONTAL)
            return false;
        widget().scrollBy(direction == CMA_VERTICAL ? Qt::Vertical : Qt::Horizontal, pixels);
        return true;
    }

    MRESULT dropPicked()
    {
        // Clearing the emphasis does not disturb the walk, because the next search goes on from
        // the record just cleared and not from the start.
        for (PRECORDCORE record = nullptr; (record = nextWithEmphasis(record, CRA_PICKED));)
            setEmphasis(record, CRA_PICKED, false);
        return 0;
    }

    /// Makes a handler for the widget. The action is dropped when the record has been removed by its turn.
    std::function<void(Row&)> later(void (Container::*action)(PRECORDCORE))
    {
        // The outer function runs on the Qt thread while the row is valid and takes the record
        // from it. The inner one runs afterwards on the window's thread and holds only the record,
        // which is looked up again before the action starts.
        return [this, action](Row& row) {
            window().later([this, action, record = row.record()] {
                if (ask([&] { return model().rowOf(record) != nullptr; }))
                    (this->*action)(record);
            });
        };
    }

    // On the window's thread

    /// Runs a query on the Qt thread. The program may have destroyed the window at any call; then the answer is empty.
    template <class Query>
    std::invoke_result_t<Query> ask(Query query) const
    {
        // The widget is tested on the Qt thread, in the same call as the query. The empty answer
        // is a value-initialized result such as null, false or an empty size, so each caller must
        // be able to take that as "nothing".
        return onQtThread([&] { return window().widget() ? query() : std::invoke_result_t<Query>(); });
    }

    PRECORDCORE cursoredRecord() const
    {
        return ask([&] { return recordOf(widget().cursoredRow()); });
    }

    PRECORDCORE recordAt(POINTL point) const
    {
        return ask([&] { return recordOf(widget().rowAt(window().toQt(point))); });
    }

    PRECORDCORE recordForMenu(POINTL point) const
    {
        // A menu asked for by key belongs to the record with the cursor, wherever the point lies.
        // With no input on record the point decides.
        const auto& input = window().queue()->latest().input;
        return input && input->byKeyboard ? cursoredRecord() : recordAt(point);
    }

    MRESULT notify(USHORT code, const void* parameter) const
    {
        // Sent and not posted: callers pass structures from their own stack, which must last until
        // the owner has returned. The owner may destroy the window meanwhile, so later steps have
        // to go through ask().
        WinSendMsg(window().owner(), WM_CONTROL, MPFROM2SHORT(window().id(), code), MPFROMP(parameter));
        return TRUE;
    }

    void notifySelection(PRECORDCORE record)
    {
        const NOTIFYRECORDEMPHASIS emphasis{window().handle(), record, CRA_SELECTED};
        notify(CN_EMPHASIS, &emphasis);
    }

    void enter(PRECORDCORE record, BOOL byKey) const
    {
        const NOTIFYRECORDENTER entered{window().handle(), byKey, record};
        notify(CN_ENTER, &entered);
    }

    void enterByMouse(PRECORDCORE record) { enter(record, FALSE); }

    bool enterByKey(Key key) const
    {
        // The Qt thread is asked only for a press of one of the Enter keys, not for every
        // character.
        const PRECORDCORE record = key.isPress(VK_NEWLINE) || key.isPress(VK_ENTER) ? cursoredRecord() : nullptr;
        if (record)
            enter(record, TRUE);
        return record;
    }

    bool sort(PFNRECORDCOMPARE compare, PVOID user)
    {
        if (!compare)
            return false;
        // The levels are fetched on the Qt thread, sorted here and put back on the Qt thread, so
        // the program's comparison does not run on the Qt thread.
        auto levels = ask([&] { return model().levels(); });
        // Records are sorted within their own level. The sort is stable, so those that compare as
        // equal keep their present order.
        for (auto& level : levels)
            std::ranges::stable_sort(level, [&](PRECORDCORE a, PRECORDCORE b) { return compare(a, b, user) < 0; });
        // The constant true makes the answer false when the window was destroyed during the
        // comparisons, since ask() then skips the query.
        return ask([&] {
            model().reorder(levels);
            return true;
        });
    }

    void haveOwnerDraw(PRECORDCORE record)
    {
        haveOwnerDrawPart(record, CMA_ICON, &OwnerDrawing::icon);
        haveOwnerDrawPart(record, CMA_TEXT, &OwnerDrawing::text);
    }

    void haveOwnerDrawPart(PRECORDCORE record, ULONG part, OwnerPicture OwnerDrawing::*picture)
    {
        // Size and attributes are fetched in one call so that they belong to the same moment. A
        // record that is gone gives an empty size, and the owner is then not asked to draw.
        const auto [size, attributes] = ask([&] {
            const Row* row = model().rowOf(record);
            return row ? std::pair(widget().rectOf(*row, part).size(), row->attributes) : std::pair(QSize(), 0u);
        });
        OwnerPicture drawn;
        if (!size.isEmpty()) {
            const ImageSpace space(size, window().font());
            const RECTL whole{0, 0, size.width(), size.height()};
            // The image covers the whole part, but for text the owner is given only the area
            // inside the margin.
            OWNERITEM item{window().handle(),
                           space.handle(),
                           attributes,
                           part == CMA_TEXT ? whole.inset(TextMargin.cx, TextMargin.cy) : whole,
                           part,
                           record};
            drawn.replacesPart = WinSendMsg(window().owner(), WM_DRAWITEM, window().id(), MPFROMP(&item));
            // Pictures of texts are large, and nearly all of them are blank.
            if (drawn.replacesPart || part == CMA_ICON)
                drawn.image = space.image();
        }
        ask([&] {
            // Looked up again, because the owner may have removed the record while it handled
            // WM_DRAWITEM. The picture is then dropped.
            Row* row = model().rowOf(record);
            if (row) {
                row->drawing.*picture = std::move(drawn);
                if (widget().rectOf(*row, 0).isEmpty()) // collapsed meanwhile, so nothing was drawn
                    row->drawing.requested = false;
                widget().repaintRows();
            }
            return row != nullptr;
        });
    }

    // Set by WM_BUTTON2DOWN and read by WM_BEGINDRAG, both on the window's thread, so it needs no
    // lock.
    POINTL m_dragStart{};
};

const ControlClass<Container> containerClass(WC_CONTAINER);

} // namespace
} // namespace os2::pm
