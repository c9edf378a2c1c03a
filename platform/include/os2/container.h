#pragma once
/// The container control: the program's records in a tree view or in a details view.
///
/// A container copies what it shows of a record when the record is inserted or invalidated. It owns the records and
/// columns that it allocated and frees what is left of them when it is destroyed. A record that it does not know
/// makes a message fail. Rectangles are in the container's window coordinates. Nothing is edited in place.

#include <os2/graphics.h>
#include <os2/pointers.h>
#include <os2/windows.h>

#include <cstddef>

// Window styles. Without one, a single record is selected at a time; no record is until somebody selects it.
constexpr ULONG CCS_MULTIPLESEL = 0x0002; ///< a click toggles a record

// Records

constexpr ULONG CRA_SELECTED = 0x0001;
constexpr ULONG CRA_CURSORED = 0x0004;
constexpr ULONG CRA_RECORDREADONLY = 0x0020;
constexpr ULONG CRA_EXPANDED = 0x0080;
constexpr ULONG CRA_COLLAPSED = 0x0100;
constexpr ULONG CRA_DISABLED = 0x1000;
constexpr ULONG CRA_PICKED = 0x2000; ///< picked up for a lazy drag
constexpr ULONG CRA_SOURCE = 0x4000; ///< the subject of a context menu or of a drag

/// The start of every record. A program derives its own record from this, with fields that may start as zero bytes.
struct RECORDCORE {
    ULONG flRecordAttr;          ///< CRA_*; the container keeps the emphasis and the expansion up to date
    HPOINTER hptrIcon;           ///< shown in the tree view
    RECORDCORE* preccNextRecord; ///< links the records of one allocation or insertion
    PCSZ pszIcon;
    PCSZ pszText;
    PCSZ pszName;
    PCSZ pszTree; ///< shown in the tree view; may have several lines
};
using PRECORDCORE = RECORDCORE*;

// Columns of the details view

constexpr ULONG CFA_LEFT = 0x0001;
constexpr ULONG CFA_RIGHT = 0x0002;
constexpr ULONG CFA_CENTER = 0x0004;
constexpr ULONG CFA_BITMAPORICON = 0x0100;  ///< the field is an HPOINTER
constexpr ULONG CFA_SEPARATOR = 0x0200;     ///< a line right of the column
constexpr ULONG CFA_HORZSEPARATOR = 0x0400; ///< a line below its title
constexpr ULONG CFA_STRING = 0x0800;        ///< the field is a PCSZ, which may be null
constexpr ULONG CFA_DATE = 0x2000;          ///< a CDATE
constexpr ULONG CFA_TIME = 0x4000;          ///< a CTIME
constexpr ULONG CFA_FIREADONLY = 0x8000;
constexpr ULONG CFA_FITITLEREADONLY = 0x10000;
constexpr ULONG CFA_ULONG = 0x20000; ///< a ULONG

struct CDATE {
    UCHAR day;
    UCHAR month;
    USHORT year;
};

struct CTIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR ucReserved;
};

struct FIELDINFO {
    ULONG flData;  ///< CFA_*: type, alignment and lines
    ULONG flTitle; ///< CFA_*: alignment
    PCSZ pTitleData;
    ULONG offStruct;           ///< where the field lies in a record; see os2::fieldOffset
    FIELDINFO* pNextFieldInfo; ///< links the columns of one allocation or insertion
};
using PFIELDINFO = FIELDINFO*;

// The container as a whole

// The view is the details view with CV_DETAIL, else the tree view.
constexpr ULONG CV_ICON = 0x0004; ///< the tree shows icons
constexpr ULONG CV_DETAIL = 0x0008;
constexpr ULONG CV_MINI = 0x0020; ///< icons are small unless slBitmapOrIcon gives their size
constexpr ULONG CV_TREE = 0x0040;
constexpr ULONG CA_CONTAINERTITLE = 0x0200;
constexpr ULONG CA_TITLESEPARATOR = 0x0400;
constexpr ULONG CA_OWNERDRAW = 0x4000; ///< the tree asks its owner with WM_DRAWITEM; see OWNERITEM
constexpr ULONG CA_DETAILSVIEWTITLES = 0x8000;
constexpr ULONG CA_TITLEREADONLY = 0x80000;
constexpr ULONG CA_TREELINE = 0x400000;

