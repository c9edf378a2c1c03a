#pragma once
/// Physical disks. They are the plain files in disks/ of the system directory, numbered from 1 in the order of their
/// names, and they are only read. A device of the host is never one, not through a link either.

#include <os2/errors.h>

#include <string_view>

using HDISK = LHANDLE;

namespace os2 {

// The geometry of every disk and drive: the one that large disks pretend to have.
constexpr USHORT SectorSize = 512;
constexpr USHORT SectorsPerTrack = 63;
constexpr USHORT DiskHeads = 255;

} // namespace os2

#pragma pack(push, 1)
/// A request for sectors of one track, with a table of one sector.
struct TRACKLAYOUT {
    BYTE command = 0;
    USHORT head = 0;
    USHORT cylinder = 0;
    USHORT firstEntry = 0;
    USHORT entryCount = 1;
    USHORT sector = 1; ///< from 1
    USHORT sectorSize = os2::SectorSize;
};
#pragma pack(pop)
static_assert(sizeof(TRACKLAYOUT) == 13);

USHORT DosQueryPhysicalDiskCount();
/// The name is the disk's number and a colon. ERROR_INVALID_DRIVE when there is no such disk.
APIRET DosOpenPhysicalDisk(std::string_view name, HDISK* disk);
APIRET DosClosePhysicalDisk(HDISK disk);
/// ERROR_SECTOR_NOT_FOUND, with the buffer untouched, for a sector outside the geometry or not wholly in the image.
APIRET DosReadTrack(HDISK disk, const TRACKLAYOUT& layout, void* buffer);
