#pragma once
/// The numbers that browser.rc and the database browser share.

#include "resources/dorvak/ids.h"

namespace id {

// dorvak.ini stores the ids of the chosen views.
constexpr ULONG ViewMenu = 1170;
constexpr ULONG ViewFiles = 1171;
constexpr ULONG ViewConfiguration = 1172;
constexpr ULONG ViewTree = 1243;
constexpr ULONG ViewDetails = 1244;

} // namespace id
