#pragma once
/// The ConfigSysDone log. It is undone from its first entry to its last, so an entry that a later change has made
/// untrue must not stay in it.

#include "installer/base/bs_data_block.h"

namespace config_sys_log {

// An entry is one of these and a line or a statement.
constexpr std::string_view DeletedLine = "DLL ";
constexpr std::string_view DeletedPart = "DLP ";
constexpr std::string_view NewLine = "NWL ";
constexpr std::string_view NewPart = "NWP ";

/// Records a change. Where it reverses or supersedes one in the log, the two are netted out.
void append(BSDataBlock& log, std::string_view kind, const BSString& text);

/// The log of an upgrade: undoing it leads to the state before the installed version.
BSDataBlock merged(const BSDataBlock& installed, const BSDataBlock& later);

} // namespace config_sys_log
