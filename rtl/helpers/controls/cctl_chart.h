#pragma once
/// A pie chart made from a static control. It shows a pie once it has been given both data and a style.

#include <os2/windows.h>

/// mp1 = CHARTDATA, which is copied.
constexpr ULONG CHTM_SETDATA = WM_USER + 2;
/// mp1 = CHARTSTYLE, which is copied.
constexpr ULONG CHTM_SETSTYLE = WM_USER + 3;
/// mp1 = (x, y). Answers the index of the segment there, or CHART_NO_SEGMENT.
constexpr ULONG CHTM_SEGMENTFROMPOINT = WM_USER + 4;

constexpr LONG CHART_NO_SEGMENT = -1;

struct CHARTDATA {
    USHORT usStartAngle; ///< degrees, counterclockwise from the right
    USHORT usSweepAngle; ///< the degrees that the values share
    ULONG cValues;
    const double* padValues;
    const LONG* palColors;
    const PCSZ* papszDescriptions; ///< this, and each entry, may be null
};

constexpr ULONG CHART_3D = 0x0002;
constexpr ULONG CHART_DESCRIPTIONS = 0x0010;
constexpr ULONG CHART_SELECTABLE = 0x4000;

/// At a scale of 1.0 an arc touches the window's edges.
struct CHARTSTYLE {
    ULONG flStyle;
    ULONG ulDepth; ///< in pixels, with CHART_3D
    double dPieScale;
    double dDescriptionScale; ///< descriptions stand two thirds of the way to this arc
};
static_assert(sizeof(CHARTSTYLE) == 24);

/// Subclasses the control and takes its window word 0.
BOOL ctlChartFromStatic(HWND hwndStatic);

MRESULT ctl_fnwpChart(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
