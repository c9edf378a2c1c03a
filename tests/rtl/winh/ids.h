/*
 * Numbers the dialogs and controls that the tests load and look up; one test expects that no
 * button uses Undo - 1.
 */
#pragma once

#include <os2/dialogs.h>

namespace id {

constexpr USHORT Undo = 10;
constexpr USHORT Default = 11;
constexpr USHORT Settings = 100;
constexpr USHORT Volume = 101;
constexpr USHORT Level = 102;
constexpr USHORT Balance = 103;
constexpr USHORT Delay = 104;
constexpr USHORT Offered = 105;
constexpr USHORT Chosen = 106;
constexpr USHORT Book = 200;
constexpr USHORT Page = 300;
constexpr USHORT Field = 301;

} // namespace id
