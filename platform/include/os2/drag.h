#pragma once
/// Dragging items between the windows of one program.

#include <os2/pointers.h>
#include <os2/windows.h>

#include <memory>
#include <string>
#include <vector>

constexpr USHORT DO_COPYABLE = 0x0001;
constexpr USHORT DO_MOVEABLE = 0x0002;

struct DRAGITEM {
    HWND hwndItem;
    USERVALUE ulItemID;
    std::string type;
    std::string rendering; ///< the mechanism and the format
    std::string sourceName;
    std::string targetName;
    USHORT fsSupportedOps; ///< DO_*
};

struct DRAGINFO {
    HWND hwndSource;
    std::vector<DRAGITEM> items;
    POINTL ptlDrop; ///< on the desktop
};

struct DRAGIMAGE {
    HPOINTER hImage;
};

/// To the window that takes the items; mp1 DRAGINFO. It answers TRUE when it did.
constexpr ULONG DM_DROP = 0x032F;
/// To the source when a lazy drag ends; mp1 DRAGINFO, mp2 the window that took the items, or NULLHANDLE.
constexpr ULONG DM_DROPNOTIFY = 0x031E;

/// Follows the mouse until its second button is released or Escape is pressed. The window under the pointer, then
/// its parents, are offered the items; returns the one that took them.
HWND DrgDrag(DRAGINFO& info, const DRAGIMAGE& image);

/// Picks the items up and returns at once; fails while others are picked up.
BOOL DrgLazyDrag(std::shared_ptr<DRAGINFO> info, const DRAGIMAGE& image);

/// Ends the lazy drag by offering the items to the target; NULLHANDLE cancels it. Tells whether they were taken.
BOOL DrgLazyDrop(HWND target);
