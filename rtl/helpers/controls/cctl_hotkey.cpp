#include "rtl/helpers/controls/cctl_hotkey.h"

#include "rtl/helpers/controls/subclass.h"

namespace {

constexpr USHORT IgnoredKeys = KC_KEYUP | KC_DEADKEY | KC_COMPOSITE | KC_INVALIDCOMP;
constexpr USHORT ReportedFlags = KC_VIRTUALKEY | KC_SHIFT | KC_CTRL | KC_ALT;

MRESULT captureKey(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const os2::Key key(mp1, mp2);
    if (key.flags & IgnoredKeys)
        return FALSE;
    HOTKEYRECORD hotkey{USHORT(key.flags & ReportedFlags), key.virtualKey, key.character, key.scanCode,
                        key.flags & KC_VIRTUALKEY ? key.virtualKey : key.character};
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const MRESULT answer =
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), EN_HOTKEY), MPFROMP(&hotkey));

    const std::string_view description(hotkey.szDescription, sizeof hotkey.szDescription);
    WinSetWindowText(hwnd, std::string(description.substr(0, answer & HOTKEY_SHOW ? description.find('\0') : 0)));
    if (answer & HOTKEY_PASSON)
        WinPostMsg(owner, WM_CHAR, mp1, mp2);
    return TRUE;
}

} // namespace

BOOL ctlHotkeyFromEntryField(HWND hwndEntryField)
{
    const PFNWP oldProcedure = ctl::subclassOnce(hwndEntryField, ctl_fnwpHotkeyEntryField);
    return oldProcedure && WinSetWindowPtr(hwndEntryField, QWL_USER, reinterpret_cast<PVOID>(oldProcedure));
}

MRESULT ctl_fnwpHotkeyEntryField(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CHAR)
        return captureKey(hwnd, mp1, mp2);
    const auto oldProcedure = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
    return oldProcedure ? oldProcedure(hwnd, msg, mp1, mp2) : 0;
}
