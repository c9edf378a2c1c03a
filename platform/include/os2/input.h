#pragma once
/// Mouse and keyboard. What a window procedure leaves to WinDefWindowProc goes on to the window's owner.

#include <os2/messages.h>

#include <array>

// mp1 is the position in the window (POINTFROMMP), mp2 is (0, KC_* of the shift keys).
constexpr ULONG WM_MOUSEMOVE = 0x0070;
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_BUTTON2DOWN = 0x0074;
constexpr ULONG WM_BUTTON2UP = 0x0075;
constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
constexpr ULONG WM_BUTTON3DOWN = 0x0077;
constexpr ULONG WM_BUTTON3UP = 0x0078;
constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
constexpr ULONG WM_MOUSEFIRST = WM_MOUSEMOVE;
constexpr ULONG WM_MOUSELAST = WM_BUTTON3DBLCLK;

// What the presses amount to; these follow the messages above and have the same parameters.
constexpr ULONG WM_BUTTON1CLICK = 0x0413;
constexpr ULONG WM_BUTTON2CLICK = 0x0416;
constexpr ULONG WM_BUTTON3CLICK = 0x0419;
constexpr ULONG WM_BEGINDRAG = 0x0420;    ///< the mouse moves with button 2 down
constexpr ULONG WM_SINGLESELECT = 0x0422; ///< a click of button 1
constexpr ULONG WM_CONTEXTMENU = 0x0424;  ///< button 2, the menu key or Shift+F10

/// mp1 is (KC_* flags, repeat count and scan code), mp2 is (character, VK_*). Answers TRUE when the key was used.
constexpr ULONG WM_CHAR = 0x007A;

constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT KC_DEADKEY = 0x0200;
constexpr USHORT KC_COMPOSITE = 0x0400;
constexpr USHORT KC_INVALIDCOMP = 0x0800;

constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_BACKTAB = 0x07;
constexpr USHORT VK_NEWLINE = 0x08; ///< the main Enter key
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_NUMLOCK = 0x1D;
constexpr USHORT VK_ENTER = 0x1E; ///< on the numeric pad
constexpr USHORT VK_F1 = 0x20;    ///< F2 to F24 follow

namespace os2 {

/// The parameters of WM_CHAR, taken apart.
struct Key {
    constexpr Key(MPARAM mp1, MPARAM mp2)
        : flags(SHORT1FROMMP(mp1)), scanCode(static_cast<UCHAR>(mp1 >> 24)), character(SHORT1FROMMP(mp2)),
          virtualKey(flags & KC_VIRTUALKEY ? SHORT2FROMMP(mp2) : 0)
    {}

    constexpr bool isPress() const { return !(flags & KC_KEYUP); }
    constexpr bool isPress(USHORT key) const { return isPress() && virtualKey == key; }

    USHORT flags;
    UCHAR scanCode;
    /// Also there with Ctrl or Alt, when KC_CHAR is not.
    USHORT character;
    USHORT virtualKey;
};

} // namespace os2

/// A byte for each VK_* code.
using KEYSTATES = std::array<BYTE, 256>;
/// Changes with each press, so that it tells whether a lock is on.
constexpr BYTE KS_TOGGLED = 0x01;
constexpr BYTE KS_DOWN = 0x80;

/// Reads or sets the program's record of the keys. To change the keyboard itself, see keyboard.h.
BOOL WinSetKeyboardStateTable(KEYSTATES* states, BOOL set);

/// Also makes the window's top-level window the active one, if that is showing.
BOOL WinSetFocus(HWND hwnd);
HWND WinQueryFocus();
BOOL WinSetActiveWindow(HWND frame);
HWND WinQueryActiveWindow();

/// Sends all mouse messages to the window; NULLHANDLE ends that.
BOOL WinSetCapture(HWND hwnd);
HWND WinQueryCapture();

/// In desktop coordinates.
BOOL WinQueryPointerPos(POINTL* position);

constexpr ULONG TF_MOVE = 0x000F;
constexpr ULONG TF_ALLINBOUNDARY = 0x0200;

struct TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    ULONG fs;
};

/// Lets the user move `rclTrack`, given in the window's coordinates, with the mouse or the arrow keys until a button
/// is released or Enter is pressed. Escape cancels and gives FALSE.
BOOL WinTrackRect(HWND hwnd, TRACKINFO* track);
