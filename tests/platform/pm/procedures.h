#pragma once
/// Window procedures from lambdas.

#include "tests/support/windows.h"

#include <optional>

namespace test {

/// Gives nothing to leave the message to the previous procedure.
using Handler = std::function<std::optional<MRESULT>(HWND, ULONG msg, MPARAM mp1, MPARAM mp2)>;

/// Subclasses the window. The handler stays for the rest of the test.
HWND handle(HWND hwnd, Handler handler);

/// Calls `note` with the parameters of each message of one kind, which then takes its usual course.
void watch(HWND hwnd, ULONG msg, std::function<void(MPARAM, MPARAM)> note);

/// A visible window of a class that does nothing.
HWND createPlain(HWND parent, const RECTL& bounds = {}, ULONG id = 0, HWND owner = NULLHANDLE);

/// A showing main window titled "Main", 300 by 200 pixels; returns its client.
HWND createMain(ULONG flags = 0);

HWND loadDialog(ULONG id, HWND owner = NULLHANDLE);
/// Processes and destroys.
ULONG runDialog(HWND dialog);
void runMessageLoop();

inline HWND parentOf(HWND hwnd)
{
    return WinQueryWindow(hwnd, QW_PARENT);
}

} // namespace test
