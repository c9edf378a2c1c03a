#pragma once
/// The common tasks of a program that lists records in a container.

#include <os2/container.h>
#include <os2/datetime.h>
#include <os2/drag.h>
#include <os2/files.h>

/// One column of the details view.
struct CNRHFIELDDEF {
    ULONG ulFieldOffset; ///< see os2::fieldOffset
    PCSZ pszTitle;
    ULONG ulDataFlags;  ///< CFA_* type
    ULONG ulTitleFlags; ///< CFA_* alignment, of the data too
};

// Flags of cnrhFindRecordFromPoint
constexpr ULONG FIND_RIGHTSPLIT = 0x01;
constexpr ULONG FIND_DESKTOPCOORDS = 0x02;

/// Any answer but 0 ends the walk of this record's level.
using PFNCNRHRECORD = ULONG (*)(HWND hwndCnr, PRECORDCORE record, USERVALUE user1, USERVALUE user2);

extern "C" {

/// Removes and frees all columns; gives the answer of CM_REMOVEDETAILFIELDINFO.
LONG cnrhClearFieldInfos(HWND hwndCnr, BOOL invalidate);

/// Appends the columns and returns the one with this index, or null.
PFIELDINFO cnrhSetFieldInfos(HWND hwndCnr, const CNRHFIELDDEF* definitions, ULONG count, BOOL lines, ULONG index);

/// The record size includes the RECORDCORE.
PRECORDCORE cnrhAllocRecords(HWND hwndCnr, ULONG recordSize, ULONG count);

/// Appends linked records. The first of them gets the attributes and, unless it is null, the text for all views.
ULONG cnrhInsertRecords(HWND hwndCnr, PRECORDCORE parent, PRECORDCORE first, BOOL invalidate, PCSZ text,
                        ULONG attributes, ULONG count);

/// Selects or deselects the records of the top level and returns their number.
ULONG cnrhSelectAll(HWND hwndCnr, BOOL select);

/// Returns the record whose extent (CMA_ICON, CMA_TEXT) holds the point. `found` may be null.
PRECORDCORE cnrhFindRecordFromPoint(HWND hwndCnr, const POINTL* point, RECTL* found, ULONG extent, ULONG flags);

/// Gives the record (null: the container) source emphasis, which the caller removes when the menu ends.
BOOL cnrhShowContextMenu(HWND hwndCnr, PRECORDCORE record, HWND hwndMenu, HWND hwndMenuOwner);

/// Visits the records below the parent (null: all), each after its children; returns how many answered 0.
ULONG cnrhForAllRecords(HWND hwndCnr, PRECORDCORE parent, PFNCNRHRECORD callback, USERVALUE user1, USERVALUE user2);

/// Either result may be null.
BOOL cnrhDateTimeDos2Win(const DATETIME* dateTime, CDATE* date, CTIME* time);
}

CDATE cnrhDateDos2Win(FDATE date);
CTIME cnrhTimeDos2Win(FTIME time);

/// Inserts one record behind another; does nothing without a text.
ULONG cnrhInsertRecordAfter(HWND hwndCnr, PRECORDCORE record, PCSZ text, ULONG attributes, PRECORDCORE behind);

/// Moves a record behind one of the top level.
BOOL cnrhMoveRecord(HWND hwndCnr, PRECORDCORE record, PRECORDCORE behind);

/// Moves a record with its children under a new parent (null: the top level), to the place that the comparison
/// gives it; without a comparison, to the end.
BOOL cnrhMoveTree(HWND hwndCnr, PRECORDCORE record, PRECORDCORE newParent, PFNRECORDCOMPARE compare);

enum class ScrollResult { Done, NoRecordRect, NoViewport, AlreadyVisible, NoContainerInfo, NoParentRect };

/// Scrolls the record's extent into view; with `keepParent` no further than its parent in the tree stays there.
ScrollResult cnrhScrollToRecord(HWND hwndCnr, PRECORDCORE record, ULONG extent, BOOL keepParent);

enum class SourceKind { Container = 1, OnlySelected, SeveralSelected, Unselected };

struct SourceRecords {
    PRECORDCORE first;
    SourceKind kind;
};

/// What an action from this record's context menu applies to.
SourceRecords cnrhQuerySourceRecords(HWND hwndCnr, PRECORDCORE record);

PRECORDCORE cnrhQueryNextSelectedRecord(HWND hwndCnr, PRECORDCORE record);

/// The record's place in the top level, from 0; -1 when it is not there.
LONG cnrhQueryRecordIndex(HWND hwndCnr, PRECORDCORE record);

/// The window's last child that is a container.
HWND cnrhFindContainer(HWND hwnd);

/// Drags the record when the notification is CN_INITDRAG, and otherwise picks it up for a lazy drag.
std::shared_ptr<DRAGINFO> cnrhInitDrag(HWND hwndCnr, PRECORDCORE record, USHORT notification, PCSZ rendering,
                                       USHORT supportedOperations);

/// Answers WM_DRAWITEM for the text of a record with CRA_DISABLED; `drawFlags` are further DT_* flags.
BOOL cnrhOwnerDrawRecord(const OWNERITEM* item, ULONG drawFlags);
