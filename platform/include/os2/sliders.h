#pragma once
/// The controls that choose a number: linear slider, circular slider and spin button. Values are LONG and fill a whole
/// parameter. A notification reaches the owner as WM_CONTROL with mp1 = (id, code), also when the program has set the
/// value.

#include <os2/types.h>

// Linear sliders. One with n increments has the values 0 to n - 1, from the left or from the bottom, and a tick at
// each. Ticks are 0 pixels long at first.
constexpr ULONG SLS_VERTICAL = 0x0001;

/// The control data, which WM_QUERYWINDOWPARAMS gives back for WPM_CTLDATA. Only the first scale is shown, spread over
/// the slider's length.
struct SLDCDATA {
    ULONG cbSize;
    USHORT usScale1Increments;
    USHORT usScale1Spacing;
    USHORT usScale2Increments;
    USHORT usScale2Spacing;
};
static_assert(sizeof(SLDCDATA) == 12);

constexpr USHORT SMA_SETALLTICKS = 0xFFFF;

constexpr ULONG SLM_QUERYVALUE = 0x036C;
/// mp1 = the value; FALSE when there is no such value.
constexpr ULONG SLM_SETVALUE = 0x0371;
/// mp1 = (tick or SMA_SETALLTICKS, pixels); FALSE when there is no such tick.
constexpr ULONG SLM_SETTICKSIZE = 0x0372;

/// mp2 = the value, once the user has let go.
constexpr USHORT SLN_CHANGE = 1;
/// mp2 = the value, while the user drags.
constexpr USHORT SLN_SLIDERTRACK = 2;

// Circular sliders. They show their value, and not their window text.

/// mp1 = the lowest value, mp2 = the highest.
constexpr ULONG CSM_SETRANGE = 0x053E;
constexpr ULONG CSM_QUERYVALUE = 0x053F;
/// mp1 = the value; FALSE when it is out of range.
constexpr ULONG CSM_SETVALUE = 0x0540;
/// mp1 = the step of an arrow key, mp2 = the distance between ticks.
constexpr ULONG CSM_SETINCREMENT = 0x0542;

// As for a linear slider.
constexpr USHORT CSN_CHANGED = 901;

// Spin buttons. Spinning past one limit leads to the other.

/// mp1 = the upper limit, mp2 = the lower; FALSE when they are the wrong way round.
constexpr ULONG SPBM_SETLIMITS = 0x0207;
/// mp1 = LONG* for the upper limit, mp2 = LONG* for the lower.
constexpr ULONG SPBM_QUERYLIMITS = 0x0201;
/// mp1 = the value; FALSE when it is beyond a limit.
constexpr ULONG SPBM_SETCURRENTVALUE = 0x0208;
/// mp1 = LONG* for the last valid value. What the user is typing stays as it is.
constexpr ULONG SPBM_QUERYVALUE = 0x0205;

// mp2 = the control. An arrow, whether button, key or wheel, is reported after the change that it has made.
constexpr USHORT SPBN_UPARROW = 0x020A;
constexpr USHORT SPBN_DOWNARROW = 0x020B;
constexpr USHORT SPBN_CHANGE = 0x020D;
