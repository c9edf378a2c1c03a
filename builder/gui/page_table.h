#pragma once
/// Building and running a notebook dialog.

#include "builder/gui/notebooks.h"
#include "builder/gui/texts.h"

#include <vector>

enum class TabStyle { Major = 1, Minor };

struct PAGEENTRY {
    ULONG dialogId = 0;
    /// Null for the default dialog procedure.
    PFNWP procedure = nullptr;
    TabStyle tabStyle = TabStyle::Major;
    PageTexts texts{};
    PVOID createParameter = nullptr;
    /// If there is one, and a procedure, it goes into the page's word 0 after loading.
    PVOID windowWord = nullptr;

    // Set on insertion.
    HWND window = NULLHANDLE;
    ULONG pageId = 0;
};

struct PAGETABLE {
    HWND notebook = NULLHANDLE;
    std::vector<PAGEENTRY> pages;
};

enum class PagesResult { Done = 0, NoTable = 1, NotLoaded = 4, NotAttached = 5, NotInserted = 7 };

/// Stops at the first failure.
PagesResult nbInsertPages(PAGETABLE* table);
/// Makes every tab as large as the largest needs to be.
BOOL nbSetTabSize(HWND notebook);

/// Runs a notebook dialog and returns whether it ended with OK. It is shown only when the object thread has worked off
/// the requests that its pages post in WM_INITDLG, so the user can neither change nor close what is being filled.
bool runNotebook(HWND owner, PFNWP procedure, ULONG dialogId, NOTEBOOKPARAM parameter);
