#pragma once
/// The partitions of the physical disks, which count from 1.

#include <os2/disks.h>

struct DOSHPARTITION {
    BYTE disk;
    CHAR driveLetter; ///< a blank when it has none
    BYTE type;
    CHAR typeName[10];
    BOOL primary;
    BOOL onBootMenu;
    CHAR bootName[9]; ///< empty when it is not on the menu
    ULONG megabytes;
    DOSHPARTITION* next;
};

/// The stages at which doshListPartitions can fail.
constexpr USHORT DOSHPART_BOOT_MANAGER = 1;
constexpr USHORT DOSHPART_PRIMARIES = 2;
constexpr USHORT DOSHPART_EXTENDED = 3;

USHORT doshCountDisks();
/// The buffer takes os2::SectorSize bytes; sectors count from 1.
APIRET doshReadSector(USHORT disk, PVOID buffer, USHORT head, USHORT cylinder, USHORT sector);

/// Lists the primary partitions of the first eight disks and then, if there is a boot manager, their logical drives.
/// An error gives no list, and its stage in `context`, which may be null. A chain of extended boot records that
/// comes back to itself is ERROR_INVALID_DATA.
APIRET doshListPartitions(DOSHPARTITION** list, USHORT* count, USHORT* context);
void doshFreePartitions(DOSHPARTITION* list);

/// Seven characters, padded with blanks.
PCSZ doshPartitionTypeName(BYTE type);
