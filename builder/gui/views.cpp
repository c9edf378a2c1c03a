/*
 * Builds the details views of packages, files and pages and fills them with rows. A set-up
 * function names its columns by pointers to row members; setUpColumns turns them into a chain of
 * FIELDINFO structures, which viewSetup hands to the container. The fill functions allocate a
 * chain of rows, fill it and insert it in one go. Rows hold pointers to the records' strings, not
 * copies, so a record must outlive its rows, and a row must be filled again once a string of its
 * record has changed.
 */
#include "builder/gui/views.h"

#include "rtl/helpers/window/cnrh.h"

namespace {

// Takes offset and data type from the row member that it shows, so both follow when that member
// moves. A member that is no PCSZ is shown as a ULONG and must therefore be one.
struct Column {
    template <class Row, class Field>
    Column(PCSZ title, Field Row::*field, ULONG access = CFA_FIREADONLY)
        : title(title), offset(os2::fieldOffset(field)),
          flags(access | (std::is_same_v<Field, PCSZ> ? CFA_STRING : CFA_ULONG))
    {}

    PCSZ title;
    ULONG offset;
    ULONG flags;
};

// Given in place of CFA_FIREADONLY; the install path is the one column that uses it.
constexpr ULONG Editable = 0;

ViewResult setUpColumns(HWND container, CNRVIEW* view, PCSZ title, std::initializer_list<Column> columns)
{
    if (!view)
        return ViewResult::NothingGiven;
    view->title = title;
    view->columnCount = static_cast<ULONG>(columns.size());
    // The container returns the structures chained by pNextFieldInfo, and the loop below needs one
    // for each column. If this fails, the view already has its new title and count, but the
    // container is unchanged.
    view->firstColumn = pointerFrom<FIELDINFO>(WinSendMsg(container, CM_ALLOCDETAILFIELDINFO, view->columnCount));
    if (!view->firstColumn)
        return ViewResult::NoMemory;

    PFIELDINFO field = view->firstColumn;
    for (const Column& column : columns) {
        field->flData = column.flags | CFA_CENTER | CFA_SEPARATOR | CFA_HORZSEPARATOR;
        field->flTitle = CFA_CENTER | CFA_FITITLEREADONLY;
        // The container keeps this pointer, so the title must last as long as the column, as a
        // literal does.
        field->pTitleData = column.title;
        field->offStruct = column.offset;
        field = field->pNextFieldInfo;
    }
    viewSetup(container, *view);
    return ViewResult::Done;
}

template <class Row>
ViewResult appendRows(HWND container, const auto& entries, auto fillRow)
{
    if (entries.empty())
        return ViewResult::NothingGiven;
    const auto count = static_cast<ULONG>(entries.size());
    // The size of Row makes room for the members behind RECORDCORE, which fillRow writes through
    // the cast below.
    const PRECORDCORE first = cnrhAllocRecords(container, sizeof(Row), count);
    if (!first)
        return ViewResult::NoMemory;

    PRECORDCORE row = first;
    for (const auto& entry : entries) {
        fillRow(entry, static_cast<Row&>(*row));
        row = row->preccNextRecord;
    }
    // The container draws what is inserted, so the rows that it had need not be read again.
    cnrhInsertRecords(container, nullptr, first, TRUE, nullptr, 0, count);
    return ViewResult::Done;
}

} // namespace

void viewSetup(HWND container, const CNRVIEW& view)
{
    const ULONG titleStyle = view.title ? CA_CONTAINERTITLE | CA_TITLEREADONLY | CA_TITLESEPARATOR : 0;
    const CNRINFO info{.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES | titleStyle, .pszCnrTitle = view.title};
    // WinSendMsg returns after the container has handled the message, so `info` and `insertion`
    // may lie on the stack.
    WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info), CMA_FLWINDOWATTR | CMA_CNRTITLE);
    const FIELDINFOINSERT insertion{view.columnCount};
    WinSendMsg(container, CM_INSERTDETAILFIELDINFO, MPFROMP(view.firstColumn), MPFROMP(&insertion));
}

