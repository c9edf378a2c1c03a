#pragma once
/// Window helpers. Each runs on the thread that owns the windows it touches.

#include <os2/desktop.h>
#include <os2/frames.h>
#include <os2/graphics.h>
#include <os2/pointers.h>
#include <os2/profiles.h>

// How a control follows its dialog's size.
constexpr USHORT WINH_MOVEX = 0x01;
constexpr USHORT WINH_MOVEY = 0x02;
constexpr USHORT WINH_SIZEX = 0x04;
constexpr USHORT WINH_SIZEY = 0x08;

struct WINHADJUSTITEM {
    USHORT usId;
    USHORT fsFlags;
};

/// Where a dialog and its controls were at first; zeroed before its first use.
struct WINHADJUSTCACHE {
    BOOL fInitialized;
    SWP swpDialog;
    SWP* paswpControls;
};

/// As the id for winhGetColorParam: the system colour, whatever the window has.
constexpr ULONG WINH_NO_PARAM = static_cast<ULONG>(-1);

// The results of winhResetWPS.
constexpr ULONG WINH_RESET_DONE = 0;
constexpr ULONG WINH_RESET_FAILED = 1;
constexpr ULONG WINH_RESET_NO_NAMES = 2;
constexpr ULONG WINH_RESET_NO_MEMORY = 3;
constexpr ULONG WINH_RESET_NO_SIZES = 4;

extern "C" {

// Positions

/// Stores the window's SWP; for a minimised or maximised frame, with its normal position.
BOOL winhSaveWindowPos(HWND hwnd, HINI profile, PCSZ application, PCSZ key);
/// Applies the stored position, pulled onto the screen, with these SWP_ flags. When nothing is stored it applies the
/// flags without SWP_MOVE and SWP_SIZE, and returns FALSE.
BOOL winhRestoreWindowPos(HWND hwnd, HINI profile, PCSZ application, PCSZ key, ULONG flags);
/// The first call with items fills the cache; one with a new position lays the controls out for that size; one
/// without items releases the cache. TRUE when a control was moved or sized.
BOOL winhAdjustControls(HWND dialog, const WINHADJUSTITEM* items, ULONG count, const SWP* newPosition,
                        WINHADJUSTCACHE* cache);
/// Centres the window in its parent.
void winhCenterWindow(HWND hwnd);

// Fonts and colours. A null font is the default dialog font.

/// Sets the font of the children with id -1 or an id in the range, and returns their number.
ULONG winhSetControlsFont(HWND dialog, SHORT firstId, SHORT lastId, PCSZ font);
BOOL winhSetFontParam(HWND hwnd, PCSZ font);
/// The window's own font, to be released with free(); null when it has none.
PSZ winhGetFontParam(HWND hwnd);
/// The 0xRRGGBB of the window's presentation parameter, or else of the system colour.
LONG winhGetColorParam(HWND hwnd, ULONG id, BOOL inherit, LONG systemColor);

// Frames and help

/// Creates a frame and its client; `position` may be null. The frame is returned also when there is no client.
HWND winhCreateStdWindow(HWND parent, const SWP* position, ULONG createFlags, ULONG frameStyle, PCSZ title,
                         ULONG resourceId, PCSZ clientClass, ULONG clientStyle, ULONG frameId, const void* clientData,
                         HWND* client);
HSWITCH winhAddToTasklist(HWND hwnd, HPOINTER icon);
/// `helpTable` is a resource id. A null file is the program's own name with the extension ".hlp". The instance is
/// associated with the frame, if one is given.
HWND winhCreateHelp(HWND frame, PCSZ helpFile, HMODULE module, ULONG helpTable, PCSZ title);
BOOL winhDestroyHelp(HWND instance, HWND application);
/// To be released with free(); null when the text is empty.
PSZ winhQueryWindowText(HWND hwnd);
/// Returns the pointer that was set before.
HPOINTER winhShowWaitPointer();

// The desktop

/// The chain of registered classes in one block, to be released with free(); null on failure.
OBJCLASS* winhQueryWPSClassList();
const OBJCLASS* winhQueryWPSClass(const OBJCLASS* list, PCSZ className);
/// On failure gives the module's load error, with the name of what could not be loaded in `failed`, or
/// ERROR_OPEN_FAILED when the module does load.
APIRET winhRegisterClass(PCSZ className, PCSZ module, PSZ failed, ULONG failedSize);
/// Restarts the desktop; returns a WINH_RESET_ value.
ULONG winhResetWPS(HAB hab);

// Drawing and scrolling

/// Draws with word breaks in the space's own colours and returns the number of lines. The rectangle becomes the box
/// around them, whose width is the text's with DT_QUERYEXTENT.
ULONG winhDrawWrappedText(HPS space, RECTL* rectangle, PCSZ text, ULONG flags);
/// Sets a bar up for content of `total` pixels, of which `visible` show. FALSE when all of it does.
BOOL winhSetupScrollBar(HWND bar, ULONG visible, ULONG total, ULONG offset, BOOL autoHide);
/// Carries out WM_VSCROLL or WM_HSCROLL for such a bar. The slider position in `mp2` is unsigned; any beyond the
/// bar's range stands for the end.
BOOL winhScrollByMessage(HWND hwnd, HWND bar, LONG* offset, const RECTL* area, ULONG total, USHORT lineStep, ULONG msg,
                         MPARAM mp2);

} // extern "C"
