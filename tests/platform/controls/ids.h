/*
 * Numbers the dialogs, controls, menu items and help table of the samples. Each fits the 16-bit
 * half of a message parameter, and recorded events are told apart by them.
 */
#pragma once

#include <os2/types.h>

namespace id {

constexpr USHORT Gallery = 100;
constexpr USHORT Name = 101;
constexpr USHORT Check = 102;
constexpr USHORT Left = 103;
constexpr USHORT Right = 104;
constexpr USHORT Top = 105;
constexpr USHORT Bottom = 106;
constexpr USHORT List = 107;
constexpr USHORT Combo = 108;
constexpr USHORT Notes = 109;
constexpr USHORT Report = 110;
constexpr USHORT Bar = 111;
constexpr USHORT Icon = 112;
constexpr USHORT Help = 113;

constexpr USHORT BookDialog = 200;
constexpr USHORT Book = 201;
constexpr USHORT Page = 210;

// The tests expect that no menu has the number after this one.
constexpr USHORT Menu = 300;
constexpr USHORT File = 310;
constexpr USHORT Save = 311;
constexpr USHORT Recent = 312;
constexpr USHORT First = 313;
constexpr USHORT Print = 314;
constexpr USHORT View = 320;
constexpr USHORT Tree = 321;

constexpr USHORT HelpTable = 400;

} // namespace id
