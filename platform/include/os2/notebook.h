#pragma once
/// The notebook: a list of tabs beside the current page, with the page's status line above it.

#include <os2/types.h>

// A page's style. A minor tab is listed indented below the major tab before it.
constexpr USHORT BKA_STATUSTEXTON = 0x0001;
constexpr USHORT BKA_MAJOR = 0x0040;
constexpr USHORT BKA_MINOR = 0x0080;
/// The page's window is given the size of the page.
constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;

// A place among the pages; the next one counts from the page given.
constexpr USHORT BKA_LAST = 0x0002;
constexpr USHORT BKA_FIRST = 0x0004;
constexpr USHORT BKA_NEXT = 0x0008;

constexpr USHORT BKA_MAJORTAB = 0x0001;
constexpr USHORT BKA_MINORTAB = 0x0002;

/// mp1 = a page id, mp2 = (style, place). Answers the new page's id, or 0. The first page becomes the current one.
constexpr ULONG BKM_INSERTPAGE = 0x0350;
/// mp1 = a page id, mp2 = (place, BKA_MAJOR or BKA_MINOR or 0 for any page). Answers a page id, or 0.
constexpr ULONG BKM_QUERYPAGEID = 0x0351;
/// mp1 = the page id, as in all that follow but the last.
/// mp2 = a child of the notebook, which is shown while its page is the current one.
constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0354;
/// mp2 = the text.
constexpr ULONG BKM_SETSTATUSLINETEXT = 0x0356;
constexpr ULONG BKM_SETTABTEXT = 0x0357;
/// mp2 = std::string* for the text. Answers its length.
constexpr ULONG BKM_QUERYTABTEXT = 0x0358;
/// mp1 = (width, height), mp2 = BKA_MAJORTAB or BKA_MINORTAB. Tabs get at least that size, and what their text needs.
constexpr ULONG BKM_SETDIMENSIONS = 0x0359;

/// WM_CONTROL with mp2 = PAGESELECTNOTIFY*: the user has turned to another page.
constexpr USHORT BKN_PAGESELECTED = 130;

struct PAGESELECTNOTIFY {
    HWND hwndBook = NULLHANDLE;
    ULONG ulPageIdCur = 0;
    ULONG ulPageIdNew = 0;
};
