#pragma once
/// The text view in which a README page shows its document.

#include "installer/engine/fe_archive.h"

/// Replaces the page's placeholder by the view.
void guiMakeReadmeView(HWND pageDialog);
void guiShowReadme(HWND pageDialog, const FEPageInfo& page);

/// Joins the lines of each paragraph of a FLOW readme, for a view that wraps words. An empty line, or one of blanks
/// only, ends a paragraph; a line that begins with "===" or "---" stays a line of its own.
BSString guiReflow(std::string text);
