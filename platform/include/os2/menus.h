#pragma once
/// Menu bars and popup menus. A chosen item is posted to the menu's owner as WM_COMMAND with the item's id.
/// In an item's text, '~' marks the mnemonic, and what follows a tab stands at the right.

#include <os2/types.h>

/// The window style of a menu bar.
constexpr ULONG MS_ACTIONBAR = 0x0001;

constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_SUBMENU = 0x0010;

constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;

constexpr SHORT MIT_END = -1;
constexpr SHORT MIT_ERROR = -1;

struct MENUITEM {
    SHORT iPosition = MIT_END;
    USHORT afStyle = MIS_TEXT;
    USHORT afAttribute = 0;
    USHORT id = 0;
    HWND hwndSubMenu = NULLHANDLE;
    USERVALUE hItem = 0;
};

/// mp1 = const MENUITEM*, mp2 = the text. Answers the position or MIT_ERROR.
constexpr ULONG MM_INSERTITEM = 0x0180;
constexpr ULONG MM_QUERYITEMCOUNT = 0x0181;
/// mp1 = the position. Answers the id or MIT_ERROR.
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0182;

// In the messages that follow, mp1 = (item id, whether to look in the submenus too).

/// Destroys the item with its submenu, and answers the number of items left in this menu.
constexpr ULONG MM_DELETEITEM = 0x0183;
/// mp2 = the mask.
constexpr ULONG MM_QUERYITEMATTR = 0x0186;
/// mp2 = the text.
constexpr ULONG MM_SETITEMTEXT = 0x0187;
/// mp2 = std::string* for the text. Answers its length.
constexpr ULONG MM_QUERYITEMTEXT = 0x0189;
/// mp2 = RECTL*, in the coordinates of the menu that holds the item.
constexpr ULONG MM_QUERYITEMRECT = 0x018A;

/// Loads a menu resource. For a top-level frame or dialog it becomes the menu bar FID_MENU; for any other owner,
/// such as HWND_OBJECT, a popup menu.
HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id);

/// The menu stands on the point, as on its button, and a click beside it does no more than close it.
constexpr ULONG PU_ABOVE = 0x0001;

/// Opens the menu at a point of `parent` and returns at once. The menu stays on the screen and takes mouse and
/// keyboard. `owner` becomes its owner, and gets WM_MENUEND (mp1 = the menu's id, mp2 = the menu) before the command.
BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, ULONG options = 0);

/// These two look in the submenus too.
BOOL WinEnableMenuItem(HWND menu, USHORT id, BOOL enable);
BOOL WinCheckMenuItem(HWND menu, USHORT id, BOOL check);