struct CNRINFO {
    ULONG flWindowAttr; ///< CV_* and CA_*
    PCSZ pszCnrTitle;
    SIZEL slBitmapOrIcon;      ///< the room for a record's icon; 0 by 0 for the system's size
    LONG cxTreeIndent;         ///< 0 for the usual indent
    PFIELDINFO pFieldInfoLast; ///< the last column left of the split bar; null for no bar
    LONG xVertSplitbar;
    ULONG cRecords; ///< inserted records of all levels; read only
    ULONG cFields;  ///< inserted columns; read only
};

// The fields that CM_SETCNRINFO takes over.
constexpr ULONG CMA_PFIELDINFOLAST = 0x0002;
constexpr ULONG CMA_FLWINDOWATTR = 0x0004;
constexpr ULONG CMA_CNRTITLE = 0x0010;
constexpr ULONG CMA_SLBITMAPORICON = 0x0080;
constexpr ULONG CMA_XVERTSPLITBAR = 0x0100;
constexpr ULONG CMA_CXTREEINDENT = 0x1000;

// Messages

/// mp1 count. Answers the first of that many zeroed, linked FIELDINFOs.
constexpr ULONG CM_ALLOCDETAILFIELDINFO = 0x0330;
/// mp1 bytes behind the RECORDCORE, mp2 count. Answers the first of that many zeroed, linked records.
constexpr ULONG CM_ALLOCRECORD = 0x0331;
/// mp1 PRECORDCORE array, mp2 count. Frees records that are not inserted.
constexpr ULONG CM_FREERECORD = 0x0337;
/// mp1 first FIELDINFO, mp2 FIELDINFOINSERT. Appends; answers the number of columns, 0 on failure.
constexpr ULONG CM_INSERTDETAILFIELDINFO = 0x0338;
/// mp1 first record, mp2 RECORDINSERT. Answers the number of inserted records, 0 on failure.
constexpr ULONG CM_INSERTRECORD = 0x0339;
/// mp1 PRECORDCORE array, mp2 MPFROM2SHORT(count, CMA_ERASE or CMA_TEXTCHANGED); count 0 means all. Copies and
/// redraws them.
constexpr ULONG CM_INVALIDATERECORD = 0x033B;
/// mp1 CNRINFO to fill.
constexpr ULONG CM_QUERYCNRINFO = 0x033D;
/// mp1 record, mp2 CMA_FIRST, CMA_LAST (both of the top level), CMA_NEXT, CMA_PARENT or CMA_FIRSTCHILD. Answers that
/// record or null.
constexpr ULONG CM_QUERYRECORD = 0x0340;
/// mp1 the record to search behind, null to search from the start; mp2 CRA_*. Answers the next record with that
/// emphasis, or null.
constexpr ULONG CM_QUERYRECORDEMPHASIS = 0x0341;
/// mp1 the record to search behind, null to search from the start; mp2 RECTL. Answers the next record whose row
/// touches the rectangle, or null.
constexpr ULONG CM_QUERYRECORDFROMRECT = 0x0342;
/// mp1 RECTL to fill, mp2 QUERYRECORDRECT. Fails for a record under a collapsed one.
constexpr ULONG CM_QUERYRECORDRECT = 0x0343;
/// mp1 RECTL to fill, mp2 TRUE for the part right of the split bar. Gives the area in which records are shown.
constexpr ULONG CM_QUERYVIEWPORTRECT = 0x0344;
/// mp1 PFIELDINFO array, mp2 MPFROM2SHORT(count, CMA_FREE | CMA_INVALIDATE); count 0 means all. Answers the number of
/// columns left, -1 on failure.
constexpr ULONG CM_REMOVEDETAILFIELDINFO = 0x0345;
/// mp1 PRECORDCORE array, mp2 MPFROM2SHORT(count, CMA_FREE | CMA_INVALIDATE); count 0 means all. Children go with
/// their parent. Answers the number of records left, -1 on failure.
constexpr ULONG CM_REMOVERECORD = 0x0346;
/// mp1 CMA_VERTICAL or CMA_HORIZONTAL, mp2 pixels; more than 0 brings in what lies below or to the right.
constexpr ULONG CM_SCROLLWINDOW = 0x0347;
/// mp1 CNRINFO, mp2 the CMA_* flags of the fields to take over.
constexpr ULONG CM_SETCNRINFO = 0x0349;
/// mp1 record, mp2 MPFROM2SHORT(on, CRA_SELECTED | CRA_CURSORED | CRA_SOURCE | CRA_PICKED). Without a record,
/// CRA_SOURCE concerns the whole container.
constexpr ULONG CM_SETRECORDEMPHASIS = 0x034A;
/// mp1 PFNRECORDCOMPARE, mp2 its user value. Sorts every level; equal records keep their order.
constexpr ULONG CM_SORTRECORD = 0x034B;
/// mp1 TREEMOVE.
constexpr ULONG CM_MOVETREE = 0x0352;

