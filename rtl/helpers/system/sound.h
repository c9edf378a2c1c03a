#pragma once
/// The sounds of the system's events, which the multimedia profile holds, and named schemes of them, which the system
/// profile holds. Each result that comes back through a pointer may be left out with null.

#include <os2/profiles.h>

/// Splits "file#description#volume" and returns how many of the three it has; without any '#' it has none.
ULONG soundSplitEntry(PCSZ entry, std::string* description, std::string* file, ULONG* volume);

/// Opens MMPM.INI, in the first directory of MMBASE or else in \MMOS2 of the boot drive. NULLHANDLE on failure.
HINI soundOpenProfile();

/// FALSE when sounds are off or the event has none. The volume is the common one if that applies to all.
BOOL soundGetAlarm(HAB anchor, USHORT index, std::string* description, std::string* file, ULONG* volume);
/// Stores an event's sound and raises its alarm. A null description deletes the entry.
BOOL soundPutAlarm(HINI multimedia, USHORT index, PCSZ description, PCSZ file, ULONG volume);
/// The same on the profile of soundOpenProfile.
BOOL soundSetAlarm(HAB anchor, USHORT index, PCSZ description, PCSZ file, ULONG volume);

BOOL soundHasScheme(PCSZ scheme);
/// Stores the current files and volumes as a scheme. ERROR_NO_DATA when there are no sounds.
APIRET soundSaveScheme(HINI multimedia, PCSZ scheme);
/// Descriptions stay, and so do sounds that the scheme lacks. ERROR_NO_DATA for an unknown scheme, ERROR_BAD_FORMAT
/// when there are no sounds.
APIRET soundApplyScheme(HINI multimedia, PCSZ scheme);
/// ERROR_NO_DATA for an unknown scheme.
APIRET soundRemoveScheme(PCSZ scheme);