ViewResult viewSetupPackages(HWND container, CNRVIEW* view)
{
    return setUpColumns(container, view, "Packages",
                        {{"Package", &PackageRow::index},
                         {"Package ID", &PackageRow::name},
                         {"Application name", &PackageRow::application},
                         {"Author", &PackageRow::vendor},
                         {"Version", &PackageRow::version},
                         {"Target path", &PackageRow::target},
                         {"Files", &PackageRow::files},
                         {"Total size", &PackageRow::size}});
}

ViewResult viewSetupFiles(HWND container, CNRVIEW* view)
{
    return setUpColumns(container, view, "Files",
                        {{"Filename", &FileRow::name},
                         {"File path", &FileRow::sourceDirectory},
                         {"File install path", &FileRow::installPath, Editable},
                         {"File size", &FileRow::size}});
}

ViewResult viewSetupPages(HWND container, CNRVIEW* view)
{
    return setUpColumns(container, view, nullptr, {{"Page index", &PageRow::index}, {"Page type", &PageRow::type}});
}

ViewResult viewFillPackages(HWND container, std::span<const PACKAGERECORD* const> packages)
{
    return appendRows<PackageRow>(container, packages, [=](const PACKAGERECORD* package, PackageRow& row) {
        // The rows are not in the container yet, so there is nothing to redraw.
        viewUpdatePackage(container, *package, row, false);
    });
}

ViewResult viewFillFiles(HWND container, const FileList& files)
{
    return appendRows<FileRow>(container, files, [](const FILERECORD& file, FileRow& row) {
        row.name = file.name.c_str();
        row.sourceDirectory = file.sourceDirectory.c_str();
        row.installPath = file.installPath.c_str();
        row.size = file.size;
        // Not a column, but the way back from a row to its record.
        row.file = &file;
    });
}

ViewResult viewFillPages(HWND container, std::span<const SCPageTag* const> pages)
{
    return appendRows<PageRow>(
        container, pages, [=](const SCPageTag* page, PageRow& row) { viewUpdatePage(container, *page, row, false); });
}

void viewUpdatePackage(HWND container, const PACKAGERECORD& package, PackageRow& row, bool redraw)
{
    row.index = package.index;
    row.vendor = package.vendor.c_str();
    row.application = package.application.c_str();
    row.name = package.name.c_str();
    row.version = package.version.c_str();
    row.target = package.target.c_str();
    row.files = static_cast<ULONG>(package.files.size());
    row.size = package.size;
    if (redraw)
        viewInvalidateAll(container);
}

void viewUpdatePage(HWND container, const SCPageTag& page, PageRow& row, bool redraw)
{
    row.index = page.getIndex();
    // The word is a literal, so this pointer does not depend on the page's lifetime.
    row.type = pageTypeWord(page.getType());
    if (redraw)
        viewInvalidateAll(container);
}

void viewInvalidateAll(HWND container)
{
    // No record array together with a count of 0 stands for all records.
    WinSendMsg(container, CM_INVALIDATERECORD, 0, MPFROM2SHORT(0, CMA_TEXTCHANGED));
}

void viewRemoveRecords(HWND container, PRECORDCORE first, USHORT count)
{
    // The rows are gathered before the removal, since a freed row could not be asked for the next
    // one. If 3 are wanted and 2 are left, 2 are removed.
    std::vector<PRECORDCORE> rows;
    for (PRECORDCORE row = first; row && rows.size() < count;
         row = pointerFrom<RECORDCORE>(WinSendMsg(container, CM_QUERYRECORD, MPFROMP(row), CMA_NEXT)))
        rows.push_back(row);
    // To the container, a count of 0 means all rows. When rows were wanted but none was found, as
    // with a null `first`, nothing may be sent, or the container would be emptied.
    if (count == 0 || !rows.empty())
        WinSendMsg(container, CM_REMOVERECORD, MPFROMP(rows.data()),
                   MPFROM2SHORT(static_cast<LONG>(rows.size()), CMA_FREE | CMA_INVALIDATE));
}