// Relations between records, and places for an insertion.
constexpr USHORT CMA_FIRST = 0x0010;
constexpr USHORT CMA_LAST = 0x0020;
constexpr USHORT CMA_END = 0x0040;
constexpr USHORT CMA_NEXT = 0x0100;
constexpr USHORT CMA_FIRSTCHILD = 0x1000;
constexpr USHORT CMA_PARENT = 0x4000;

// Removing and invalidating. The view follows every change by itself, so only CMA_FREE makes a difference.
constexpr USHORT CMA_FREE = 0x0001;
constexpr USHORT CMA_INVALIDATE = 0x0002;
constexpr USHORT CMA_TEXTCHANGED = 0x0004;
constexpr USHORT CMA_ERASE = 0x0008;

constexpr USHORT CMA_HORIZONTAL = 0x0200;
constexpr USHORT CMA_VERTICAL = 0x0400;

// The parts of a record in the tree view. In the details view a record is its whole row.
constexpr USHORT CMA_ICON = 0x0800;
constexpr USHORT CMA_TEXT = 0x1000;

/// Where records go among their siblings: CMA_FIRST, CMA_END, or behind a record.
struct RECORDORDER {
    RECORDORDER(USHORT end = CMA_END) : first(end == CMA_FIRST) {}
    RECORDORDER(PRECORDCORE sibling) : behind(sibling) {}

    bool first = false;
    PRECORDCORE behind = nullptr;
};

struct RECORDINSERT {
    RECORDORDER pRecordOrder;
    PRECORDCORE pRecordParent; ///< null for the top level, or for the level of the record to insert behind
    ULONG cRecordsInsert;
};

struct FIELDINFOINSERT {
    ULONG cFieldInfoInsert;
};

struct QUERYRECORDRECT {
    PRECORDCORE pRecord;
    BOOL fRightSplitWindow;
    ULONG fsExtent; ///< CMA_ICON, CMA_TEXT or both
};

struct TREEMOVE {
    PRECORDCORE preccMove;
    PRECORDCORE preccNewParent; ///< null for the top level
    RECORDORDER pRecordOrder;
};

/// Answers less than 0 when the first record belongs before the second.
using PFNRECORDCOMPARE = SHORT (*)(PRECORDCORE first, PRECORDCORE second, PVOID user);

// Notifications: WM_CONTROL to the owner, with the container's id and one of these in mp1.

/// mp2 NOTIFYRECORDENTER: a double click or the Enter key on a record.
constexpr USHORT CN_ENTER = 106;
/// mp2 the record or null: the user drags with the second mouse button.
constexpr USHORT CN_INITDRAG = 107;
/// mp2 NOTIFYRECORDEMPHASIS: a record was selected or deselected, by anyone. The deselected ones are told first.
constexpr USHORT CN_EMPHASIS = 108;
/// mp2 the record, null for the background. Asking for a menu selects nothing.
constexpr USHORT CN_CONTEXTMENU = 119;
/// mp2 the cursored record or null: the help key. WM_HELP follows.
constexpr USHORT CN_HELP = 118;

struct NOTIFYRECORDENTER {
    HWND hwndCnr;
    BOOL fKey;
    PRECORDCORE pRecord;
};

struct NOTIFYRECORDEMPHASIS {
    HWND hwndCnr;
    PRECORDCORE pRecord;
    ULONG fEmphasisMask; ///< what changed; the record's attributes tell to what
};

/// mp2 of WM_DRAWITEM, whose mp1 is the container's id. What the owner draws is shown over the row's background;
/// unless it answers TRUE, the container then draws that part itself.
struct OWNERITEM {
    HWND hwnd;
    HPS hps;
    ULONG fsAttribute; ///< the record's CRA_*
    RECTL rclItem;     ///< where to draw in hps
    ULONG idItem;      ///< CMA_ICON or CMA_TEXT
    PRECORDCORE pRecord;
};

namespace os2 {

/// FIELDINFO::offStruct for a field of the program's record: fieldOffset(&FileRecord::size).
template <class Record, class Field>
ULONG fieldOffset(Field Record::*field)
{
    static const Record sample{};
    return static_cast<ULONG>(reinterpret_cast<const char*>(&(sample.*field)) - reinterpret_cast<const char*>(&sample));
}

} // namespace os2
