#pragma once
/// A colour is a LONG: 0xRRGGBB, or one of the negative indices below. Every call takes either kind.

#include <os2/types.h>

constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_WHITE = -2;

constexpr LONG SYSCLR_INACTIVEBORDER = -14;
constexpr LONG SYSCLR_WINDOWTEXT = -17;
constexpr LONG SYSCLR_WINDOW = -20;
constexpr LONG SYSCLR_BACKGROUND = -24; ///< of the desktop
constexpr LONG SYSCLR_SCROLLBAR = -25;
constexpr LONG SYSCLR_WINDOWSTATICTEXT = -26;
constexpr LONG SYSCLR_HILITEBACKGROUND = -32;
constexpr LONG SYSCLR_HILITEFOREGROUND = -33;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -34;
constexpr LONG SYSCLR_BUTTONDEFAULT = -38;
constexpr LONG SYSCLR_BUTTONDARK = -39;
constexpr LONG SYSCLR_BUTTONMIDDLE = -40;
constexpr LONG SYSCLR_BUTTONLIGHT = -41;
constexpr LONG SYSCLR_ENTRYFIELD = -47;
constexpr LONG SYSCLR_SHADOWHILITEBGND = -48;

/// The 0xRRGGBB of any colour; black for an unknown index.
LONG WinQuerySysColor(LONG color);
