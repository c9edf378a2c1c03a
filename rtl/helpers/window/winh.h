#pragma once
/// Window helpers. Each runs on the thread that owns the windows it touches.

#include <os2/desktop.h>
#include <os2/frames.h>
#include <os2/graphics.h>
#include <os2/pointers.h>
#include <os2/profiles.h>
#include <os2/tasks.h>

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

// The flags of winhRunFileDialog.
constexpr ULONG WINH_FILE_SAVEAS = 0x01;
constexpr ULONG WINH_FILE_LOADDIR = 0x10;
constexpr ULONG WINH_FILE_STOREDIR = 0x20;

/// What winhPostFirstTask posts; its meaning is the receiver's.
constexpr ULONG WINH_FIRST_TASK_MESSAGE = 0x0454;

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
/// Puts a longer block in the place of `*block`, which is null at first and is released with free().
BOOL winhAppendPresParam(PRESPARAMS** block, ULONG id, ULONG size, const void* value);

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
/// Replaces the first occurrence in the window's text; FALSE when there is none.
BOOL winhSubstWindowText(HWND hwnd, PCSZ search, PCSZ replacement);

// Menus. An item that is named by its id may be in a submenu.

/// Returns the item's position, or MIT_ERROR.
SHORT winhAddMenuItem(HWND menu, SHORT position, USHORT id, PCSZ text, USHORT style, USHORT attribute);
/// Returns the submenu. It is empty when `firstId` is 0.
HWND winhAddSubmenu(HWND menu, SHORT position, USHORT id, PCSZ text, USHORT style, USHORT firstId, PCSZ firstText,
                    USHORT firstStyle, USHORT firstAttribute);
SHORT winhAddMenuSeparator(HWND menu, SHORT position, USHORT id);
/// To be released with free(); null when the text is empty.
PSZ winhGetMenuItemText(HWND menu, USHORT id);
/// With `tab` the text is added to the column of the accelerators. FALSE when the item has no text.
BOOL winhExtendMenuItemText(HWND menu, USHORT id, PCSZ text, BOOL tab);
void winhStripMenuEllipsis(HWND menu, USHORT id);
/// Returns the id of this menu's item at the point and gives its rectangle; -1 when there is none.
SHORT winhFindMenuItemAtPoint(HWND menu, const POINTL* point, RECTL* rectangle);

// Sliders and spin buttons

/// Puts a linear slider in the place of the control with this id; NULLHANDLE when there is none.
HWND winhSwapInSlider(HWND parent, HWND owner, HWND insertBehind, ULONG id, ULONG style, USHORT increments);
/// `which` is (first tick, step), or 0 for all ticks. A step of 0 means the first tick alone.
BOOL winhSetTickSizes(HWND slider, ULONG which, ULONG pixels);
HWND winhSwapInCircularSlider(HWND parent, HWND owner, HWND insertBehind, ULONG id, ULONG style, SHORT minimum,
                              SHORT maximum, USHORT scrollIncrement, USHORT tickIncrement);
BOOL winhSetupSpinButton(HWND dialog, ULONG id, LONG lower, LONG upper, LONG current);
/// For a spin button's notifications: after an arrow, moves the value on to a multiple of `grid`, or from beyond one
/// limit to the other. Returns the value.
LONG winhSnapSpinValue(HWND dialog, USHORT id, LONG grid, USHORT notification);

// List boxes

/// To be released with free(); null when the text is empty or there is no such item.
PSZ winhGetLboxItemText(HWND list, SHORT index);
/// Moves an item with its handle, also within one list. An item without a text stays.
BOOL winhTransferLboxItem(HWND source, SHORT sourceIndex, HWND target, SHORT targetIndex, BOOL select);
/// Returns the number of items.
ULONG winhLboxSelectAll(HWND list, BOOL select);

// Dialogs

/// WinDlgBox for a dialog in the middle of its parent.
ULONG winhRunCenteredDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id, PVOID creationData);
/// `file` has CCHMAXPATH bytes: a name or a mask on entry, and the chosen file when the result is TRUE. The WINH_FILE_
/// flags say whether the directory is taken from the profile, and stored there.
BOOL winhRunFileDialog(HWND owner, PSZ file, ULONG flags, HINI profile, PCSZ application, PCSZ key);
/// Takes the children in their order, from the one with the first id to the one with the last, and counts them.
ULONG winhEnableIdRange(HWND dialog, USHORT firstId, USHORT lastId, BOOL enable);
/// Makes notebook buttons of the children with an id up to `lastButtonId`, and moves the others down by so many dialog
/// units. TRUE when there was such a button.
BOOL winhUseNotebookButtons(HWND page, USHORT lastButtonId, LONG moveDown);

// Programs

/// Starts a program, a command file or a batch file. The executable "*" is the command processor of the program's kind.
HAPP winhLaunchProgram(HWND notify, const PROGDETAILS* details);
/// FALSE for the first process that asks, which keeps the semaphore. Any other gets TRUE, and may switch to the first.
BOOL winhCheckSingleInstance(PCSZ semaphore, BOOL switchToFirst);
/// Waits in steps of 50 milliseconds, and dispatches the thread's messages after each. WM_QUIT is kept for later.
void winhWaitDispatching(HAB hab, ULONG milliseconds);
/// The queue of one of this process's threads, or NULLHANDLE. `anchor` may be null.
HMQ winhFindThreadQueue(PID process, TID thread, HAB* anchor);
void winhPostFirstTask();

// The system

void winhInvalidateTopWindows();
/// Gives the clients of the shell's two error frames; NULLHANDLE for one that is not there.
void winhFindErrorWindows(HWND* hardError, HWND* systemError);
/// A frame in the desktop's colour that covers the screen.
HWND winhCreateCoverWindow(HWND insertBehind);
ULONG winhCountPrintJobs();
APIRET winhSwitchNumLock(BOOL on);

// The desktop

/// The chain of registered classes in one block, to be released with free(); null on failure.
OBJCLASS* winhQueryWPSClassList();
const OBJCLASS* winhQueryWPSClass(const OBJCLASS* list, PCSZ className);
BOOL winhCheckClassRegistered(PCSZ className);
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
/// Turns the cursor keys of a WM_CHAR into WM_VSCROLL or WM_HSCROLL for the window, if that bar is enabled. FALSE for
/// any other key.
BOOL winhScrollByKey(HWND hwnd, HWND verticalBar, HWND horizontalBar, USHORT keyFlags, MPARAM mp2,
                     SHORT verticalMaximum, SHORT horizontalMaximum);

} // extern "C"
