#pragma once
/// The help manager. F1 and Help buttons send WM_HELP, which travels up the owners and parents; when no procedure
/// takes it, the help instance associated with one of those windows shows the panel that its help table names.
///
/// A help file is plain text in UTF-8:
///
///     .panel 7 Confirmations      begins the panel with this number and title
///     # Heading                   a heading
///     - Item                      an item of a list; indented lines continue it
///     Some text, {8 a link}.      a paragraph, up to an empty line; {n text} leads to panel n
///         C:\APPS                 four blanks in front: shown as written, in a fixed font

#include <os2/types.h>

#include <string>

struct HELPINIT {
    /// The module and id of the help table resource; id 0 for none.
    HMODULE hmodHelpTableModule = NULLHANDLE;
    ULONG idHelpTable = 0;
    std::string windowTitle;
    /// The help file.
    std::string libraryName;
};

/// mp1 = the panel's number; 0 is the help manager's own panel on using help. Answers 0 or an error.
constexpr ULONG HM_DISPLAY_HELP = 0x0222;
/// Shows the list of all panels.
constexpr ULONG HM_HELP_CONTENTS = 0x0223;

constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x2001;

/// Gives NULLHANDLE when the help file or the help table cannot be read.
HWND WinCreateHelpInstance(const HELPINIT* init);
BOOL WinDestroyHelpInstance(HWND instance);
/// NULLHANDLE as the instance ends the window's association.
BOOL WinAssociateHelpInstance(HWND instance, HWND window);
/// The instance associated with the window, or with the nearest of its parents and owners.
HWND WinQueryHelpInstance(HWND window);
