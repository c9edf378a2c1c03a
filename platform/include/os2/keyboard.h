#pragma once

#include <os2/errors.h>

constexpr USHORT KBDSTF_RIGHTSHIFT = 0x01;
constexpr USHORT KBDSTF_LEFTSHIFT = 0x02;
constexpr USHORT KBDSTF_NUMLOCK_ON = 0x20;

/// Waits for one key of a terminal, without echo, or for one byte of any other standard input.
/// ERROR_HANDLE_EOF when that has ended.
APIRET KbdCharIn(CHAR* character);

/// Gives the KBDSTF_* of the keys that are down or locked. Only a program with windows, or on a text console of the
/// host, can know; the others get ERROR_NOT_SUPPORTED.
APIRET KbdQueryShiftState(USHORT* state);
/// Of the state, only Num Lock can be set.
APIRET KbdSetShiftState(USHORT state);
