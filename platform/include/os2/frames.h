#pragma once
/// Frame windows (WC_FRAME). A frame keeps its menu bar at the top and its client in the rest, and passes commands,
/// WM_HELP, WM_CLOSE and WM_MINMAXFRAME on to the client.

#include <os2/windows.h>

constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
constexpr ULONG FCF_ICON = 0x00004000;

constexpr ULONG FID_MENU = 0x8005;
constexpr ULONG FID_CLIENT = 0x8008;

constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;

// The window words in which a minimised or maximised frame keeps its normal position.
constexpr LONG QWS_XRESTORE = 12;
constexpr LONG QWS_YRESTORE = 14;
constexpr LONG QWS_CXRESTORE = 16;
constexpr LONG QWS_CYRESTORE = 18;

/// The control data of a frame. The menu and the icon are the resources with this id.
struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    HMODULE hmodResources;
    USHORT idResources;
};

/// Creates a frame and, when a class is given, its client.
HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG createFlags, PCSZ clientClass, PCSZ title,
                        ULONG clientStyle, HMODULE module, ULONG resourceId, HWND* client);

/// Turns a rectangle of the frame into that of its client, or the other way round.
BOOL WinCalcFrameRect(HWND frame, RECTL* rectangle, BOOL toClient);
