/*
 * Gives names to the numbers by which the tests load dialogs and a menu and find controls, so a
 * number changed here must change in the resources too.
 */
#pragma once

#include <os2/dialogs.h>

namespace id {

constexpr USHORT Form = 100;
constexpr USHORT NameLabel = 101;
constexpr USHORT Name = 102;
constexpr USHORT Skip = 103;
constexpr USHORT Overwrite = 104;
constexpr USHORT Backup = 105;
constexpr USHORT Help = 106;
constexpr USHORT Progress = 200;
constexpr USHORT Wizard = 300;
constexpr USHORT Next = 301;
constexpr USHORT Page = 400;
constexpr USHORT PageField = 401;
constexpr USHORT PageButton = 402;
constexpr USHORT Broken = 500;
constexpr USHORT Main = 600;
constexpr USHORT Exit = 601;

} // namespace id
