#pragma once
/// An entry field that captures key combinations, and shows what its owner calls them.

#include <os2/windows.h>

/// Sent to the owner as WM_CONTROL for each key that is pressed; mp2 = HOTKEYRECORD. It answers HOTKEY_* flags.
constexpr USHORT EN_HOTKEY = 0x1000;

/// The field shows the description; without this it is emptied.
constexpr ULONG HOTKEY_SHOW = 0x01;
/// The keystroke is posted to the owner, as Tab has to be for the focus to move on.
constexpr ULONG HOTKEY_PASSON = 0x02;

struct HOTKEYRECORD {
    USHORT fsFlags; ///< KC_VIRTUALKEY, KC_SHIFT, KC_CTRL and KC_ALT
    USHORT usVirtualKey;
    USHORT usCharacter;
    UCHAR ucScanCode;
    USHORT usKeyCode;        ///< the virtual key if there is one, else the character
    CHAR szDescription[100]; ///< for the owner to fill
};

/// Subclasses the field and takes its window word 0.
BOOL ctlHotkeyFromEntryField(HWND hwndEntryField);

MRESULT ctl_fnwpHotkeyEntryField(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
