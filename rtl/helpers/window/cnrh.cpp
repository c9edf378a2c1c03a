/// Columns, records and their order.

#include "rtl/helpers/window/cnrh.h"

namespace {

PRECORDCORE related(HWND hwndCnr, PRECORDCORE record, USHORT relation)
{
    return pointerFrom<RECORDCORE>(WinSendMsg(hwndCnr, CM_QUERYRECORD, MPFROMP(record), relation));
}

// A null parent stands for the top level of the container.
PRECORDCORE firstChild(HWND hwndCnr, PRECORDCORE parent)
{
    return related(hwndCnr, parent, parent ? CMA_FIRSTCHILD : CMA_FIRST);
}

PRECORDCORE next(HWND hwndCnr, PRECORDCORE record)
{
    return related(hwndCnr, record, CMA_NEXT);
}

void setTexts(RECORDCORE& record, PCSZ text)
{
    record.pszIcon = record.pszText = record.pszName = record.pszTree = text;
}

ULONG insert(HWND hwndCnr, PRECORDCORE first, const RECORDINSERT& insertion)
{
    return static_cast<ULONG>(WinSendMsg(hwndCnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&insertion)));
}

} // namespace

LONG cnrhClearFieldInfos(HWND hwndCnr, BOOL invalidate)
{
    // The count of 0 in the message stands for all columns, and CMA_FREE releases their memory as
    // well as removing them.
    const USHORT flags = CMA_FREE | (invalidate ? CMA_INVALIDATE : 0);
    return LONGFROMMP(WinSendMsg(hwndCnr, CM_REMOVEDETAILFIELDINFO, 0, MPFROM2SHORT(0, flags)));
}

// The container allocates the columns as a linked list, which is filled in the order of the
// definitions and inserted in one go. The result is the column at `index`. It is null on failure,
// but also when `index` is not below `count`, although the columns are then in place.
PFIELDINFO cnrhSetFieldInfos(HWND hwndCnr, const CNRHFIELDDEF* definitions, ULONG count, BOOL lines, ULONG index)
{
    if (!definitions)
        return nullptr;
    const auto first = pointerFrom<FIELDINFO>(WinSendMsg(hwndCnr, CM_ALLOCDETAILFIELDINFO, count));
    if (!first)
        return nullptr;

    PFIELDINFO wanted = nullptr;
    PFIELDINFO field = first;
    for (ULONG i = 0; i < count; ++i, field = field->pNextFieldInfo) {
        const CNRHFIELDDEF& definition = definitions[i];
        field->flData =
            definition.ulDataFlags | definition.ulTitleFlags | (lines ? CFA_SEPARATOR | CFA_HORZSEPARATOR : 0);
        field->flTitle = definition.ulTitleFlags | CFA_FITITLEREADONLY;
        field->pTitleData = definition.pszTitle;
        field->offStruct = definition.ulFieldOffset;
        if (i == index)
            wanted = field;
    }
    const FIELDINFOINSERT insertion{count};
    return WinSendMsg(hwndCnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&insertion)) ? wanted : nullptr;
}

// `recordSize` is the size of the caller's whole structure, which has to begin with a RECORDCORE.
// The message wants only the bytes beyond that, and the check keeps the subtraction from wrapping.
PRECORDCORE cnrhAllocRecords(HWND hwndCnr, ULONG recordSize, ULONG count)
{
    if (recordSize < sizeof(RECORDCORE))
        return nullptr;
    return pointerFrom<RECORDCORE>(WinSendMsg(hwndCnr, CM_ALLOCRECORD, recordSize - sizeof(RECORDCORE), count));
}

// The container shows new records whether or not it is asked to.
ULONG cnrhInsertRecords(HWND hwndCnr, PRECORDCORE parent, PRECORDCORE first, BOOL /*invalidate*/, PCSZ text,
                        ULONG attributes, ULONG count)
{
    if (!first)
        return 0;
    // Attributes and text go to the first record alone; with a larger `count` the caller fills in
    // the others of the chain. A null text leaves the record's texts as they are.
    first->flRecordAttr = attributes;
    if (text)
        setTexts(*first, text);
    return insert(hwndCnr, first, {CMA_END, parent, count});
}

ULONG cnrhInsertRecordAfter(HWND hwndCnr, PRECORDCORE record, PCSZ text, ULONG attributes, PRECORDCORE behind)
{
    if (!record || !text)
        return 0;
    record->flRecordAttr = attributes;
    // Exactly one record is inserted, so a link left over from a chain is cut.
    record->preccNextRecord = nullptr;
    setTexts(*record, text);
    return insert(hwndCnr, record, {behind, nullptr, 1});
}

// Removing the record and inserting it again would lose its children, and the record too if the insertion failed.
BOOL cnrhMoveRecord(HWND hwndCnr, PRECORDCORE record, PRECORDCORE behind)
{
    if (!record || !behind || record == behind)
        return FALSE;
    const TREEMOVE move{record, nullptr, behind};
    return WinSendMsg(hwndCnr, CM_MOVETREE, MPFROMP(&move)) != 0;
}

