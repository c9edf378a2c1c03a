#pragma once
/// What DVK2EXE and the programs that it makes carry as resources.

#include <os2/types.h>

/// In a self-extracting program: the archives, with the ids 1 to n. The strings with those ids are their file names.
constexpr ULONG RT_DVKARCHIVE = 256;
constexpr ULONG FirstArchiveId = 1;

/// In DVK2EXE: the launcher.
constexpr ULONG RT_LAUNCHER = 257;
constexpr ULONG LauncherId = 1;
