#pragma once
/// A static control that cycles through icons or shows a bitmap. SM_SETHANDLE gives it the icon or bitmap, of which it
/// keeps a picture; while it is disabled that is halftoned. Both kinds take the control's window word 0.

#include "rtl/helpers/window/gpih_memory.h"

#include <os2/windows.h>

#include <vector>

// The kinds: ANIMATION_ICONS, or ANIMATION_BITMAP with or without ANIMATION_STRETCH.
constexpr ULONG ANIMATION_ICONS = 0x01;
constexpr ULONG ANIMATION_BITMAP = 0x02;
constexpr ULONG ANIMATION_STRETCH = 0x04;

struct ANIMATIONRECORD {
    ULONG kind;
    std::vector<HPOINTER> icons;
    ULONG delay = 0; ///< in milliseconds
    std::size_t index = 0;
    HPOINTER currentIcon = NULLHANDLE;
    gpih::Bitmap picture{NULLHANDLE};
    gpih::Bitmap halftoned{NULLHANDLE};
    PFNWP oldProcedure = nullptr;
};

/// The icons stay the caller's. The first step shows the second of them.
BOOL ctlAnimationFromStatic(HWND hwndStatic, USHORT count, const HPOINTER* icons, ULONG delay, BOOL start);
BOOL ctlStartAnimation(HWND hwndStatic);
BOOL ctlStopAnimation(HWND hwndStatic);

/// The record belongs to the window; null on failure.
ANIMATIONRECORD* ctlBitmapFromStatic(HWND hwndStatic, BOOL stretch);

MRESULT ctl_fnwpAnimation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
