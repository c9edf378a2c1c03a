#pragma once
/// A progress bar made from a static control.

#include <os2/windows.h>

/// mp1 the current value, mp2 the maximum. Other threads post it.
constexpr ULONG CTLM_UPDATEPROGRESS = WM_USER + 1000;

/// Either of the two bits shows the percentage in the middle of the bar.
constexpr ULONG PROGRESS_PERCENTAGE = 0x03;
constexpr ULONG PROGRESS_3D = 0x10;

/// Subclasses the control and takes its window word 0. A control that is a progress bar already stays as it is, and
/// gives FALSE.
extern "C" BOOL ctlProgressBarFromStatic(HWND hwndStatic, ULONG attributes);

MRESULT ctl_fnwpProgressBar(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
