#pragma once

#include <os2/messages.h>

constexpr ULONG PathCancelled = 0;
constexpr ULONG PathConfirmed = 1;

/// Asks where added files are to be installed. The create parameter is a std::string with the proposal; after OK it
/// holds a path that stays inside the target directory and is empty or ends in a backslash.
MRESULT fnwpConfirmPathDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
