#pragma once
/// Taking back the changes to the system that the undo items of a package's logs stand for: at its de-installation,
/// and when an installation cannot record them.

#include "installer/config/bs_config_sys_file.h"
#include "installer/engine/database_events.h"

/// Hears of each item that was taken back, or was not, by the event that reports it.
using FEUndoReport = std::function<void(BSConfigBase& item, db::Event event)>;

/// Takes back the selected items: objects first, then class replacements, registrations, CONFIG.SYS changes and
/// profile entries, each kind in the order of the list. A CONFIG.SYS change goes into `configSys`, where it counts for
/// nothing until that is written; without one, as when CONFIG.SYS cannot be read, each of them fails.
void dvkUndoConfiguration(const std::vector<BSConfigBase*>& items, BSConfigSysFile* configSys, HAB anchorBlock,
                          const FEUndoReport& report);
