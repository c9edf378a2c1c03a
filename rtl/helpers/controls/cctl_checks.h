#pragma once
/// A container whose tree has check boxes in place of icons. All its records are CHECKRECORDs.

#include <os2/container.h>

// The style of a record.
constexpr ULONG CHECK_HASBOX = 0x80000000;
/// A click toggles the state; otherwise that is left to the owner.
constexpr ULONG CHECK_AUTO = 0x02;
/// Set by the container while the box is drawn pressed.
constexpr ULONG CHECK_PRESSED = 0x40;

constexpr USHORT CHECK_OFF = 0;
constexpr USHORT CHECK_ON = 1;
constexpr USHORT CHECK_INDETERMINATE = 2;

/// With CRA_DISABLED it is greyed, and a click only beeps.
struct CHECKRECORD : RECORDCORE {
    ULONG flStyle;
    USHORT usItemId;
    USHORT usState;
};

/// Posted to the owner as WM_CONTROL after a click on a check box; mp2 = the record.
constexpr USHORT CN_CHECKCLICKED = 999;

/// Subclasses the container and the dialog, which has to be its owner. A dialog may have several.
BOOL ctlMakeCheckContainer(HWND hwndDialog, ULONG containerId);

// These give FALSE, and the query -1, when no record has the item id.
BOOL ctlSetItemCheck(HWND hwndCnr, USHORT itemId, USHORT state);
LONG ctlQueryItemCheck(HWND hwndCnr, USHORT itemId);
BOOL ctlEnableCheckItem(HWND hwndCnr, USHORT itemId, BOOL enable);
