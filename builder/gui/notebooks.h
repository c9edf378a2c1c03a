#pragma once
/// The two notebook dialogs. Each takes a NOTEBOOKPARAM as its create parameter.

#include "builder/script/document.h"
#include "resources/dvcpm/package_notebook_ids.h"
#include "resources/dvcpm/script_notebook_ids.h"

#include <os2/messages.h>

#include <variant>

struct NOTEBOOKPARAM {
    std::variant<SCPckTag*, SCDorvakTag*> edited;
    /// Fills the pages' lists.
    HWND objectWindow;
};

/// How the notebooks and the page dialogs end.
constexpr ULONG NotebookCancelled = 0;
constexpr ULONG NotebookConfirmed = 1;

/// Dialog id::PackageNotebook. It changes its package at once, so give it a copy.
MRESULT fnwpPackageNotebook(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Dialog id::ScriptNotebook. It changes the document at once, and Cancel undoes nothing.
MRESULT fnwpScriptNotebook(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
