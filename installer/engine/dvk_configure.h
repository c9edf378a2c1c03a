#pragma once
/// What is done to the system for the packages to install, before and after their files are unpacked. Whatever fails
/// is shown and noted in G_DvkGlobals.

#include "installer/config/bs_config.h"

/// Returns once no process that a package names is running; BSCancelExcpt when the user gives up. The installer and the
/// processes that it descends from count as not running.
void dvkKillProcesses();
/// Asks about one running instance; true when the caller is to look again.
bool dvkKillOneProcess(const BSKillProcess* item);

/// dvkConfigure, and then the database entries. These are written however the configuration ends, since the files are
/// there by now; what ended it is thrown afterwards. A package whose entry cannot be written has the changes that were
/// made for it taken back. An end signal meanwhile lets the change in hand finish and ends the process once the entries
/// are written or the changes taken back.
void dvkConfigureAndRecord();

/// The five steps below, as far as the configuration flags allow. A failed item is skipped; a CONFIG.SYS that cannot
/// be read or written and a macro that cannot be resolved end it with an exception whose description is ready to show.
void dvkConfigure();

// Each gives true when none of its items failed.
bool dvkConfigureConfigSys();
bool dvkConfigureClasses();
bool dvkConfigureObjects();
bool dvkConfigureProfiles();
bool dvkConfigureExecutes();
