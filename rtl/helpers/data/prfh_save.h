#pragma once
/// Rewriting the user and system profiles into fresh files. The copy of NAME.INI is made as NAME.XFL, and the old file
/// is kept as NAME.BAK. After a failure both profiles are as they were.

#include "rtl/helpers/data/ini.h"
#include "rtl/helpers/data/prfh.h"

#include <os2/messages.h>

#include <cstdio>

/// Makes another file the user profile.
BOOL prfhSwitchUserProfile(HAB hab, PCSZ userProfile);

constexpr APIRET PRFERR_SAVE_FAILED = 999;

// In these two the log and both callbacks may be null. `progress` gets (window, message, current, maximum). `prompt`
// gets (0, 0, text, message box style) and returns the button; without it every error aborts.

/// Copies every application into a new profile. `sourceName` becomes upper case.
BOOL prfhCopyProfile(HAB hab, std::FILE* log, HINI source, PSZ sourceName, std::string* newName, PFNWP progress,
                     HWND window, ULONG message, ULONG step, ULONG stepCount, PFNWP prompt);
/// Rewrites both profiles through the system's profile calls.
APIRET prfhSaveINIs(HAB hab, std::FILE* log, PFNWP progress, HWND window, ULONG message, PFNWP prompt);

/// Returns FALSE to cancel. May be null.
using PFNREBUILDPROGRESS = BOOL (*)(USERVALUE user, ULONG current, ULONG maximum);

/// Rewrites both profiles through iniWrite.
APIRET prfhRebuildINIs(HAB hab, PFNREBUILDPROGRESS progress, USERVALUE user);
APIRET prfhRebuildOne(HINI source, PCSZ newName, PFNREBUILDPROGRESS progress, USERVALUE user, ULONG step,
                      ULONG stepCount);
APIRET prfhRebuildApp(HINI source, PCSZ application, INIFILE* target);
APIRET prfhRebuildKey(HINI source, PCSZ application, PCSZ key, INIFILE* target);