// Without `compare` the record becomes the last child of its new parent. With it, the children
// must already be in that order, and the function must do without its third argument, which is
// null here.
BOOL cnrhMoveTree(HWND hwndCnr, PRECORDCORE record, PRECORDCORE newParent, PFNRECORDCOMPARE compare)
{
    TREEMOVE move{record, newParent, CMA_END};
    bool sortAfterwards = false;
    if (record && compare) {
        move.pRecordOrder = CMA_FIRST;
        PRECORDCORE child = firstChild(hwndCnr, newParent);
        // Remembers the last child that sorts before the record. Among 10, 20 and 30, a record 25
        // stops at 30 and goes behind 20; if the very first child stops the loop, CMA_FIRST
        // remains.
        for (; child && compare(child, record, nullptr) < 0; child = next(hwndCnr, child))
            move.pRecordOrder = child;
        // No child stopped the loop: either there is none or all sort before the record. It then
        // goes in first, and the sort after the move brings it to its place.
        sortAfterwards = !child;
        if (sortAfterwards)
            move.pRecordOrder = CMA_FIRST;
    }
    // The sort comes only after a successful move, so a failure leaves the order alone.
    if (!WinSendMsg(hwndCnr, CM_MOVETREE, MPFROMP(&move)))
        return FALSE;
    if (sortAfterwards)
        WinSendMsg(hwndCnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(compare));
    return TRUE;
}

// Covers the top level only. The result is the number of records visited, whether they were
// selected or deselected.
ULONG cnrhSelectAll(HWND hwndCnr, BOOL select)
{
    ULONG count = 0;
    for (PRECORDCORE record = firstChild(hwndCnr, nullptr); record; record = next(hwndCnr, record), ++count)
        WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(record), MPFROM2SHORT(select != FALSE, CRA_SELECTED));
    return count;
}

// Visits the children of a record before the record itself and returns the number of records
// passed; one with two children counts 3. A null callback merely counts.
ULONG cnrhForAllRecords(HWND hwndCnr, PRECORDCORE parent, PFNCNRHRECORD callback, USERVALUE user1, USERVALUE user2)
{
    ULONG count = 0;
    for (PRECORDCORE record = firstChild(hwndCnr, parent); record; record = next(hwndCnr, record), ++count) {
        count += cnrhForAllRecords(hwndCnr, record, callback, user1, user2);
        // Ends the loop of this level only; the levels above go on. The callback must leave the
        // record in the container, because the next one is looked up from it.
        if (callback && callback(hwndCnr, record, user1, user2) != 0)
            break;
    }
    return count;
}

// Counts from 0 along the top level, so a record further down in a tree gives -1, as does null.
LONG cnrhQueryRecordIndex(HWND hwndCnr, PRECORDCORE wanted)
{
    LONG index = 0;
    for (PRECORDCORE record = firstChild(hwndCnr, nullptr); record; record = next(hwndCnr, record), ++index)
        if (record == wanted)
            return index;
    return -1;
}

PRECORDCORE cnrhQueryNextSelectedRecord(HWND hwndCnr, PRECORDCORE record)
{
    return pointerFrom<RECORDCORE>(WinSendMsg(hwndCnr, CM_QUERYRECORDEMPHASIS, MPFROMP(record), CRA_SELECTED));
}

// Tells which records an action on `record` applies to. An unselected record stands for itself,
// even while others are selected.
SourceRecords cnrhQuerySourceRecords(HWND hwndCnr, PRECORDCORE record)
{
    if (!record)
        return {nullptr, SourceKind::Container};
    if (!(record->flRecordAttr & CRA_SELECTED))
        return {record, SourceKind::Unselected};
    // For a selected record the result starts at the first selected one, which need not be
    // `record`. Whether a second one follows decides between the two kinds.
    const PRECORDCORE first = cnrhQueryNextSelectedRecord(hwndCnr, nullptr);
    return {first,
            cnrhQueryNextSelectedRecord(hwndCnr, first) ? SourceKind::SeveralSelected : SourceKind::OnlySelected};
}

HWND cnrhFindContainer(HWND hwnd)
{
    HWND found = NULLHANDLE;
    // The loop runs on after a hit, so of several containers the last one listed is returned.
    for (const HWND child : os2::childWindows(hwnd))
        if (WinQueryClassName(child) == WC_CONTAINER)
            found = child;
    return found;
}

// Either target may be null when only the other is wanted. The hundredths of the source are
// dropped.
BOOL cnrhDateTimeDos2Win(const DATETIME* dateTime, CDATE* date, CTIME* time)
{
    if (!dateTime)
        return FALSE;
    if (date)
        *date = {dateTime->day, dateTime->month, dateTime->year};
    if (time)
        *time = {dateTime->hours, dateTime->minutes, dateTime->seconds, 0};
    return TRUE;
}

CDATE cnrhDateDos2Win(FDATE date)
{
    // The packed year counts from FirstFileYear.
    return {static_cast<UCHAR>(date.day), static_cast<UCHAR>(date.month),
            static_cast<USHORT>(FirstFileYear + date.year)};
}

CTIME cnrhTimeDos2Win(FTIME time)
{
    // The packed time holds seconds in pairs: 29 becomes 58.
    return {static_cast<UCHAR>(time.hours), static_cast<UCHAR>(time.minutes), static_cast<UCHAR>(time.twosecs * 2), 0};
}
