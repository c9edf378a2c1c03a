#pragma once
/// The user's preferences in dorvak.ini, and the dialogs that change them.

#include "resources/dorvak/browser_ids.h"

// Where the browser keeps the position of its window.
constexpr PCSZ GuiApplication = "GUI";
constexpr PCSZ BrowserPositionKey = "DBWndPos";

/// The browser's views by their menu ids, as they are stored.
struct BrowserViews {
    ULONG packages = id::ViewDetails;
    ULONG files = id::ViewFiles;
};
static_assert(sizeof(BrowserViews) == 8);

inline BrowserViews G_browserViews;

/// Reads the views, the choices for existing files, and those default directories that the environment does not name.
void guiLoadSettings();
void guiSaveSettings();

void guiConfirmationsDlg(HWND owner);
void guiDefaultDirsDlg(HWND owner);
