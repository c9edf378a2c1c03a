#pragma once
/// The numbers that wizard.rc and the wizard share.

#include "resources/dorvak/ids.h"

namespace id {

constexpr ULONG SelectionsMenu = 1151;
constexpr ULONG SelectDefault = 1152;
constexpr ULONG SelectRepair = 1153;
constexpr ULONG SelectUpdate = 1154;
constexpr ULONG SelectAll = 1155;
constexpr ULONG SelectDeinstall = 1156;

} // namespace id
