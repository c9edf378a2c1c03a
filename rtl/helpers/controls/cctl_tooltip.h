#pragma once
/// A small window that explains the tool on which the mouse pointer rests.
///
/// It is created on the desktop, with the window that wants TTN_SHOW and TTN_POP as its owner.

#include <os2/windows.h>

constexpr char WC_TOOLTIP[] = "ComctlTooltipClass";

// Window styles
constexpr ULONG TTS_ROUNDED = 0x04;
constexpr ULONG TTS_SHADOW = 0x08;
constexpr ULONG TTS_AVOIDPOINTER = 0x10;

// Presentation parameters
constexpr ULONG PP_TOOLTIPTEXTCOLOR = 31;
constexpr ULONG PP_TOOLTIPBACKGROUNDCOLOR = 33;

// Flags of a tool
constexpr ULONG TTF_IDISHWND = 0x01;
constexpr ULONG TTF_CENTERBELOW = 0x02; ///< the tip stands below the tool window, not at the pointer
constexpr ULONG TTF_SUBCLASS = 0x08;    ///< the tool window relays its mouse messages by itself

/// In place of a tool's text: the tool's owner is asked with TTN_NEEDTEXT each time.
inline const PCSZ TOOLTEXT_ASKOWNER = reinterpret_cast<PCSZ>(~USERVALUE{0});

struct TOOLINFO {
    ULONG cbSize; ///< sizeof(TOOLINFO); no more than this is copied
    ULONG ulFlags;
    HWND hwndOwner;
    ULONG ulToolID; ///< the tool window with TTF_IDISHWND
    RECTL rclTool;
    HMODULE hmod;
    PCSZ pszText; ///< stays the caller's
};

/// The question of TTN_NEEDTEXT, and the room for the answer.
struct TOOLTIPTEXT {
    HWND hwndTooltip;
    ULONG ulToolID;
    USHORT usCode;
    PCSZ pszText;    ///< answer: a text, or a string's id below 0x10000
    CHAR szText[80]; ///< answer: wins when it is not empty
    HMODULE hmod;    ///< answer: the module of the string
    ULONG ulFlags;
};

/// A mouse message of a tool window.
struct TOOLEVENT {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// Messages. Where there is a TOOLINFO it is mp2, and its owner and id name the tool.
constexpr ULONG TTM_ACTIVATE = WM_USER + 1001; ///< mp1 on or off
constexpr ULONG TTM_ADDTOOL = WM_USER + 1002;
constexpr ULONG TTM_DELTOOL = WM_USER + 1003;
constexpr ULONG TTM_RELAYEVENT = WM_USER + 1005;   ///< mp2 TOOLEVENT
constexpr ULONG TTM_SETDELAYTIME = WM_USER + 1006; ///< mp1 TTDT_*, mp2 milliseconds
constexpr ULONG TTM_GETTEXT = WM_USER + 1007;      ///< replaces TOOLTEXT_ASKOWNER by the owner's answer
constexpr ULONG TTM_ENUMTOOLS = WM_USER + 1011;    ///< mp1 index
constexpr ULONG TTM_GETCURRENTTOOL = WM_USER + 1012;
constexpr ULONG TTM_GETTOOLCOUNT = WM_USER + 1013;
constexpr ULONG TTM_GETTOOLINFO = WM_USER + 1014;
constexpr ULONG TTM_SHOWTOOLTIP = WM_USER + 1016; ///< mp1 show or hide

constexpr USHORT TTDT_AUTOMATIC = 1; ///< the initial delay, and the other times in proportion
constexpr USHORT TTDT_SHOWTIME = 2;
constexpr USHORT TTDT_INITIAL = 3;
constexpr USHORT TTDT_RESHOW = 4; ///< accepted; every tip waits for the initial delay

// Notifications: WM_CONTROL with the tooltip's id
constexpr USHORT TTN_NEEDTEXT = 1000; ///< to the tool's owner; mp2 TOOLTIPTEXT
constexpr USHORT TTN_SHOW = 1001;
constexpr USHORT TTN_POP = 1002;

extern "C" BOOL ctlRegisterTooltip(HAB hab);

MRESULT ctl_fnwpTooltip(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ctl_fnwpSubclassedTool(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
