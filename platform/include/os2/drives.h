#pragma once
/// What a drive is and how much it holds. Drives count from 1 for A:. One that does not exist gives
/// ERROR_INVALID_DRIVE; a link that leads nowhere is a drive without a medium, and gives ERROR_NOT_READY.

#include <os2/errors.h>

#include <string>
#include <string_view>

struct FSALLOCATE {
    ULONG sectorsPerUnit;
    std::uint64_t units;
    std::uint64_t availableUnits;
    USHORT bytesPerSector;
};

constexpr BYTE DEVTYPE_FIXED = 5;
constexpr BYTE DEVTYPE_UNKNOWN = 7;
constexpr USHORT DEVATTR_FIXED = 0x01;

#pragma pack(push, 1)
struct DEVICEPARAMETERS {
    USHORT bytesPerSector;
    BYTE sectorsPerCluster;
    USHORT reservedSectors;
    BYTE fatCount;
    USHORT rootEntries;
    USHORT smallSectorCount;
    BYTE mediaDescriptor;
    USHORT sectorsPerFat;
    USHORT sectorsPerTrack;
    USHORT heads;
    ULONG hiddenSectors;
    ULONG sectorCount;
    BYTE reserved[6];
    USHORT cylinders;
    BYTE deviceType;
    USHORT attributes;
    BYTE spare[5];
};
#pragma pack(pop)
static_assert(sizeof(DEVICEPARAMETERS) == 41);

/// Gives the name of the drive's file system.
APIRET DosQueryFSAttach(ULONG drive, std::string& fileSystem);
APIRET DosQueryFSInfo(ULONG drive, FSALLOCATE* allocation);
APIRET DosQueryVolumeLabel(ULONG drive, std::string& label);
/// ERROR_LABEL_TOO_LONG beyond 11 characters.
APIRET DosSetVolumeLabel(ULONG drive, std::string_view label);

/// Opens a drive as a whole, for requests; the handle neither reads nor writes.
APIRET DosOpenDrive(ULONG drive, HFILE* device);
/// Makes a letter the one through which its device is reached. `device` comes from DosOpenDrive.
APIRET DosSetLogicalMap(HFILE device, ULONG drive);
/// Needs no medium.
APIRET DosQueryRemovable(ULONG drive, bool* removable);
APIRET DosQueryDeviceParameters(ULONG drive, DEVICEPARAMETERS* parameters);

namespace os2 {

constexpr ULONG LastDrive = 26;

/// A blank for a number that is no drive's.
constexpr char driveLetter(ULONG drive)
{
    return drive >= 1 && drive <= LastDrive ? static_cast<char>('A' + drive - 1) : ' ';
}

/// 0 for anything but a letter.
constexpr ULONG driveNumber(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a' + 1;
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;
}

struct DriveKind {
    std::string fileSystem = "HPFS";
    bool removable = false;
};

/// Sets what an existing drive reports to every process of the system.
APIRET declareDrive(ULONG drive, const DriveKind& kind);

} // namespace os2
